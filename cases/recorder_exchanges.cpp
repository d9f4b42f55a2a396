#include "cases/recorder_exchanges.h"

#include <QCoreApplication>
#include <QPointer>
#include <chrono>
#include <cstring>

#include "platform/text/code_page.h"

namespace {

void PutText(uint8_t* field, size_t width, const QString& text) {
    const std::string narrow = platform::ToCodePageFitted(text, width);
    std::memcpy(field, narrow.data(), narrow.size());  // the rest stays zero
}

void PutLe16(uint8_t* p, int value) {
    const auto v = static_cast<uint16_t>(value);
    p[0] = static_cast<uint8_t>(v & 0xFF);
    p[1] = static_cast<uint8_t>(v >> 8);
}

}  // namespace

PatientBlock BuildPatientBlock(const InitCardPatient& patient) {
    PatientBlock b {};
    PutText(&b[0], 40, patient.surname);
    PutText(&b[40], 40, patient.givenName);
    PutText(&b[80], 10, patient.patientId);
    b[90] = static_cast<uint8_t>(patient.sex);
    PutLe16(&b[91], patient.age);
    if (patient.birthDate.isValid()) MakeClockBytes(&b[93], patient.birthDate);
    // Height: the low 16 bits; the high 16 bits stay 0.
    PutLe16(&b[101], patient.heightCm);
    PutLe16(&b[105], patient.weightKg);
    PutLe16(&b[107], 1);
    return b;
}

StartBlock BuildStartBlock(const InitCardSchedule& s) {
    StartBlock b {};
    MakeClockBytes(&b[0], s.clock);
    b[8] = static_cast<uint8_t>(s.startMonth);
    b[9] = static_cast<uint8_t>(s.startDay);
    b[10] = static_cast<uint8_t>(s.startHour);
    b[11] = static_cast<uint8_t>(s.startMinute);
    b[12] = static_cast<uint8_t>(s.startSecond);
    b[13] = static_cast<uint8_t>(s.durationHours);
    return b;
}

std::vector<uint8_t> MakeStartFrame(const StartBlock& block) {
    std::vector<uint8_t> f {kInitCardStartFrame};
    f.insert(f.end(), block.begin(), block.end());
    f.push_back(XorCheck(block.data(), block.size()));
    return f;
}

std::vector<uint8_t> MakePatientFrame(const PatientBlock& block) {
    std::vector<uint8_t> f {kInitCardPatientFrame, static_cast<uint8_t>(kPatientBlockSize)};
    f.insert(f.end(), block.begin(), block.end());
    f.push_back(XorCheck(block.data(), block.size(), static_cast<unsigned char>(kPatientBlockSize)));
    return f;
}

namespace {

bool WritePort(const void* data, int count) { return WriteRecorderPort(data, &count) == 1; }

// Writes the parts of one frame and reads its acknowledgement. The port is
// closed on failure (a failed write has closed it already).
bool SendFrame(unsigned char command, const std::vector<std::pair<const uint8_t*, int>>& parts,
               const std::vector<InitCardStatus>& partFailures, const QStringList& partKeys,
               InitCardResult* result) {
    ClearRecorderPortErrors();
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!WritePort(parts[i].first, parts[i].second)) {
            result->status = partFailures[i];
            result->frame = command;
            result->messageKeys << partKeys[static_cast<int>(i)];
            CloseRecorderPort();
            return false;
        }
    }
    unsigned char answer = 0;
    int count = 1;
    const int n = ReadRecorderPort(&answer, &count);
    if (n == 1 && answer == command) return true;
    result->frame = command;
    if (n == 1 && answer == kInitCardRefusal) {
        result->status = InitCardStatus::Refused;
        result->messageKeys << QStringLiteral("IDS_MESSAGE33");
    } else {
        result->status = InitCardStatus::NoAnswer;
        // A key of its own: IDS_MESSAGE34 says the case database could not be opened.
        result->messageKeys << QStringLiteral("IDS_INITCARD_NOANSWER");
    }
    CloseRecorderPort();
    return false;
}

}  // namespace

InitCardResult SendInitCard(const StartBlock& start, const PatientBlock& patient, const SerialLinkOptions& options) {
    InitCardResult result;
    auto inUse = AcquireRecorderPort();
    if (!OpenRecorderPort(options)) {
        result.status = InitCardStatus::PortNotOpened;
        result.messageKeys << QStringLiteral("IDS_SERIAL");
        return result;
    }

    const uint8_t startCommand = kInitCardStartFrame;
    const uint8_t startCheck = XorCheck(start.data(), start.size());
    if (!SendFrame(kInitCardStartFrame,
                   {{&startCommand, 1}, {start.data(), static_cast<int>(start.size())}, {&startCheck, 1}},
                   {InitCardStatus::CommandWriteFailed, InitCardStatus::BlockWriteFailed,
                    InitCardStatus::CheckWriteFailed},
                   {QStringLiteral("IDS_MESSAGE29"), QStringLiteral("IDS_MESSAGE36"), QStringLiteral("IDS_MESSAGE32")},
                   &result)) {
        if (result.status == InitCardStatus::Refused || result.status == InitCardStatus::NoAnswer)
            result.messageKeys << QStringLiteral("IDS_MESSAGE38");
        return result;
    }

    const uint8_t patientCommand = kInitCardPatientFrame;
    const uint8_t length = static_cast<uint8_t>(kPatientBlockSize);
    const uint8_t patientCheck = XorCheck(patient.data(), patient.size(), length);
    if (!SendFrame(kInitCardPatientFrame,
                   {{&patientCommand, 1}, {&length, 1}, {patient.data(), static_cast<int>(patient.size())},
                    {&patientCheck, 1}},
                   {InitCardStatus::CommandWriteFailed, InitCardStatus::LengthWriteFailed,
                    InitCardStatus::BlockWriteFailed, InitCardStatus::CheckWriteFailed},
                   {QStringLiteral("IDS_MESSAGE29"), QStringLiteral("IDS_MESSAGE30"), QStringLiteral("IDS_MESSAGE31"),
                    QStringLiteral("IDS_MESSAGE32")},
                   &result))
        return result;

    options.timing.Sleep(500);
    result.status = InitCardStatus::Done;
    result.messageKeys << QStringLiteral("IDS_MESSAGE35");
    CloseRecorderPort();
    return result;
}

CalibrationResult RunCalibration(const SerialLinkOptions& options, const std::atomic<int>* cancel,
                                 const std::function<void()>& onWaiting, const CalibrationOptions& calibration) {
    const QString failed = QStringLiteral("IDS_MESSAGE_68842");
    if (SendRecorderCommandCC(options) != kRecorderOk)
        return {CalibrationStatus::WakeFailed, QStringLiteral("IDS_MESSAGE56")};
    CSerialPort port;
    if (!OpenRecorderLine(port, options)) return {CalibrationStatus::PortNotOpened, QStringLiteral("IDS_SERIAL")};
    if (onWaiting) onWaiting();

    port.ClearErrors();
    const unsigned char begin = kCalibrationStart;
    if (!port.Write(&begin, 1)) {
        port.Close();
        return {CalibrationStatus::Failed, failed};
    }

    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    const auto limit = std::chrono::milliseconds(calibration.verdictWaitMs);
    CalibrationResult result {CalibrationStatus::NoVerdict, failed};
    bool answered = false;
    while (Clock::now() - started < limit) {
        if (cancel && cancel->load() == 1) {
            result.status = CalibrationStatus::Cancelled;
            break;
        }
        unsigned char verdict = 0;
        const int n = port.Read(&verdict, 1);
        if (n == 0) continue;
        answered = true;
        if (n == 1 && verdict == kCalibrationDone)
            result = {CalibrationStatus::Done, QStringLiteral("IDS_MESSAGE_68841")};
        else
            result.status = CalibrationStatus::Failed;
        break;
    }
    if (!answered) {
        // Tell the recorder to stop waiting for the sensor.
        const unsigned char stop = kCalibrationCancel;
        port.Write(&stop, 1);
        options.timing.Sleep(100);
    }
    port.Close();
    return result;
}

RecorderTask::~RecorderTask() {
    Cancel();
    Join();
}

bool RecorderTask::Start(Work work, QObject* context, Done done) {
    if (IsRunning()) return false;
    Join();
    m_cancel = 0;
    m_running = 1;
    QPointer<QObject> target(context);
    m_thread = std::thread([this, work = std::move(work), target, done = std::move(done)] {
        const int result = work(m_cancel);
        if (done && QCoreApplication::instance()) {
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [target, done, result] {
                    if (target) done(result);
                },
                Qt::QueuedConnection);
        }
        m_running = 0;
    });
    return true;
}

void RecorderTask::Join() {
    if (m_thread.joinable()) m_thread.join();
}
