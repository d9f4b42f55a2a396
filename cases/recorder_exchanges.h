#pragma once

// The longer exchanges with a serial recorder: writing a patient record and a
// recording schedule to its card (Init Card), and calibrating its position
// sensor. Each returns what happened and the language keys (section
// "Message") that the dialog shows, in order; nothing here shows anything.
// RecorderTask runs an exchange on a worker so the interface never waits on
// the line.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "cases/recorder_serial_link.h"

constexpr size_t kPatientBlockSize = 109;
constexpr size_t kStartBlockSize = 14;
using PatientBlock = std::array<uint8_t, kPatientBlockSize>;
using StartBlock = std::array<uint8_t, kStartBlockSize>;

constexpr unsigned char kInitCardStartFrame = 0x40;
constexpr unsigned char kInitCardPatientFrame = 0x41;
constexpr unsigned char kInitCardRefusal = 0x42;
constexpr unsigned char kCalibrationStart = 0x46;
constexpr unsigned char kCalibrationDone = 0x47;
constexpr unsigned char kCalibrationCancel = 0x49;

// What the Init Card dialog collected for the card.
struct InitCardPatient {
    QString surname;    // at most 40 bytes in the code page (cut at a character boundary)
    QString givenName;  // the same
    QString patientId;  // digits, at most 10 bytes
    int sex = 0;        // list index: 0 no entry, 1 male, 2 female
    int age = 0;        // years
    QDateTime birthDate;  // invalid when the birthday is not set: sent as zero clock bytes
    int heightCm = 1;
    int weightKg = 1;
};

struct InitCardSchedule {
    QDateTime clock;  // the moment OK was pressed
    int startMonth = 1;
    int startDay = 1;
    int startHour = 0;
    int startMinute = 0;
    int startSecond = 0;
    int durationHours = 0;  // 0 .. 24
};

// The 109-byte patient block (numbers little-endian; the height's high 16
// bits are always 0).
PatientBlock BuildPatientBlock(const InitCardPatient& patient);

// The 14-byte start block: the clock bytes, then month, day, hour, minute,
// second of the start and the duration in hours.
StartBlock BuildStartBlock(const InitCardSchedule& schedule);

// 0x40, the start block, XOR of the block.
std::vector<uint8_t> MakeStartFrame(const StartBlock& block);
// 0x41, 0x6D, the patient block, 0x6D XOR the block.
std::vector<uint8_t> MakePatientFrame(const PatientBlock& block);

enum class InitCardStatus {
    Done,
    PortNotOpened,
    CommandWriteFailed,
    LengthWriteFailed,
    BlockWriteFailed,
    CheckWriteFailed,
    Refused,   // the recorder answered 0x42
    NoAnswer,  // nothing, or another byte, within the time-out
};

struct InitCardResult {
    InitCardStatus status = InitCardStatus::PortNotOpened;
    unsigned char frame = 0;  // the frame that failed (0x40 or 0x41), 0 when none
    QStringList messageKeys;  // section "Message", shown in this order
};

// Sends the start frame, then the patient frame, each acknowledged by the
// echo of its command byte, over the process-wide recorder port. The port is
// closed on every path. Nothing is retried.
InitCardResult SendInitCard(const StartBlock& start, const PatientBlock& patient,
                            const SerialLinkOptions& options = {});

enum class CalibrationStatus {
    Done,           // the recorder answered 0x47
    WakeFailed,     // 0xCC could not be sent
    PortNotOpened,
    Failed,         // the start byte was not sent, another answer came, or the read failed
    NoVerdict,      // no answer in time: 0x49 was sent
    Cancelled,      // stopped by the cancel flag: 0x49 was sent
};

struct CalibrationOptions {
    int verdictWaitMs = 30000;  // how long the recorder has to answer
};

struct CalibrationResult {
    CalibrationStatus status = CalibrationStatus::Failed;
    QString messageKey;  // section "Message"
};

// Wakes the recorder (0xCC), opens the line, sends 0x46 and waits for the
// verdict byte, one read at a time (each read waits as the link's time-outs
// allow: 2000 ms for the defaults). onWaiting, when set, is called on this
// thread once the start byte is about to go out (the dialog then shows its
// waiting text). The cancel flag (1 = stop) is read between reads.
CalibrationResult RunCalibration(const SerialLinkOptions& options = {},
                                 const std::atomic<int>* cancel = nullptr,
                                 const std::function<void()>& onWaiting = {},
                                 const CalibrationOptions& calibration = {});

// Runs one exchange on a worker thread and hands its result to a callback on
// the main thread. The worker is never killed: Cancel sets the flag the
// exchange reads, and the destructor cancels and joins.
class RecorderTask {
public:
    using Work = std::function<int(const std::atomic<int>& cancel)>;
    using Done = std::function<void(int result)>;

    RecorderTask() = default;
    ~RecorderTask();
    RecorderTask(const RecorderTask&) = delete;
    RecorderTask& operator=(const RecorderTask&) = delete;

    // False when a task is still running. done runs through the event loop
    // of the application's main thread, and only while context still exists.
    bool Start(Work work, QObject* context, Done done);

    void Cancel() { m_cancel = 1; }
    bool IsRunning() const { return m_running.load() != 0; }
    void Join();

private:
    std::thread m_thread;
    std::atomic<int> m_cancel {0};
    std::atomic<int> m_running {0};
};
