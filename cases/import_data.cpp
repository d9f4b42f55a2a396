#include "cases/import_data.h"

#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "app/app_globals.h"
#include "app/channel_names.h"
#include "cases/recorder_serial_link.h"
#include "app/error_log.h"
#include "app/recorder_model.h"
#include "app/settings_set.h"
#include "app/show_chan_style.h"
#include "app/channel_settings.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "cases/edf_to_raw_converter.h"
#include "cases/import_progress.h"
#include "cases/import_qel310_data.h"
#include "cases/import_psg_data.h"
#include "cases/import_qel320_data.h"
#include "cases/import_tx41_data.h"
#include "cases/recorder_commands.h"

using namespace edf;

// ---- process-wide hooks ----

namespace {

std::atomic<const ImportSettings*> g_importSettings{nullptr};
std::atomic<RecorderCommands*> g_recorderCommands{nullptr};
std::atomic<int> g_settleMs{200};

std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

ImportMessageSink& Sink() {
    static ImportMessageSink sink;
    return sink;
}

struct ClassEntry {
    std::string name;
    ImportClassFactory factory;
};

std::mutex& RegistryMutex() {
    static std::mutex m;
    return m;
}

std::vector<ClassEntry>& Registry() {
    static std::vector<ClassEntry> list;
    return list;
}

QString Built(const char* utf8) { return QString::fromUtf8(utf8); }

// "%d" of a fixed-width field: blanks, an optional sign, digits. False when no digit.
bool ScanInt(const char* data, int width, int* value) {
    int i = 0;
    while (i < width && (data[i] == ' ' || data[i] == '\t')) ++i;
    bool negative = false;
    if (i < width && (data[i] == '-' || data[i] == '+')) negative = data[i++] == '-';
    if (i >= width || data[i] < '0' || data[i] > '9') return false;
    int64_t v = 0;
    while (i < width && data[i] >= '0' && data[i] <= '9') {
        v = std::min<int64_t>(v * 10 + (data[i] - '0'), INT32_MAX);
        ++i;
    }
    *value = int(negative ? -v : v);
    return true;
}

int ScanOrZero(const char* data, int width) {
    int v = 0;
    return ScanInt(data, width, &v) ? v : 0;
}

// The text of a fixed field up to its first zero byte, in the code page.
QString FieldText(const char* data, int width) {
    int n = 0;
    while (n < width && data[n] != '\0') ++n;
    return NarrowToWide(std::string(data, size_t(n)));
}

}  // namespace

namespace {

ImportChannel ToImportChannel(const ChannelInfo& c) {
    ImportChannel i;
    i.Name = c.Name;
    i.TransducerType = c.TransducerType;
    i.PysiDim = c.PysiDim;
    i.PhysiMin = c.PhysiMin;
    i.PhysiMax = c.PhysiMax;
    i.DigiMin = c.DigiMin;
    i.DigiMax = c.DigiMax;
    i.Filter = c.Filter;
    i.Samples = c.Samples;
    return i;
}

// The program's settings set as the importers see it.
class ProgramSettings : public ImportSettings {
public:
    std::vector<ImportChannel> Channels() const override {
        std::vector<ImportChannel> out;
        if (!g_pSettingsSet) return out;
        for (const ChannelInfo& c : g_pSettingsSet->m_ChannelList.m_vecChannels) out.push_back(ToImportChannel(c));
        return out;
    }
    int GetChannelIdByName(const QString& name) const override {
        return g_pSettingsSet ? g_pSettingsSet->GetChannelIdByName(name) : -1;
    }
    QString Model() const override { return g_pSettingsSet ? g_pSettingsSet->ModelName() : QString(); }
};

}  // namespace

bool ModelImportSettings::Load(const QString& model, const QString& configPath, QString* why) {
    m_strModel = model;
    m_channels.clear();
    m_styleIds.clear();
    // The generic importer (no model word) reads no channel list of its own.
    if (!model.isEmpty()) {
        ChannelList list;
        list.ReadChannelSettings(configPath, nullptr, model);
        if (list.m_vecChannels.empty()) {
            if (why)
                *why = ProcessLanguageText(QStringLiteral("Message"), QStringLiteral("IDS_IMPORT_NO_MODEL_SETTINGS"),
                                           QStringLiteral("The settings file %1 holds no channel settings of the %2 "
                                                          "recorder."))
                           .arg(configPath, model);
            return false;
        }
        for (const ChannelInfo& c : list.m_vecChannels) m_channels.push_back(ToImportChannel(c));
    }
    CShowChanStyle styles;
    styles.Load(configPath);
    for (const tCHAN_STYLE& st : styles.GetStyles()) m_styleIds.emplace_back(st.Name, st.ID);
    return true;
}

const ImportSettings* SetImportSettings(const ImportSettings* settings) { return g_importSettings.exchange(settings); }

ModelImportSettings::ModelImportSettings(const QString& configPath, const QString& model) : m_strModel(model) {
    ChannelList list;
    list.ReadChannelSettings(configPath, nullptr, model);
    for (const ChannelInfo& c : list.m_vecChannels) m_channels.push_back(ToImportChannel(c));
    if (g_pSettingsSet)
        for (const tCHAN_STYLE& s : g_pSettingsSet->m_ShowChanStyle.GetStyles()) m_styleIds.emplace_back(s.Name, s.ID);
}

int ModelImportSettings::GetChannelIdByName(const QString& name) const {
    // As the settings set answers it.
    if (name == QLatin1String("All")) return 0;
    for (const auto& [styleName, id] : m_styleIds)
        if (SameChannelName(styleName, name)) return id;
    return -1;
}

ScopedModelImportSettings::ScopedModelImportSettings(const QString& configPath, const QString& model)
    : m_settings(configPath, model), m_previous(SetImportSettings(&m_settings)) {}

ScopedModelImportSettings::~ScopedModelImportSettings() { SetImportSettings(m_previous); }

const ImportSettings* GetImportSettings() {
    static const ProgramSettings program;
    const ImportSettings* s = g_importSettings.load();
    return s ? s : &program;
}

// Without an installed set the program talks to the recorder over its serial
// bridge, so every entry point (window, command line) prepares the recorder.
RecorderCommands* GetRecorderCommands() {
    RecorderCommands* c = g_recorderCommands.load();
    return c ? c : &DefaultSerialRecorderCommands();
}
RecorderCommands* SetRecorderCommands(RecorderCommands* commands) { return g_recorderCommands.exchange(commands); }

ImportMessageSink SetImportMessageSink(ImportMessageSink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    ImportMessageSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}

void ShowImportMessage(const ImportMessage& message) {
    ImportMessageSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkMutex());
        sink = Sink();
    }
    if (sink) {
        sink(message);
        return;
    }
    WriteErrorLog(ImportMessageLine(message));
}

QString ImportMessageLine(const ImportMessage& message) {
    return WithCause(message.text.isEmpty() ? message.section + QLatin1Char('/') + message.key : message.text,
                     message.detail);
}

void SetRecorderSettleTime(int ms) { g_settleMs = std::max(0, ms); }

// ---- file type ----

int GetRecordingFileType(const QString& path) {
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const QString ext = (dot < 0 ? path : path.mid(dot + 1)).toUpper();
    if (ext == QLatin1String("BIN")) return 1;
    if (ext == QLatin1String("DT")) return 2;
    if (ext == QLatin1String("HD")) return 3;
    return 0;
}

// ---- CImportData ----

CImportData::CImportData() = default;
CImportData::~CImportData() = default;

void CImportData::SetSource(const QString& path, ProcessJob* job) {
    if (path.isEmpty()) ShowImportMessage({{}, {}, Built("路径不能为空"), {}});
    m_strSource = path;
    if (job) m_pJob = job;
}

void CImportData::SetOutputPath(const QString& path) {
    if (path.isEmpty()) ShowImportMessage({{}, {}, Built("路径不能为空"), {}});
    m_strOutput = path;
}

int CImportData::GetBlockCount(BlockCursor*) { return 0; }

int CImportData::GetPatientInfoFromBIN(CCaseRecord* record) {
    GetStartTimeFromBIN(&record->m_tRecordStart);
    return 0;
}

bool CImportData::ReadDtFields(const QString& path, CCaseRecord* record) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    char h[kFixedHeaderSize];
    if (f.read(h, kFixedHeaderSize) != kFixedHeaderSize) return false;
    record->m_strName = FieldText(h + kPatientName.offset, kPatientName.width).trimmed();
    const QDate birth(ScanOrZero(h + kBirthYear.offset, kBirthYear.width),
                      ScanOrZero(h + kBirthMonth.offset, kBirthMonth.width),
                      ScanOrZero(h + kBirthDay.offset, kBirthDay.width));
    record->m_tBirthDate = birth.isValid() ? QDateTime(birth, QTime(0, 0)) : QDateTime();
    int v = 0;
    if (ScanInt(h + kAge.offset, kAge.width, &v)) record->m_nAge = v;
    const char sex = h[kSex.offset];
    record->m_nSex = sex == 'M' ? 1 : sex == 'F' ? 2 : 0;
    record->m_strPatientID = FieldText(h + kPatientCode.offset, kPatientCode.width).trimmed();
    if (ScanInt(h + kHeight.offset, kHeight.width, &v)) record->m_nHeight = v;
    if (ScanInt(h + kWeight.offset, kWeight.width, &v)) record->m_nWeight = v;
    const char* d = h + kStartDate.offset;
    const char* t = h + kStartTime.offset;
    const int millennium = QDate::currentDate().year() / 1000 * 1000;
    const QDate date(millennium + ScanOrZero(d + 6, 2), ScanOrZero(d + 3, 2), ScanOrZero(d, 2));
    const QTime time(ScanOrZero(t, 2), ScanOrZero(t + 3, 2), ScanOrZero(t + 6, 2));
    record->m_tRecordStart = date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
    return true;
}

int CImportData::GetPatientInfoFromDT(CCaseRecord* record) {
    const QFileInfo info(m_strSource);
    if (!info.exists()) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 2;
    }
    if (info.size() < kFixedHeaderSize) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE47"), {}, m_strSource});
        return 2;
    }
    ReadDtFields(m_strSource, record);
    return 0;
}

int CImportData::OpenHdSet() {
    const QFileInfo info(m_strSource);
    if (!info.exists()) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 2;
    }
    if (info.size() < kFixedHeaderSize) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE47"), {}, m_strSource});
        return 2;
    }
    QFile probe(m_strSource);
    if (!probe.open(QIODevice::ReadOnly)) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE43"), {}, m_strSource});
        return 2;
    }
    probe.close();
    if (!m_partReader.OpenCaseFile(m_strSource)) return 1;
    m_partReader.GetHeadInfo(&m_hdHeadInfo, &m_vecHdChannels);
    return 0;
}

int CImportData::GetPatientInfoFromHD(CCaseRecord* record) {
    const int r = OpenHdSet();
    if (r != 0) return r;
    const QDateTime now = QDateTime::currentDateTime();
    record->m_tRecordStart = m_hdHeadInfo.OleStartRecordTime.isValid() ? m_hdHeadInfo.OleStartRecordTime : now;
    record->m_tRecordEnd = m_hdHeadInfo.OleEndRecordTime.isValid() ? m_hdHeadInfo.OleEndRecordTime : now;
    return 0;
}

int CImportData::ReadDtIndex(EDF_HEAD*) { return 0; }

int CImportData::GetRecordSeconds() {
    switch (GetRecordingFileType(m_strSource)) {
    case 2: {
        CEdfFile f;
        if (!f.Open(m_strSource)) return 0;
        return int(std::clamp<int64_t>(f.Header().RecordCount() * f.Header().RecordDuration(), 0, INT32_MAX));
    }
    case 3:
        if (!m_hdHeadInfo.OleStartRecordTime.isValid() || !m_hdHeadInfo.OleEndRecordTime.isValid()) return 0;
        return int(m_hdHeadInfo.OleStartRecordTime.msecsTo(m_hdHeadInfo.OleEndRecordTime) + 500) / 1000;
    default:
        return 0;
    }
}

int CImportData::PrepareRecorder(int) { return 0; }

void CImportData::GetStartTimeFromBIN(QDateTime*) {}

int CImportData::GetPatientInfo(CCaseRecord* record) {
    m_bStartInvented = false;
    int r;
    switch (GetRecordingFileType(m_strSource)) {
    case 1: r = GetPatientInfoFromBIN(record); break;
    case 2: r = GetPatientInfoFromDT(record); break;
    case 3: r = GetPatientInfoFromHD(record); break;
    default:
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE47"), {}, m_strSource});
        r = 2;
        break;
    }
    if (!record->m_tRecordStart.isValid()) m_bStartInvented = true;
    const int seconds = GetRecordSeconds();
    record->m_tRecordEnd = record->m_tRecordStart.addSecs(seconds < 0 ? -qint64(seconds) : qint64(seconds));
    return r;
}

QString CImportData::BlockCutText(const QString& path, qint64 extra, int blockBytes) {
    return ProcessLanguageText(QStringLiteral("Message"), QStringLiteral("IDS_CARD_CUT_SHORT"),
                               QStringLiteral("The card %1 ends inside a block (%2 of its %3 bytes): it may have been "
                                              "cut short, and the night may be longer than what it holds."))
        .arg(QFileInfo(path).fileName())
        .arg(extra)
        .arg(blockBytes);
}

QDateTime CImportData::StartFromFileName(const QString& path) {
    const QString name = QFileInfo(path).completeBaseName();
    if (name.size() != 8 || !IsAllDigits(name)) return {};
    const QDate d(QDate::currentDate().year(), name.mid(0, 2).toInt(), name.mid(2, 2).toInt());
    const QTime t(name.mid(4, 2).toInt(), name.mid(6, 2).toInt(), 0);
    if (!d.isValid() || !t.isValid()) return {};
    return QDateTime(d, t);
}

// ---- header preparation ----

namespace {

void SetCommonFields(EDF_HEAD* header, int ns, const QString& duration) {
    header->SetField(kVersion, QStringLiteral("0"));
    header->SetField(kHeaderBytes, QString::asprintf("%.8d", (ns + 1) * kSignalHeaderSize));
    header->SetField(kReserved, QString());
    header->SetField(kRecordCount, QString());
    header->SetField(kRecordDuration, duration);
    header->SetField(kSignalCount, QString::number(ns));
}

}  // namespace

int CImportData::PrepareBinHeader(EDF_HEAD* header) {
    const ImportSettings* settings = Settings();
    const std::vector<ImportChannel> channels = settings ? settings->Channels() : std::vector<ImportChannel>();
    const int ns = int(channels.size());
    if (ns == 0) {
        m_strLastError = ProcessLanguageText(QStringLiteral("Message"), QStringLiteral("IDS_IMPORT_NO_CHANNELS"),
                                             QStringLiteral("The %1 channel settings list no channels."))
                             .arg(settings && !settings->Model().isEmpty() ? settings->Model() : QStringLiteral("?"));
        return 0;
    }
    SetCommonFields(header, ns, QStringLiteral("1"));
    header->AllocSignals(ns);
    int64_t samples = 0;
    for (int i = 0; i < ns; ++i) {
        const ImportChannel& c = channels[size_t(i)];
        header->SetSignalField(kLabel, i, c.Name.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
        header->SetSignalField(kTransducerType, i, c.TransducerType);
        header->SetSignalField(kPhysicalDimension, i, c.PysiDim);
        header->SetSignalField(kPhysicalMinimum, i, QString::asprintf("%08.1f", c.PhysiMin));
        header->SetSignalField(kPhysicalMaximum, i, QString::asprintf("%08.1f", c.PhysiMax));
        header->SetSignalField(kDigitalMinimum, i, QString::number(c.DigiMin));
        header->SetSignalField(kDigitalMaximum, i, QString::number(c.DigiMax));
        header->SetSignalField(kPrefiltering, i, c.Filter);
        header->SetSignalField(kSamplesPerRecord, i, QString::number(c.Samples));
        samples += std::max(0, c.Samples);
    }
    const int expected = BinRecordBytes();
    if (expected > 0 && samples * 2 != expected) {
        const QString model = settings->Model().isEmpty() ? QStringLiteral("?") : settings->Model();
        m_strLastError = ProcessLanguageText(QStringLiteral("Message"), QStringLiteral("IDS_IMPORT_BLOCKS_NOT_FIT"),
                                             QStringLiteral("The card's blocks do not fit the %1 channel settings: the "
                                                            "settings give %2 bytes a second, the card's blocks hold %3."))
                             .arg(model)
                             .arg(samples * 2)
                             .arg(expected);
        return 0;
    }
    return 1;
}

int CImportData::PrepareDtHeader(EDF_HEAD* header) {
    CEdfFile dt;
    if (!dt.Open(m_strSource)) {
        m_strLastError = QStringLiteral("the DT file cannot be read as an EDF recording");
        return 0;
    }
    const QString fault = dt.CheckLayout();
    if (!fault.isEmpty()) {
        m_strLastError = QStringLiteral("the DT file is damaged: ") + fault;
        return 0;
    }
    const EDF_HEAD& src = dt.Header();
    const int ns = src.SignalCount();
    // The recorder's own record duration stays: the samples per record are per that duration.
    SetCommonFields(header, ns, QString::number(src.RecordDuration()));
    header->AllocSignals(ns);
    for (int a = 0; a < kSignalArrayCount; ++a)
        std::memcpy(header->signalArrays[a].get(), src.signalArrays[a].get(),
                    size_t(SignalArrayWidth(SignalArray(a))) * size_t(ns));
    return 1;
}

int CImportData::PrepareHdHeader(EDF_HEAD* header) {
    OpenHdSet();  // its messages as when the patient data is read; the result does not stop the header
    const ImportSettings* settings = Settings();
    m_hdKept.clear();
    m_hdKeptSamples.clear();
    std::vector<QString> labels;
    for (size_t i = 0; i < m_vecHdChannels.size(); ++i) {
        const HD_CHANNEL_INFO& c = m_vecHdChannels[i];
        QString name = NarrowToWide(c.strChanName).trimmed();
        const bool pulse = SameChannelName(name, QStringLiteral("Pulse"));
        if (pulse) name = QStringLiteral("Pulse");
        if (name.isEmpty() || !settings || settings->GetChannelIdByName(name) == -1) continue;
        const int samples = c.nDataDepth == 3 ? c.nReadSize / 3 : c.nReadSize;
        if (samples <= 0) continue;
        m_hdKept.push_back(int(i));
        m_hdKeptSamples.push_back(samples);
        labels.push_back(pulse ? name : NarrowToWide(c.strChanName));
    }
    const int ns = int(m_hdKept.size());
    if (ns == 0 || m_hdHeadInfo.nSecondsPerBlock <= 0) {
        m_strLastError = m_vecHdChannels.empty() ? QStringLiteral("the HD set cannot be read")
                                                 : QStringLiteral("no channel of the HD set has a display style");
        return 0;
    }
    SetCommonFields(header, ns, QString::number(m_hdHeadInfo.nSecondsPerBlock));
    header->AllocSignals(ns);
    for (int j = 0; j < ns; ++j) {
        const HD_CHANNEL_INFO& c = m_vecHdChannels[size_t(m_hdKept[size_t(j)])];
        header->SetSignalField(kLabel, j, labels[size_t(j)]);
        header->SetSignalField(kPhysicalDimension, j, NarrowToWide(c.strText[0]));
        header->SetSignalField(kDigitalMaximum, j, NarrowToWide(c.strText[1]));
        header->SetSignalField(kDigitalMinimum, j, NarrowToWide(c.strText[2]));
        header->SetSignalField(kPhysicalMaximum, j, NarrowToWide(c.strText[3]));
        header->SetSignalField(kPhysicalMinimum, j, NarrowToWide(c.strText[4]));
        header->SetSignalField(kSamplesPerRecord, j, QString::number(m_hdKeptSamples[size_t(j)]));
    }
    return 1;
}

// ---- the import sequence ----

int CImportData::DoImport(const QString& outputPath, EDF_HEAD* header) {
    try {
        m_strLastError.clear();
        SetOutputPath(outputPath);
        int prepared = 0;
        switch (GetRecordingFileType(m_strSource)) {
        case 1: m_nSourceKind = 0; prepared = PrepareBinHeader(header); break;
        case 2: m_nSourceKind = 1; prepared = PrepareDtHeader(header); break;
        case 3: m_nSourceKind = 2; prepared = PrepareHdHeader(header); break;
        default:
            m_strLastError = QStringLiteral("not a BIN, DT or HD file");
            return kImportNoHeader;
        }
        if (!prepared) {
            // The import run tells the user; the reason goes to the log.
            WriteErrorLog(m_strSource + QStringLiteral(": ") + m_strLastError);
            return kImportNoHeader;
        }
        if (Cancelled()) return kImportNoHeader;
        if (QFileInfo(m_strOutput).absoluteFilePath() == QFileInfo(m_strSource).absoluteFilePath() ||
            (QFileInfo::exists(m_strOutput) &&
             QFileInfo(m_strOutput).canonicalFilePath() == QFileInfo(m_strSource).canonicalFilePath())) {
            m_strLastError = QStringLiteral("the recording would overwrite the recorder file");
            WriteErrorLog(m_strSource + QStringLiteral(": ") + m_strLastError);
            return kImportNoHeader;
        }
        // A new recording: nothing of an older file at this path may stay behind the header.
        if (QFileInfo::exists(m_strOutput)) QFile::remove(m_strOutput);
        if (WriteEdfHead(header) != 0) {
            ShowImportMessage({{}, {}, Built("病例文件头信息写入失败!"), m_strOutput});
            QFile::remove(m_strOutput);
            if (m_strLastError.isEmpty()) m_strLastError = QStringLiteral("the header cannot be written");
            return kImportNoHeader;
        }
        const int r = WriteEdfData(header);
        if (r == 0) return kImportOk;
        QFile::remove(m_strOutput);
        if (r == 1) {
            if (m_strLastError.isEmpty()) m_strLastError = QStringLiteral("no block found in the BIN file");
            ShowImportMessage({{}, {}, Built("打开BIN文件失败!"), m_strLastError});
            return kImportNoBin;
        }
        if (r == 3) {
            m_strLastError = QStringLiteral("the DT file cannot be opened");
            ShowImportMessage({{}, {}, Built("打开DT文件失败!"), m_strSource});
            return kImportNoDt;
        }
        // A recording cut short is no recording: the import fails and nothing stays.
        SetProgress(kImportConvertFailed);
        ShowImportMessage({{}, {}, Built("Failed in import edfData!"), m_strLastError});
        return kImportDataFailed;
    } catch (const std::exception& e) {
        m_strLastError = QString::fromUtf8(e.what());
    } catch (...) {
        m_strLastError = QStringLiteral("unexpected failure");
    }
    QFile::remove(m_strOutput);
    return kImportException;
}

int CImportData::WriteEdfHead(EDF_HEAD* header) {
    CEdfFile f;
    return f.WriteHeader(m_strOutput, header) ? 0 : 1;
}

namespace {
constexpr size_t kIoChunk = 1 << 20;
}

qint64 BlockCursor::Read(void* data, qint64 size) {
    char* dst = static_cast<char*>(data);
    qint64 done = 0;
    while (done < size) {
        if (m_inAt == m_inEnd) {
            if (!input) break;
            if (m_in.size() < kIoChunk) m_in.resize(kIoChunk);
            const qint64 got = input->read(m_in.data(), qint64(m_in.size()));
            if (got <= 0) break;
            m_inAt = 0;
            m_inEnd = size_t(got);
        }
        const size_t n = std::min<size_t>(size_t(size - done), m_inEnd - m_inAt);
        std::memcpy(dst + done, m_in.data() + m_inAt, n);
        m_inAt += n;
        done += qint64(n);
    }
    return done;
}

qint64 BlockCursor::InputPos() const { return input ? input->pos() - qint64(m_inEnd - m_inAt) : 0; }

void BlockCursor::Append(const void* data, qint64 size) {
    if (!output) throw ImportError("the output recording is not open");
    const char* p = static_cast<const char*>(data);
    if (m_out.empty() && size_t(size) >= kIoChunk) {
        if (output->write(p, size) != size) throw ImportError("writing the recording failed");
        return;
    }
    m_out.insert(m_out.end(), p, p + size);
    if (m_out.size() >= kIoChunk) FlushOutput();
}

void BlockCursor::FlushOutput() {
    if (!output) return;
    if (!m_out.empty() && output->write(m_out.data(), qint64(m_out.size())) != qint64(m_out.size()))
        throw ImportError("writing the recording failed");
    m_out.clear();
    if (!output->flush()) throw ImportError("writing the recording failed");
}

void CImportData::WriteRecordCountAt(BlockCursor* cursor, int64_t count) {
    cursor->FlushOutput();
    WriteRecordCountAt(cursor->output.get(), count);
}

void CImportData::WriteRecordCountAt(QFile* file, int64_t count) {
    if (count < 0 || count > 99999999) throw ImportError("more data records than the header can count");
    if (!file) throw ImportError("the output recording is not open");
    const QByteArray text = QByteArray::number(qlonglong(count)).rightJustified(8, '0');
    const qint64 back = file->pos();
    if (!file->seek(kRecordCount.offset) || file->write(text) != 8 || !file->seek(back) || !file->flush())
        throw ImportError("the record count cannot be written");
}

void CImportData::OpenOutputForAppend(BlockCursor* cursor, const QString& path) {
    cursor->output = std::make_unique<QFile>(path);
    if (!cursor->output->open(QIODevice::ReadWrite) || !cursor->output->seek(cursor->output->size()))
        throw ImportError("the output recording cannot be opened");
}

void CImportData::OpenBlockFiles(BlockCursor* cursor, unsigned minBytes) {
    if (!cursor->input) {
        cursor->input = std::make_unique<QFile>(m_strSource);
        if (!cursor->input->open(QIODevice::ReadOnly)) throw ImportError("the BIN file cannot be opened");
        cursor->dataLength = unsigned(std::min<qint64>(cursor->input->size(), UINT32_MAX));
    }
    if (!cursor->output) OpenOutputForAppend(cursor, m_strOutput);
    if (cursor->dataLength < minBytes) throw ImportError("the BIN file holds no whole block");
}

int CImportData::WriteEdfData(EDF_HEAD* header) {
    try {
        switch (m_nSourceKind) {
        case 0: return WriteBinData(header);
        case 1: return WriteDtData(header);
        case 2: return WriteHdData(header);
        default: return 0;
        }
    } catch (const std::exception& e) {
        m_strLastError = QString::fromUtf8(e.what());
    } catch (...) {
        m_strLastError = QStringLiteral("unexpected failure while writing the data");
    }
    return 4;
}

int CImportData::WriteBinData(EDF_HEAD* header) {
    BlockCursor cursor;
    OpenFirstBlock(&cursor);
    if (!cursor.active) return 1;
    bool cancelled = false;
    while (cursor.active) {
        ConvertBlock(&cursor);
        const int count = GetBlockCount(&cursor);
        if (count != 0 && m_pJob) SetProgress(int(int64_t(cursor.blockCounter) * 100 / count));
        if (Cancelled()) {
            cancelled = true;
            break;
        }
        ReadNextBlock(&cursor);
    }
    cursor.FlushOutput();
    if (cancelled) return 0;
    SetProgress(kImportConverted);
    header->SetRecordCountField(cursor.blockCounter);
    return 0;
}

int CImportData::WriteDtData(EDF_HEAD* header) {
    QFile source(m_strSource);
    if (!source.open(QIODevice::ReadOnly)) return 3;
    const int64_t h = header->HeaderBytes();
    if (!source.seek(h)) throw ImportError("the DT file is shorter than its header");
    BlockCursor cursor;
    OpenOutputForAppend(&cursor, m_strOutput);
    int64_t r = 0;
    for (int i = 0; i < header->SignalCount(); ++i) r += 2 * header->SamplesPerRecord(i);
    if (r <= 0) throw ImportError("the DT file's data records hold no samples");
    const int64_t whole = (source.size() - h) / r;
    const int64_t perChunk = std::max<int64_t>(1, (1 << 20) / r);
    std::vector<char> buffer(size_t(perChunk * r));
    int64_t count = 0;
    bool cancelled = false;
    while (count < whole) {
        const int64_t n = std::min(perChunk, whole - count);
        const qint64 got = source.read(buffer.data(), n * r);
        if (got != n * r) throw ImportError("the DT file was cut short while it was read");
        AppendOutput(&cursor, buffer.data(), got);
        count += n;
        if (m_pJob && whole != 0) SetProgress(int(count * 100 / whole));
        if (Cancelled()) {
            cancelled = true;
            break;
        }
    }
    if (cancelled) {
        cursor.FlushOutput();
        return 0;
    }
    WriteRecordCountAt(&cursor, count);
    header->SetRecordCountField(count);
    SetProgress(kImportConverted);
    return 0;
}

int CImportData::WriteHdData(EDF_HEAD* header) {
    HdBlock block;
    int bytes = 0;
    if (!m_partReader.GetFirstBlock(&block, &bytes)) {
        m_strLastError = QStringLiteral("the first block of the HD set cannot be read");
        return 4;
    }
    BlockCursor cursor;
    OpenOutputForAppend(&cursor, m_strOutput);
    int64_t perRecord = 0;
    for (int s : m_hdKeptSamples) perRecord += s;
    std::vector<int16_t> record(static_cast<size_t>(perRecord));
    std::vector<unsigned char> raw(static_cast<size_t>(perRecord) * 2);
    auto writeBlock = [&]() {
        size_t at = 0;
        for (size_t j = 0; j < m_hdKept.size(); ++j) {
            const int want = m_hdKeptSamples[j];
            const auto it = block.find(m_hdKept[j]);
            const int have = it == block.end() ? 0 : std::min<int>(it->second.first, int(it->second.second.size()));
            for (int k = 0; k < want; ++k) record[at++] = k < have ? it->second.second[size_t(k)] : 0;
        }
        for (size_t k = 0; k < record.size(); ++k) {
            raw[2 * k] = static_cast<unsigned char>(uint16_t(record[k]) & 0xFF);
            raw[2 * k + 1] = static_cast<unsigned char>(uint16_t(record[k]) >> 8);
        }
        AppendOutput(&cursor, raw.data(), qint64(raw.size()));
    };
    writeBlock();
    const int total = m_partReader.GetBlockCount();
    int index = 1;
    bool failed = false;
    if (index >= total) SetProgress(kImportConverted);
    while (index < total) {
        // The reader fills every entry of the map again (kept entries keep their storage).
        if (!m_partReader.GetNextBlock(&block, &bytes) || bytes == 0) {
            SetProgress(kImportConvertFailed);
            failed = true;
            m_strLastError = QStringLiteral("the HD set ends in a damaged part after %1 of %2 blocks").arg(index).arg(total);
            break;
        }
        writeBlock();
        ++index;
        if (m_pJob) SetProgress(int(double(index) * 100.0 / total));
        if (index >= total) {
            SetProgress(kImportConverted);
            break;
        }
        if (Cancelled()) break;
    }
    WriteRecordCountAt(&cursor, index);
    header->SetRecordCountField(index);
    return failed ? 5 : 0;
}

void CImportData::OpenFirstBlock(BlockCursor*) {}
void CImportData::ReadNextBlock(BlockCursor*) {}
int CImportData::ConvertBlock(BlockCursor*) { return 0; }

// ---- the factory ----

void RegisterImportClass(const std::string& className, ImportClassFactory factory) {
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (const auto& e : Registry())
        if (e.name == className) return;
    Registry().push_back({className, std::move(factory)});
}

void RegisterImportClasses() {
    RegisterImportClass("CImportData", [] { return std::make_unique<CImportData>(); });
    RegisterImportClass("CImportTX41Data", [] { return std::make_unique<CImportTX41Data>(); });
    RegisterImportClass("CImportQEL310Data", [] { return std::make_unique<CImportQEL310Data>(); });
    RegisterImportClass("CImportQEL320Data", [] { return std::make_unique<CImportQEL320Data>(); });
    RegisterImportClass("CImportPSGData", [] { return std::make_unique<CImportPSGData>(); });
}

QString ImportClassName(const QString& model) {
    // A class named after the model word is looked up by the word as given:
    // the class list compares names with case.
    const RecorderModel* m = FindRecorderModel(model);
    if (m && !m->ImporterNamedAfterWord()) return QLatin1String(m->importerClass);
    return QStringLiteral("CImport") + model + QStringLiteral("Data");
}

std::unique_ptr<CImportData> CreateImporter(const QString& model) {
    const std::string name = WideToNarrow(ImportClassName(model));
    ImportClassFactory factory;
    {
        std::lock_guard<std::mutex> lock(RegistryMutex());
        for (const auto& e : Registry()) {
            if (e.name == name) {
                factory = e.factory;
                break;
            }
        }
    }
    return factory ? factory() : nullptr;
}

namespace {

void Settle() {
    const int ms = g_settleMs.load();
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

void SetupHeadlessImport(const QString& model, const QString& home, const std::function<void(const QString&)>& print) {
    // The model word as the import dialog sets it, then its settings set.
    g_strProject = model;
    SetupSettingsSet(home + QStringLiteral("/config/sysconfig.xml"));
    RegisterImportClasses();
    SetRecorderSettleTime(0);
    SetImportMessageSink([print](const ImportMessage& m) { print(ImportMessageLine(m)); });
}

namespace {

struct BinCheck {
    const char* model;
    bool (*fits)(const QString&);
};

const BinCheck kBinChecks[] = {
    {"TX41", &CImportTX41Data::BinFits},
    {"QEL310", &CImportQEL310Data::BinFits},
    {"QEL320", &CImportQEL320Data::BinFits},
};

}  // namespace

QStringList BinModelsFitting(const QString& path) {
    QStringList models;
    if (GetRecordingFileType(path) != 1) return models;
    for (const BinCheck& c : kBinChecks)
        if (c.fits(path)) models << QLatin1String(c.model);
    return models;
}

QString ProposedBinModel(const QString& path) {
    const QStringList models = BinModelsFitting(path);
    return models.size() == 1 ? models.first() : QString();
}

QString BinModelMismatch(const QString& model, const QString& path) {
    if (GetRecordingFileType(path) != 1) return QString();
    const BinCheck* check = nullptr;
    for (const BinCheck& c : kBinChecks)
        if (model.compare(QLatin1String(c.model), Qt::CaseInsensitive) == 0) check = &c;
    if (model.isEmpty() || (check != nullptr && check->fits(path))) return QString();
    const QString name = QFileInfo(path).fileName();
    const QString looksLike = ProposedBinModel(path);
    // A model without a BIN layout fails in its importer, with its own words,
    // unless the card is plainly another model's.
    if (looksLike.isEmpty() && check == nullptr) return QString();
    const QString word = check != nullptr ? QLatin1String(check->model) : model;
    if (looksLike.isEmpty())
        return ProcessLanguageText(QStringLiteral("Message"), QStringLiteral("IDS_CARD_NO_MODEL"),
                                   QStringLiteral("The file %1 is not a %2 recording, and its content fits no recorder "
                                                  "model."))
            .arg(name, word);
    return ProcessLanguageText(QStringLiteral("Message"), QStringLiteral("IDS_CARD_OTHER_MODEL"),
                               QStringLiteral("The file %1 is not a %2 recording: its content is that of a %3 "
                                              "recording. Import it as %3."))
        .arg(name, word, looksLike);
}

CardCheck CheckCard(const QString& model, const QString& path) {
    CardCheck check;
    // The patient data was read (and its messages shown) once already.
    ImportMessageSink previous = SetImportMessageSink([](const ImportMessage&) {});
    struct Restore {
        ImportMessageSink& sink;
        ~Restore() { SetImportMessageSink(std::move(sink)); }
    } restore{previous};
    try {
        std::unique_ptr<CImportData> importer = CreateImporter(model);
        if (!importer) return check;
        importer->SetSource(path, nullptr);
        CCaseRecord record;
        importer->GetPatientInfo(&record);
        check.startUnread = importer->StartInvented();
        check.cutShort = importer->CardCutShort();
    } catch (...) {
    }
    return check;
}

QString ImportModelOfCard(const QString& path) {
    if (GetRecordingFileType(path) != 1) return QString();
    const QString proposed = ProposedBinModel(path);
    return proposed.isEmpty() ? QStringLiteral("TX41") : proposed;
}

int GetRecordingPatientInfo(const QString& path, CCaseRecord* record) {
    return GetRecordingPatientInfo(g_strProject, path, record);
}

int GetRecordingPatientInfo(const QString& model, const QString& path, CCaseRecord* record) {
    try {
        std::unique_ptr<CImportData> importer = CreateImporter(model);
        if (!importer) return 1;
        importer->PrepareRecorder(0);
        Settle();
        importer->SetSource(path, nullptr);
        return importer->GetPatientInfo(record);
    } catch (...) {
        return 1;
    }
}

ImporterFactory::ImporterFactory() = default;
ImporterFactory::~ImporterFactory() = default;

ImportRecordingResult ImporterFactory::ImportRecording(const QString& source, const QString& output,
                                                       const QByteArray& headerBlock, ProcessJob& job) {
    return ImportRecording(g_strProject, source, output, headerBlock, job);
}

ImportRecordingResult ImporterFactory::ImportRecording(const QString& model, const QString& source,
                                                       const QString& output, const QByteArray& headerBlock,
                                                       ProcessJob& job, const ImportSettings* settings) {
    m_strLastError.clear();
    try {
        std::unique_ptr<CImportData> importer = CreateImporter(model);
        if (!importer) return kImportRecordingNoImporter;
        importer->SetSettings(settings);
        importer->PrepareRecorder(0);
        Settle();
        m_pImporter = std::move(importer);
        std::memset(m_head.baseInfo, ' ', kFixedHeaderSize);
        std::memcpy(m_head.baseInfo, headerBlock.constData(), size_t(std::min<qsizetype>(headerBlock.size(), kFixedHeaderSize)));
        m_pImporter->SetSource(source, &job);
        if (m_pImporter->DoImport(output, &m_head) == CImportData::kImportOk) return kImportRecordingDone;
        m_strLastError = m_pImporter->GetLastError();
        return kImportRecordingFailed;
    } catch (const std::exception& e) {
        m_strLastError = QString::fromLocal8Bit(e.what());
        return kImportRecordingFailed;
    } catch (...) {
        return kImportRecordingFailed;
    }
}
