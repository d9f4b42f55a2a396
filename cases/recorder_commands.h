#pragma once

// The recorder commands an importer may send before it reads a card (set the
// recorder's clock, then the single byte 0xBB). The serial link implements
// them; importers reach them through the process-wide instance so that tests
// can stand a double in its place.

class RecorderCommands {
public:
    virtual ~RecorderCommands() = default;
    // 0 when the port opened (the clock frame was sent), -1 when it did not.
    virtual int SetRecorderClock() = 0;
    // 0 sent, -1 port not opened, -2 write failed.
    virtual int SendRecorderCommandBB() = 0;
};

// The installed commands; the program's serial link when none is installed.
RecorderCommands* GetRecorderCommands();
// Installs the commands (not owned); null restores the serial link. Returns the
// previously installed one (null for the serial link).
RecorderCommands* SetRecorderCommands(RecorderCommands* commands);
