#include "review/open_case_context.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "platform/fs/folder_lock.h"
#include "platform/fs/safe_save.h"
#include "analysis/case_processor.h"
#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/channel_settings.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "cases/edf_file.h"
#include "platform/fs/replace_file.h"

OpenCaseContext g_openCaseContext;

namespace {

OpenCaseResult Stop(OpenCaseResult r, OpenCaseStatus status, const QString& file, const QString& channel = QString()) {
    r.status = status;
    r.file = file;
    r.channel = channel;
    return r;
}

QString ChannelName(const CCaseFiles& files, int id) {
    for (const CaseChannel& c : files.GetChannels())
        if (c.ID == id) return c.Name;
    return QString::number(id);
}

// Begin and end from the header: start date and time, records x duration.
void RecordingTimes(const EDF_HEAD& h, QDateTime* begin, QDateTime* end) {
    auto number = [](const QString& text) { return text.trimmed().toInt(); };
    // Two-digit years count in this century.
    const int century = QDate::currentDate().year() / 100 * 100;
    const QDate date(century + number(h.GetStartYear()), number(h.GetStartMonth()), number(h.GetStartDay()));
    const QTime time(number(h.GetStartHour()), number(h.GetStartMinute()), number(h.GetStartSecond()));
    *begin = date.isValid() && time.isValid() ? QDateTime(date, time) : QDateTime();
    const qint64 records = std::max<qint64>(0, h.GetRecordCount().trimmed().toLongLong());
    const qint64 duration = std::max<qint64>(0, h.GetRecordDuration().trimmed().toLongLong());
    *end = begin->isValid() ? begin->addSecs(records * duration) : QDateTime();
}

}  // namespace

bool OpenCaseResult::ProcessingFailed() const { return processed && processResult == kCaseProcessFailed; }

OpenCaseContext::OpenCaseContext() : OpenCaseContext(g_eventStore, g_editHistory, g_caseFiles) {}

OpenCaseContext::OpenCaseContext(EventStore& store, EditHistory& history, CCaseFiles& files)
    : m_store(store), m_history(history), m_files(files) {}

long long OpenCaseContext::RecordingSeconds(const QDateTime& begin, const QDateTime& end) {
    // The half-second-in-days addend the length has always been rounded with.
    const double seconds = static_cast<double>(begin.msecsTo(end)) / 1000.0 + 5.787037037037037e-06;
    return static_cast<long long>(std::trunc(seconds));
}

QString OpenCaseContext::CaseModelWordOf(const EDF_HEAD& head, const QString& current) {
    QStringList labels;
    const int count = std::max(0, head.GetSignalCountText().trimmed().toInt());
    for (int i = 0; i < count; ++i) labels << head.GetSignalLabel(i).trimmed();
    return CaseModelWord(labels, GetAppDir() + QStringLiteral("/config/sysconfig.xml"), current);
}

QString OpenCaseContext::CaseModelWordOf(const QString& importedModel, const EDF_HEAD& head, const QString& current) {
    const QString kept = KnownModelWord(importedModel);
    return kept.isEmpty() ? CaseModelWordOf(head, current) : kept;
}

CaseConfigSource OpenCaseContext::LoadCaseConfiguration(const QString& caseConfig, bool mustBeNonEmpty) {
    if (!g_pSettingsSet) return CaseConfigSource::None;
    auto loadCaseFile = [&caseConfig]() {
        g_pSettingsSet->load(caseConfig);
        g_pSettingsSet->m_LanguageTexts.m_strLanguage = g_strAppliedLanguage;
        g_pSettingsSet->m_LanguageTexts.Load();
        return CaseConfigSource::Case;
    };
    const QFileInfo info(caseConfig);
    if (info.isFile() && (!mustBeNonEmpty || info.size() > 0)) return loadCaseFile();
    if (info.isFile()) QFile::remove(caseConfig);
    // The copy is written beside and renamed into place, without waiting for
    // the disk: the rename never leaves a part, and a lost copy is made again.
    QFile global(GetAppDir() + QStringLiteral("/config/sysconfig.xml"));
    if (global.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = global.readAll();
        if (global.error() == QFileDevice::NoError &&
            platform::WriteFileReplacing(caseConfig, bytes.constData(), bytes.size()))
            return loadCaseFile();
    }
    g_pSettingsSet->load(GetAppDir() + QStringLiteral("/config/sysconfig.xml"));
    return CaseConfigSource::Global;
}

void OpenCaseContext::CloseFiles(int generation) {
    if (generation == m_nFilesGeneration) m_files.CloseMappings();
}

void OpenCaseContext::Reset() {
    m_files.CloseMappings();
    m_channels.clear();
}

OpenCaseResult OpenCaseContext::Open(const OpenCaseRequest& request, const OpenCaseHooks& hooks) {
    OpenCaseResult r = OpenSteps(request, hooks);
    // Past the recording time the shared state belongs to the case tried: the
    // previous case's files are not left mapped under it.
    if (!r.Opened() && r.status != OpenCaseStatus::InvalidRecordTime) m_files.CloseMappings();
    return r;
}

OpenCaseResult OpenCaseContext::OpenSteps(const OpenCaseRequest& request, const OpenCaseHooks& hooks) {
    OpenCaseResult r;
    const QString folder = request.caseFolder;
    g_strCaseFolder = folder;
    if (g_pSettingsSet) g_pSettingsSet->m_ShowChanStyle.m_nScreenTimeIndex = -1;
    auto takeTimes = [this](const QDateTime& begin, const QDateTime& end) {
        if (!begin.isValid()) return false;
        m_files.SetRecordStartTime(begin);
        m_files.SetRecordLength(static_cast<int32_t>(RecordingSeconds(begin, end)));
        m_store.SetCaseFiles(&m_files);
        return true;
    };
    if (!request.timesFromRecording && !takeTimes(request.recordStart, request.recordEnd))
        return Stop(r, OpenCaseStatus::InvalidRecordTime, QString());

    // What a killed save left behind goes now, while no one else works in
    // the case (a processing or an edit holds the lock, and clears it itself).
    {
        platform::FolderLock lock;
        if (lock.TryLock(folder)) platform::RemoveSaveTemporaries(folder);
    }
    QString recording;
    if (!FindFirstMatchingFile(folder + QStringLiteral("*.dt"), recording))
        return Stop(r, OpenCaseStatus::NoRecording, folder + QStringLiteral("*.dt"));
    CEdfFile edf;
    if (!edf.Open(recording)) return Stop(r, OpenCaseStatus::RecordingUnreadable, recording);
    const EDF_HEAD& head = edf.Header();
    if (request.timesFromRecording) {
        QDateTime begin, end;
        RecordingTimes(head, &begin, &end);
        if (!takeTimes(begin, end)) return Stop(r, OpenCaseStatus::InvalidRecordTime, recording);
    }
    const int count = head.GetSignalCountText().trimmed().toInt();
    r.signalCount = count;
    QStringList labels;
    for (int i = 0; i < count; ++i) labels << head.GetSignalLabel(i).trimmed();
    g_strProject = CaseModelWordOf(request.importedModel, head, g_strProject);

    const QString caseConfig = folder + QStringLiteral("sysconfig.xml");
    r.config = LoadCaseConfiguration(caseConfig, true);
    if (r.config == CaseConfigSource::None) return Stop(r, OpenCaseStatus::NoConfiguration, caseConfig);
    r.configFile = r.config == CaseConfigSource::Case ? caseConfig : GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    if (r.config == CaseConfigSource::Global && hooks.onGlobalConfiguration) hooks.onGlobalConfiguration(caseConfig);

    // Samples per second = samples per record / record duration; a duration
    // that is not a positive whole number can't give a rate.
    bool durationOk = false;
    const int duration = head.GetRecordDuration().trimmed().toInt(&durationOk);
    if (!durationOk || duration <= 0) return Stop(r, OpenCaseStatus::BadRecordDuration, recording);
    m_channels.clear();
    std::vector<ChannelInfo> records;
    for (int i = 0; i < count; ++i) {
        CaseChannel c;
        c.ID = i + 1;
        c.Name = head.GetSignalLabel(i).trimmed();
        c.Samples = head.GetSamplesPerRecord(i).trimmed().toInt() / duration;
        m_channels.append(c);
        ChannelInfo info;
        info.Name = c.Name;
        info.Samples = c.Samples;
        records.push_back(info);
    }
    // On the global configuration (the case copy could not be made) the
    // channel list stays as loaded: the global file is not rewritten for a case.
    if (r.config == CaseConfigSource::Case) {
        ChannelList& list = g_pSettingsSet->m_ChannelList;
        list.UpdateChannelSettings(records, caseConfig);
        list.ReadChannelSettings(caseConfig);
    }

    // The window shows the channels of the model's list, each from the file of
    // its recorded signal: a listed channel the recording lacks can't open, and
    // that is said before any processing.
    const std::vector<ChannelInfo>& listed = g_pSettingsSet->m_ChannelList.m_vecChannels;
    if (listed.empty() && r.config == CaseConfigSource::Case)
        return Stop(r, OpenCaseStatus::NoModelForChannels, recording, labels.join(QStringLiteral(", ")));
    const QStringList unrecorded = ChannelsWithoutLabel(listed, labels);
    if (!unrecorded.isEmpty())
        return Stop(r, OpenCaseStatus::ChannelsNotRecorded, recording, unrecorded.join(QStringLiteral(", ")));

    r.eventFile = folder + QStringLiteral("res/all.evt");
    m_store.SetFilePath(r.eventFile);
    if (QFileInfo::exists(r.eventFile) && !request.alwaysProcess) {
        // The case still opens, but an event list that is empty because the
        // file could not be read must not pass for a night without events.
        r.eventsUnreadable = m_store.Load() == 0;
    } else {
        m_store.Clear(0);
        r.processed = true;
        r.processResult = hooks.process ? hooks.process(folder) : kCaseProcessFailed;
        if (r.processResult != kCaseProcessDone && r.processResult != kCaseProcessFailed)
            return Stop(r, OpenCaseStatus::ProcessingStopped, QString());
    }

    const OpenCaseResult files = OpenChannelFiles(folder + QStringLiteral("flt"));
    if (!files.Opened()) return Stop(r, files.status, files.file.isEmpty() ? r.configFile : files.file, files.channel);
    m_store.SyncTypes(g_pSettingsSet->m_MarkSettings);
    return r;
}

OpenCaseResult OpenCaseContext::OpenChannelFiles(const QString& fltFolder) {
    ++m_nFilesGeneration;
    m_files.CloseMappings();
    std::vector<CaseChannel> channels;
    for (const ChannelInfo& info : g_pSettingsSet->m_ChannelList.m_vecChannels)
        channels.push_back(CaseChannel{info.ID, info.Name, info.Samples});
    m_files.SetChannels(channels);
    m_files.SetFolder(fltFolder);
    OpenCaseResult r;
    if (!m_files.BuildFilterFileList()) return Stop(r, OpenCaseStatus::NoChannels, QString());
    for (const CaseChannelFile& f : m_files.GetFileList()) {
        if (!QFileInfo(f.strPath).isFile())
            return Stop(r, OpenCaseStatus::ChannelFileMissing, f.strPath, ChannelName(m_files, f.nChannel));
    }
    const int mapped = m_files.OpenMappings(0, 0);
    for (const CaseChannelFile& f : m_files.GetFileList()) {
        if (mapped != 0 || !f.hMapping) {
            m_files.CloseMappings();
            return Stop(r, OpenCaseStatus::ChannelFileUnreadable, f.strPath, ChannelName(m_files, f.nChannel));
        }
    }
    return r;
}
