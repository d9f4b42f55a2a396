#include "cases/recorder_serial_link.h"

#include <chrono>
#include <thread>

QDateTime RecorderTiming::Now() const { return now ? now() : QDateTime::currentDateTime(); }

void RecorderTiming::Sleep(int ms) const {
    if (sleepMs)
        sleepMs(ms);
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

CSerialPort::~CSerialPort() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_device.Close(false);
}

int CSerialPort::Open(const QString& device, int baud, int parity, int dataBits, int stopBits,
                      const platform::SerialTimeouts& timeouts) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_device.Close(true);
    if (device.isEmpty() || !m_device.Open(device)) return 0;
    m_device.SetTimeouts(timeouts);
    if (!m_device.Configure(baud, parity, dataBits, stopBits) || !m_device.Purge()) {
        m_device.Close(false);
        return 0;
    }
    return 1;
}

int CSerialPort::Open(int portNumber, int baud, int parity, int dataBits, int stopBits,
                      const platform::SerialTimeouts& timeouts) {
    if (portNumber < 0) return 0;
    return Open(platform::UsbSerialDevicePath(portNumber), baud, parity, dataBits, stopBits, timeouts);
}

int CSerialPort::Close() {
    std::lock_guard<std::mutex> guard(m_lock);
    m_device.Close(true);
    return 1;
}

void CSerialPort::ClearErrors() { m_device.ClearErrors(); }

int CSerialPort::Write(const void* data, int count) {
    if (count < 0 || !m_device.IsOpen()) return 0;
    return m_device.Write(data, static_cast<size_t>(count)) == count ? 1 : 0;
}

int CSerialPort::Read(void* buffer, int count) {
    if (count < 0 || !m_device.IsOpen()) return -1;
    return static_cast<int>(m_device.Read(buffer, static_cast<size_t>(count)));
}

bool CSerialPort::IsOpen() const {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_device.IsOpen();
}

namespace {

QString DeviceNameForm(QString serial) { return serial.replace(QLatin1Char(' '), QLatin1Char('_')); }

}  // namespace

int LookUpPortNumber(uint16_t vendorId, uint16_t productId, const QString& serial, const QString& sysfsRoot) {
    const QString wanted = DeviceNameForm(serial);
    for (const auto& bridge : platform::ListUsbSerialBridges(QString::fromLatin1(kRecorderBridgeDriver), sysfsRoot)) {
        if (bridge.vendorId == vendorId && bridge.productId == productId && DeviceNameForm(bridge.serial) == wanted)
            return bridge.portNumber;
    }
    return -1;
}

int FindRecorderPort(const QString& sysfsRoot) {
    int port = -1;
    for (const auto& bridge : platform::ListUsbSerialBridges(QString::fromLatin1(kRecorderBridgeDriver), sysfsRoot)) {
        const int found = LookUpPortNumber(bridge.vendorId, bridge.productId, bridge.serial, sysfsRoot);
        if (found >= 0) port = found;
    }
    return port;
}

QString RecorderPortDevice(const SerialLinkOptions& options) {
    if (!options.device.isEmpty()) return options.device;
    const int port = FindRecorderPort(options.sysfsRoot);
    return port < 0 ? QString() : platform::UsbSerialDevicePath(port);
}

int OpenRecorderLine(CSerialPort& port, const SerialLinkOptions& options) {
    const QString device = RecorderPortDevice(options);
    if (device.isEmpty()) return 0;
    return port.Open(device, kRecorderBaud, kRecorderParity, kRecorderDataBits, kRecorderStopBits, options.timeouts);
}

void MakeClockBytes(unsigned char dst[8], const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    const int year = d.year();
    dst[0] = static_cast<unsigned char>((year / 256) & 0xFF);
    dst[1] = static_cast<unsigned char>(year % 256);
    dst[2] = static_cast<unsigned char>(d.month());
    dst[3] = static_cast<unsigned char>(d.day());
    dst[4] = static_cast<unsigned char>(d.dayOfWeek() % 7 + 1);  // Qt: 1 Monday .. 7 Sunday
    dst[5] = static_cast<unsigned char>(t.hour());
    dst[6] = static_cast<unsigned char>(t.minute());
    dst[7] = static_cast<unsigned char>(t.second());
}

unsigned char XorCheck(const unsigned char* bytes, size_t count, unsigned char seed) {
    unsigned char check = seed;
    for (size_t i = 0; i < count; ++i) check ^= bytes[i];
    return check;
}

int SetRecorderClock(const SerialLinkOptions& options) {
    CSerialPort port;
    if (!OpenRecorderLine(port, options)) return kRecorderPortNotOpened;
    port.ClearErrors();
    unsigned char clock[8];
    MakeClockBytes(clock, options.timing.Now());
    const unsigned char command = kRecorderSetClock;
    bool ok = port.Write(&command, 1) && port.Write(clock, 8);
    if (ok) {
        options.timing.Sleep(100);
        const unsigned char check = XorCheck(clock, 8);
        ok = port.Write(&check, 1);
    }
    port.Close();
    return ok ? kRecorderOk : kRecorderWriteFailed;
}

namespace {

int SendSingleByte(unsigned char byte, const SerialLinkOptions& options) {
    CSerialPort port;
    if (!OpenRecorderLine(port, options)) return kRecorderPortNotOpened;
    port.ClearErrors();
    const bool ok = port.Write(&byte, 1);
    port.Close();
    return ok ? kRecorderOk : kRecorderWriteFailed;
}

std::mutex g_recorderPortUse;

CSerialPort& RecorderPort() {
    static CSerialPort port;
    return port;
}

}  // namespace

int SendRecorderCommandCC(const SerialLinkOptions& options) { return SendSingleByte(kRecorderWake, options); }

int SendRecorderCommandBB(const SerialLinkOptions& options) { return SendSingleByte(kRecorderCommandBB, options); }

std::unique_lock<std::mutex> AcquireRecorderPort() { return std::unique_lock<std::mutex>(g_recorderPortUse); }

int OpenRecorderPort(const SerialLinkOptions& options) {
    if (!OpenRecorderLine(RecorderPort(), options)) return 0;
    RecorderPort().ClearErrors();
    return 1;
}

int CloseRecorderPort() { return RecorderPort().Close(); }

int WriteRecorderPort(const void* data, int* count) {
    if (!count) return 0;
    if (RecorderPort().Write(data, *count)) return 1;
    RecorderPort().Close();
    return 0;
}

int ReadRecorderPort(void* buffer, int* count) {
    if (!count) return -1;
    const int n = RecorderPort().Read(buffer, *count);
    *count = n > 0 ? n : 0;
    return n;
}

void ClearRecorderPortErrors() { RecorderPort().ClearErrors(); }

int SerialRecorderCommands::SetRecorderClock() { return ::SetRecorderClock(m_options); }

int SerialRecorderCommands::SendRecorderCommandBB() { return ::SendRecorderCommandBB(m_options); }

SerialRecorderCommands& DefaultSerialRecorderCommands() {
    static SerialRecorderCommands commands;
    return commands;
}
