#pragma once

// A serial line over termios: raw mode with a chosen baud rate, parity, data
// and stop bits, read and write time-outs in the style the recorder software
// expects (a constant plus a per-byte allowance, and a gap limit between
// bytes), purge, and an exclusive open that refuses a port already in use.

#include <termios.h>

#include <QString>
#include <cstddef>

namespace platform {

// Parity and stop-bit codes as the recorder software passes them.
enum SerialParity { kParityNone = 0, kParityOdd = 1, kParityEven = 2, kParityMark = 3, kParitySpace = 4 };
enum SerialStopBits { kOneStopBit = 0, kOne5StopBits = 1, kTwoStopBits = 2 };

// Milliseconds. A read of n bytes returns at the latest after
// readTotalConstant + readTotalMultiplier * n, or readInterval after the last
// byte that arrived; a write of n bytes gives up after
// writeTotalConstant + writeTotalMultiplier * n. Zero disables a limit term.
struct SerialTimeouts {
    int readInterval = 1000;
    int readTotalMultiplier = 1000;
    int readTotalConstant = 1000;
    int writeTotalMultiplier = 1000;
    int writeTotalConstant = 1000;
};

class SerialDevice {
public:
    SerialDevice() = default;
    ~SerialDevice();
    SerialDevice(const SerialDevice&) = delete;
    SerialDevice& operator=(const SerialDevice&) = delete;

    // Opens an existing tty for reading and writing and takes it exclusively
    // (a second open of the same line fails until this one closes). Returns
    // false when the device is missing, busy or cannot be opened.
    bool Open(const QString& path);

    // Raw mode with the given settings; false when the line refuses them or
    // the baud rate is not a standard one. Parity enables input parity checks.
    bool Configure(int baud, int parity, int dataBits, int stopBits);

    void SetTimeouts(const SerialTimeouts& timeouts) { m_timeouts = timeouts; }
    const SerialTimeouts& Timeouts() const { return m_timeouts; }

    bool IsOpen() const { return m_fd >= 0; }

    // Discards unread input and output the line has not taken yet.
    bool Purge();

    // Purges both directions when input is waiting (stale answers from an
    // earlier exchange must not be taken for this one's).
    bool ClearErrors();

    // Writes all bytes and waits until the line has sent them, within the
    // write time-out. Returns the number of bytes sent (fewer on time-out),
    // or -1 when the write fails.
    long Write(const void* data, size_t count);

    // Reads up to count bytes within the read time-outs. Returns the number
    // read (0 on time-out), or -1 when the read fails (the line went away).
    long Read(void* buffer, size_t count);

    // Releases the line; with purge, pending data in both directions is dropped first.
    void Close(bool purge = true);

    // The file descriptor (-1 when closed); for checks of the line settings.
    int Handle() const { return m_fd; }

    // The settings the last Configure asked the line for (a pseudo-terminal
    // reports some of them differently); false when closed or not configured.
    bool AppliedSettings(termios* settings) const;

private:
    int m_fd = -1;
    termios m_applied {};
    bool m_haveApplied = false;
    SerialTimeouts m_timeouts;
};

}  // namespace platform
