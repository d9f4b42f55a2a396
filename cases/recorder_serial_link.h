#pragma once

// The serial link to recorders of the older kind, reached through a cp210x
// USB-to-serial bridge: the port object, finding the bridge's tty, and the
// stand-alone commands (set clock, wake 0xCC, 0xBB). Every exchange finds the
// port again, opens it, talks and closes it; nothing stays open in between.
// Every write is checked: a short or failed write is a failure.

#include <QDateTime>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>

#include "cases/recorder_commands.h"
#include "platform/serial/serial_device.h"
#include "platform/serial/usb_serial_bridges.h"

// The wall clock and the pauses of an exchange; tests replace both.
struct RecorderTiming {
    std::function<QDateTime()> now;     // null: the local time
    std::function<void(int)> sleepMs;   // null: a real pause

    QDateTime Now() const;
    void Sleep(int ms) const;
};

// Where and how the serial commands talk to the recorder.
struct SerialLinkOptions {
    QString device;  // a tty path; empty: the recorder's cp210x bridge, found through sysfs
    QString sysfsRoot = QString::fromLatin1(platform::kDefaultSysfsRoot);
    platform::SerialTimeouts timeouts;  // 1000 ms each by default
    RecorderTiming timing;
};

// The recorder's line settings: 19200 baud, odd parity, 8 data bits, one stop bit.
constexpr int kRecorderBaud = 19200;
constexpr int kRecorderParity = platform::kParityOdd;
constexpr int kRecorderDataBits = 8;
constexpr int kRecorderStopBits = platform::kOneStopBit;

// Results of the stand-alone commands.
constexpr int kRecorderOk = 0;
constexpr int kRecorderPortNotOpened = -1;
constexpr int kRecorderWriteFailed = -2;

// Command bytes.
constexpr unsigned char kRecorderSetClock = 0x82;
constexpr unsigned char kRecorderWake = 0xCC;
constexpr unsigned char kRecorderCommandBB = 0xBB;

// The kernel driver of the only bridge the recorder ships with; any other
// USB-serial device is never opened.
inline const char kRecorderBridgeDriver[] = "cp210x";

class CSerialPort {
public:
    CSerialPort() = default;
    virtual ~CSerialPort();
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // Opens the tty exclusively and sets raw mode with the given settings
    // (parity and stop bits in the codes of platform/serial), the time-outs
    // and an empty line. 1 when open and configured, else 0 (and closed).
    int Open(const QString& device, int baud, int parity, int dataBits, int stopBits,
             const platform::SerialTimeouts& timeouts = {});
    // The same for /dev/ttyUSB<portNumber>.
    int Open(int portNumber, int baud, int parity, int dataBits, int stopBits,
             const platform::SerialTimeouts& timeouts = {});

    // Purges both directions and closes; 1.
    int Close();

    // Drops stale input (and pending output) when bytes are waiting.
    void ClearErrors();

    // 1 when all count bytes were sent, else 0.
    int Write(const void* data, int count);

    // Bytes read (0 on time-out), -1 when the read fails.
    int Read(void* buffer, int count);

    bool IsOpen() const;
    int Handle() const { return m_device.Handle(); }

private:
    mutable std::mutex m_lock;  // held while opening and closing
    platform::SerialDevice m_device;
};

// The ttyUSB number of the cp210x bridge with these ids and serial text
// (spaces compare equal to "_", as the bridge's device name spells them), or -1.
int LookUpPortNumber(uint16_t vendorId, uint16_t productId, const QString& serial,
                     const QString& sysfsRoot = QString::fromLatin1(platform::kDefaultSysfsRoot));

// The ttyUSB number of the recorder's bridge: of every cp210x bridge in turn,
// the last whose lookup succeeds; -1 when there is none. A later bridge whose
// lookup fails never replaces a port already found.
int FindRecorderPort(const QString& sysfsRoot = QString::fromLatin1(platform::kDefaultSysfsRoot));

// The tty an exchange opens: the options' device, else the found bridge's
// tty; empty when there is none.
QString RecorderPortDevice(const SerialLinkOptions& options);

// Opens the recorder's tty with the recorder's line settings; 1 or 0.
int OpenRecorderLine(CSerialPort& port, const SerialLinkOptions& options);

// The 8 clock bytes: year high, year low, month, day, day of the week
// (1 Sunday .. 7 Saturday), hour, minute, second.
void MakeClockBytes(unsigned char dst[8], const QDateTime& time);

// XOR of the bytes, starting from seed.
unsigned char XorCheck(const unsigned char* bytes, size_t count, unsigned char seed = 0);

// 0x82, the clock bytes of now, 100 ms later their XOR. kRecorderOk,
// kRecorderPortNotOpened or kRecorderWriteFailed.
int SetRecorderClock(const SerialLinkOptions& options = {});

// One byte, no answer. kRecorderOk, kRecorderPortNotOpened or kRecorderWriteFailed.
int SendRecorderCommandCC(const SerialLinkOptions& options = {});
int SendRecorderCommandBB(const SerialLinkOptions& options = {});

// The process-wide recorder port of the Init Card exchange. Hold the lock of
// AcquireRecorderPort for the whole exchange: two exchanges must not share it.
std::unique_lock<std::mutex> AcquireRecorderPort();
int OpenRecorderPort(const SerialLinkOptions& options = {});  // 1 opened (errors cleared), else 0
int CloseRecorderPort();                                      // 1
int WriteRecorderPort(const void* data, int* count);          // 1 written; on failure closes the port, 0
int ReadRecorderPort(void* buffer, int* count);               // as CSerialPort::Read; *count = bytes read
void ClearRecorderPortErrors();

// The importers' recorder commands over this link.
class SerialRecorderCommands : public RecorderCommands {
public:
    explicit SerialRecorderCommands(SerialLinkOptions options = {}) : m_options(std::move(options)) {}
    // 0 sent, -1 port not opened, -2 write failed.
    int SetRecorderClock() override;
    int SendRecorderCommandBB() override;

private:
    SerialLinkOptions m_options;
};

// The instance the program installs at start-up (SetRecorderCommands): the
// recorder's cp210x bridge, found again for every command.
SerialRecorderCommands& DefaultSerialRecorderCommands();
