#pragma once

// The USB HID link to recorders of the newer kind: setting the recorder's
// clock and switching it into the mode in which it can be read, in either of
// its two protocols, and the detection that runs when a recorder is plugged
// in. Reports are 65 bytes on the write side (byte 0 the report number 0);
// replies are read into a zeroed 65-byte buffer, so silence fails every check.

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

#include "cases/recorder_serial_link.h"
#include "platform/hid/hid_transport.h"
#include "platform/hid/usb_device_monitor.h"

constexpr uint16_t kRecorderHidVendor = 0x28E9;
constexpr uint16_t kRecorderHidProduct = 0x01F3;
constexpr size_t kHidReportSize = 65;

// The protocol indicator of QueryProtocol.
constexpr int kProtocolUnknown = -1;
constexpr int kProtocolStandard = 0;
constexpr int kProtocolSecond = 1;

struct HidLinkOptions {
    platform::HidTransport* transport = nullptr;  // null: hidapi
    RecorderTiming timing;
    int readTimeoutMs = 1000;  // how long a reply may take
};

// Seven-bit packing: per group of up to 7 bytes, a header byte holding their
// top bits (bit i for byte i), then the bytes with bit 7 cleared.
int PackedLength(int n);
// 1 on success (nothing written for no input); 2 when the produced length
// differs from PackedLength(n) or dst cannot hold it (then nothing is written).
int PackSevenBit(const unsigned char* src, int n, unsigned char* dst, int capacity);
void FillBytes(unsigned char* dst, unsigned char value, int count);
void CopyBytes(unsigned char* dst, const unsigned char* src, int count);

// The reports, built from a given local time where they carry one.
void BuildQueryReport(unsigned char report[kHidReportSize]);
void BuildStandardClockReport(unsigned char report[kHidReportSize], const QDateTime& now);
void BuildModeReport(unsigned char report[kHidReportSize], unsigned char mode);
// Report A of the second protocol (0x84, the packed clock); false when packing fails.
bool BuildSecondClockReport(unsigned char report[kHidReportSize], const QDateTime& now);
void BuildSecondCommitReport(unsigned char report[kHidReportSize]);

// Asks which protocol the recorder speaks: 1 with *protocol 0 or 1, else 0
// with *protocol -1.
int QueryProtocol(platform::HidDevice* device, int* protocol, const HidLinkOptions& options = {});
// 1 when the recorder acknowledged, else 0 (also for a failed write or read).
int SetClockStandard(platform::HidDevice* device, const HidLinkOptions& options = {});
int SwitchDeviceMode(platform::HidDevice* device, unsigned char mode, const HidLinkOptions& options = {});
int SetClockSecondProtocol(platform::HidDevice* device, const HidLinkOptions& options = {});

// Finds the recorder, sets its clock to the local time and leaves it ready to
// be read: 1 when the final exchange was acknowledged, 0 otherwise (also when
// no recorder is attached). Blocks for up to a few seconds: never call it on
// the interface thread (RecorderTask runs it on a worker).
int UpdateDeviceTime(const HidLinkOptions& options = {});

// One detection pass: when onClockSet is given and the recorder's clock was
// set, calls it (on this thread; it must only post the news on). Returns 200.
int TestThread(const std::function<void()>& onClockSet, const HidLinkOptions& options = {});

// The start screen's device detection: passes run on a detection thread of
// their own, started at the first update and on every arrival of the
// recorder. A pass asked for while one runs follows it. When a pass has set a
// recorder's clock, the handler runs on the main thread (the import command
// belongs there). Nothing is ever waited for on the interface thread and no
// thread is killed: the destructor stops the monitor and joins.
class RecorderDetection {
public:
    explicit RecorderDetection(HidLinkOptions options = {});
    ~RecorderDetection();
    RecorderDetection(const RecorderDetection&) = delete;
    RecorderDetection& operator=(const RecorderDetection&) = delete;

    // The handler runs through the main thread's event loop while context exists.
    void SetClockSetHandler(QObject* context, std::function<void()> handler);

    // Starts a pass (or queues one behind the running pass).
    void Detect();

    // Watches device arrivals through libudev; false when that is not possible.
    bool StartMonitoring();
    void StopMonitoring();

    // What the monitor reports; an arrival of the recorder's ids starts a pass.
    void OnDeviceEvent(const platform::UsbDeviceEvent& event);

    bool IsBusy() const;
    // Waits for the running pass and any queued one (tests, shut-down).
    void WaitIdle();

private:
    void RunPasses();

    HidLinkOptions m_options;
    platform::UsbDeviceMonitor m_monitor;
    mutable std::mutex m_mutex;
    std::thread m_thread;
    bool m_running = false;
    bool m_again = false;
    bool m_stopping = false;
    QPointer<QObject> m_context;
    std::function<void()> m_handler;
};
