#include "cases/recorder_hid_link.h"

#include <QCoreApplication>
#include <cstring>

namespace {

platform::HidTransport& Transport(const HidLinkOptions& options) {
    return options.transport ? *options.transport : platform::SystemHidTransport();
}

// A report counts as sent when the whole of it went out; some back-ends do
// not count the report number.
bool WriteReport(platform::HidDevice* device, const unsigned char* report) {
    const int n = device->Write(report, kHidReportSize);
    return n >= static_cast<int>(kHidReportSize) - 1;
}

// Reads one reply into a zeroed buffer; false when the read itself failed.
bool ReadReply(platform::HidDevice* device, unsigned char* reply, const HidLinkOptions& options) {
    FillBytes(reply, 0, kHidReportSize);
    return device->Read(reply, kHidReportSize, options.readTimeoutMs) >= 0;
}

bool ReplyIs(const unsigned char* reply, unsigned char b0, unsigned char b1, unsigned char b2) {
    return reply[0] == b0 && reply[1] == b1 && reply[2] == b2;
}

}  // namespace

int PackedLength(int n) {
    if (n <= 0) return 0;
    if (n <= 7) return n + 1;
    if (n % 7 == 0) return 8 * (n / 7);
    return 8 * (n / 7) + n % 7 + 1;
}

int PackSevenBit(const unsigned char* src, int n, unsigned char* dst, int capacity) {
    if (!src || n <= 0) return 1;
    const int expected = PackedLength(n);
    if (!dst || capacity < expected) return 2;
    FillBytes(dst, 0, expected);
    int produced = 0;
    for (int start = 0; start < n; start += 7) {
        const int k = n - start < 7 ? n - start : 7;
        unsigned char header = 0;
        for (int i = 0; i < k; ++i) {
            if (src[start + i] & 0x80) header |= static_cast<unsigned char>(1u << i);
            dst[produced + 1 + i] = static_cast<unsigned char>(src[start + i] & 0x7F);
        }
        dst[produced] = header;
        produced += k + 1;
    }
    return produced == expected ? 1 : 2;
}

void FillBytes(unsigned char* dst, unsigned char value, int count) {
    for (int i = 0; i < count; ++i) dst[i] = value;
}

void CopyBytes(unsigned char* dst, const unsigned char* src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = src[i];
}

void BuildQueryReport(unsigned char report[kHidReportSize]) {
    FillBytes(report, 0, kHidReportSize);
    report[1] = 0x81;
    report[2] = 0x01;
}

void BuildStandardClockReport(unsigned char report[kHidReportSize], const QDateTime& now) {
    FillBytes(report, 0, kHidReportSize);
    const QDate d = now.date();
    const QTime t = now.time();
    report[1] = 0x83;
    report[2] = static_cast<unsigned char>((d.year() - 2000) & 0x7F);
    report[3] = static_cast<unsigned char>(d.month() & 0x0F);
    report[4] = static_cast<unsigned char>(d.day() & 0x1F);
    report[5] = static_cast<unsigned char>(t.hour() & 0x1F);
    report[6] = static_cast<unsigned char>(t.minute() & 0x3F);
    report[7] = static_cast<unsigned char>(t.second() & 0x3F);
    const int sum = report[2] + report[3] + report[4] + report[5] + report[6] + report[7] + 3;
    report[10] = static_cast<unsigned char>(sum & 0x7F);
}

void BuildModeReport(unsigned char report[kHidReportSize], unsigned char mode) {
    FillBytes(report, 0, kHidReportSize);
    report[1] = 0x84;
    report[2] = mode;
    report[8] = static_cast<unsigned char>((mode + 4) & 0x7F);
}

bool BuildSecondClockReport(unsigned char report[kHidReportSize], const QDateTime& now) {
    FillBytes(report, 0, kHidReportSize);
    const QDate d = now.date();
    const QTime t = now.time();
    const unsigned char clock[7] = {static_cast<unsigned char>((d.year() + 48) % 256),
                                    static_cast<unsigned char>(d.month()),
                                    static_cast<unsigned char>(d.day()),
                                    static_cast<unsigned char>(t.hour()),
                                    static_cast<unsigned char>(t.minute()),
                                    static_cast<unsigned char>(t.second()),
                                    0x00};
    report[1] = 0x84;
    return PackSevenBit(clock, 7, report + 2, static_cast<int>(kHidReportSize) - 2) == 1;
}

void BuildSecondCommitReport(unsigned char report[kHidReportSize]) {
    FillBytes(report, 0, kHidReportSize);
    report[1] = 0x83;
    report[2] = 0x01;
}

int QueryProtocol(platform::HidDevice* device, int* protocol, const HidLinkOptions& options) {
    if (protocol) *protocol = kProtocolUnknown;
    if (!device) return 0;
    unsigned char report[kHidReportSize];
    BuildQueryReport(report);
    unsigned char reply[kHidReportSize];
    if (!WriteReport(device, report) || !ReadReply(device, reply, options)) return 0;
    if (reply[0] == 0xF1) {
        if (protocol) *protocol = kProtocolStandard;
        return 1;
    }
    if (reply[0] == 0x82) {
        if (protocol) *protocol = kProtocolSecond;
        return 1;
    }
    return 0;
}

int SetClockStandard(platform::HidDevice* device, const HidLinkOptions& options) {
    if (!device) return 0;
    unsigned char report[kHidReportSize];
    BuildStandardClockReport(report, options.timing.Now());
    unsigned char reply[kHidReportSize];
    if (!WriteReport(device, report) || !ReadReply(device, reply, options)) return 0;
    return ReplyIs(reply, 0xF3, 0x00, 0x73) ? 1 : 0;
}

int SwitchDeviceMode(platform::HidDevice* device, unsigned char mode, const HidLinkOptions& options) {
    if (!device) return 0;
    unsigned char report[kHidReportSize];
    BuildModeReport(report, mode);
    if (!WriteReport(device, report)) return 0;
    options.timing.Sleep(50);
    unsigned char reply[kHidReportSize];
    if (!ReadReply(device, reply, options)) return 0;
    return ReplyIs(reply, 0xF4, 0x00, 0x74) ? 1 : 0;
}

int SetClockSecondProtocol(platform::HidDevice* device, const HidLinkOptions& options) {
    if (!device) return 0;
    unsigned char report[kHidReportSize];
    if (!BuildSecondClockReport(report, options.timing.Now())) return 0;
    unsigned char reply[kHidReportSize];
    options.timing.Sleep(50);
    // The reply to the clock report carries nothing; only a failed read counts.
    if (!WriteReport(device, report) || !ReadReply(device, reply, options)) return 0;
    BuildSecondCommitReport(report);
    options.timing.Sleep(50);
    if (!WriteReport(device, report) || !ReadReply(device, reply, options)) return 0;
    return ReplyIs(reply, 0x8A, 0x83, 0x01) ? 1 : 0;
}

int UpdateDeviceTime(const HidLinkOptions& options) {
    std::unique_ptr<platform::HidDevice> device = Transport(options).Open(kRecorderHidVendor, kRecorderHidProduct);
    if (!device) return 0;
    int protocol = kProtocolUnknown;
    const int known = QueryProtocol(device.get(), &protocol, options);
    if (known == 1 && protocol == kProtocolSecond) return SetClockSecondProtocol(device.get(), options);
    // Standard protocol, or no known answer: a refused clock report does not
    // stop the mode switch, whose answer decides.
    SetClockStandard(device.get(), options);
    return SwitchDeviceMode(device.get(), 1, options);
}

int TestThread(const std::function<void()>& onClockSet, const HidLinkOptions& options) {
    if (onClockSet && UpdateDeviceTime(options) != 0) onClockSet();
    return 200;
}

RecorderDetection::RecorderDetection(HidLinkOptions options) : m_options(std::move(options)) {}

RecorderDetection::~RecorderDetection() {
    StopMonitoring();
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        m_stopping = true;
        m_again = false;
    }
    WaitIdle();
}

void RecorderDetection::SetClockSetHandler(QObject* context, std::function<void()> handler) {
    std::lock_guard<std::mutex> guard(m_mutex);
    m_context = context;
    m_handler = std::move(handler);
}

void RecorderDetection::Detect() {
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_stopping) return;
    if (m_running) {
        m_again = true;
        return;
    }
    if (m_thread.joinable()) m_thread.join();  // a finished pass
    m_running = true;
    m_thread = std::thread([this] { RunPasses(); });
}

void RecorderDetection::RunPasses() {
    for (;;) {
        QPointer<QObject> context;
        std::function<void()> handler;
        {
            std::lock_guard<std::mutex> guard(m_mutex);
            context = m_context;
            handler = m_handler;
        }
        TestThread(
            [&] {
                if (!handler || !QCoreApplication::instance()) return;
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [context, handler] {
                        if (context) handler();
                    },
                    Qt::QueuedConnection);
            },
            m_options);
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_again || m_stopping) {
            m_running = false;
            return;
        }
        m_again = false;
    }
}

bool RecorderDetection::StartMonitoring() {
    return m_monitor.Start([this](const platform::UsbDeviceEvent& event) { OnDeviceEvent(event); });
}

void RecorderDetection::StopMonitoring() { m_monitor.Stop(); }

void RecorderDetection::OnDeviceEvent(const platform::UsbDeviceEvent& event) {
    // Any HID arrival starts a pass: the pass itself looks for the recorder, so a
    // recorder whose ids udev could not read (or that sits behind a hub) is found too.
    if (event.action == platform::UsbDeviceEvent::Action::Arrived) Detect();
}

bool RecorderDetection::IsBusy() const {
    std::lock_guard<std::mutex> guard(m_mutex);
    return m_running;
}

void RecorderDetection::WaitIdle() {
    std::thread finished;
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (!m_thread.joinable()) return;
        finished = std::move(m_thread);
    }
    finished.join();
}
