#include "results/report_case_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <map>
#include <algorithm>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_files.h"
#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/edf_file.h"
#include "platform/fs/file_search.h"
#include "review/open_case_context.h"

namespace {

QDateTime EdfStart(const EDF_HEAD& edf) {
    const int yy = edf.GetStartYear().trimmed().toInt();
    const QDate date(yy < 85 ? 2000 + yy : 1900 + yy, edf.GetStartMonth().trimmed().toInt(), edf.GetStartDay().trimmed().toInt());
    const QTime time(edf.GetStartHour().trimmed().toInt(), edf.GetStartMinute().trimmed().toInt(),
                     edf.GetStartSecond().trimmed().toInt());
    return QDateTime(date, time);
}

// Maps the channels whose files can be mapped; the others are dropped from
// the case files, so they read as unmapped, and their files are listed in
// *missing. The mapping walk stops at its first failure, so a file that
// exists yet cannot be mapped is dropped and the walk made again.
bool MapPresentChannels(std::vector<CaseChannel> channels, const std::map<int, qint64>& expectedBytes,
                        QStringList* missing, QStringList* shortFiles) {
    missing->clear();
    for (;;) {
        std::vector<CaseChannel> present;
        for (size_t i = 0; i < channels.size(); ++i) {
            const QString& path = g_caseFiles.GetFileList()[i].strPath;
            const QFileInfo info(path);
            const auto expected = expectedBytes.find(channels[i].ID);
            // Shorter than the recording, its figures would count the night
            // as shorter: left out and named, as a missing file is.
            const bool whole = expected == expectedBytes.end() || info.size() >= expected->second;
            if (info.isFile() && whole) {
                present.push_back(channels[i]);
            } else {
                missing->append(path);
                if (info.isFile() && shortFiles && !shortFiles->contains(path)) shortFiles->append(path);
            }
        }
        channels = present;
        g_caseFiles.SetChannels(channels);
        if (channels.empty() || g_caseFiles.BuildFilterFileList() == 0) return false;
        if (g_caseFiles.OpenMappings(0, 0) != 0) return false;
        const std::vector<CaseChannelFile>& files = g_caseFiles.GetFileList();
        const auto unmapped = std::find_if(files.begin(), files.end(), [](const CaseChannelFile& f) { return !f.hMapping; });
        if (unmapped == files.end()) return true;
        missing->append(unmapped->strPath);
        channels.erase(channels.begin() + (unmapped - files.begin()));
        g_caseFiles.CloseMappings();
        g_caseFiles.SetChannels(channels);
        if (channels.empty() || g_caseFiles.BuildFilterFileList() == 0) return false;
    }
}

}  // namespace

bool ReportCaseSession::Open(const QString& caseFolder, const QString& modelWord, bool allowMissingChannels) {
    Close();
    missingChannelFiles.clear();
    const QString folder = QDir(caseFolder).absolutePath();
    if (!QDir(folder).exists()) {
        error = QStringLiteral("no such folder: %1").arg(caseFolder);
        return false;
    }
    const QStringList recordings = platform::FindMatching(folder + QStringLiteral("/*.dt"));
    if (recordings.isEmpty()) {
        error = QStringLiteral("the case folder holds no recording (*.dt): %1").arg(folder);
        return false;
    }
    CEdfFile edf;
    if (!edf.Open(recordings.first())) {
        error = QStringLiteral("the recording cannot be read: %1").arg(recordings.first());
        return false;
    }
    const EDF_HEAD& head = edf.Header();
    const int signalCount = head.GetSignalCountText().trimmed().toInt();
    bool durationOk = false;
    const int duration = head.GetRecordDuration().trimmed().toInt(&durationOk);
    if (!durationOk || duration <= 0 || signalCount <= 0) {
        error = QStringLiteral("the recording's header gives no sampling rate: %1").arg(recordings.first());
        return false;
    }
    // As opening the case in its window sets it, unless one is given: the
    // model its row keeps, when the folder is that row's case folder.
    QString imported;
    bool idOk = false;
    const int id = QFileInfo(folder).fileName().toInt(&idOk);
    if (modelWord.isEmpty() && idOk && id > 0 &&
        QFileInfo(folder).canonicalFilePath() ==
            QFileInfo(GetCaseRoot() + QLatin1Char('/') + QString::number(id)).canonicalFilePath()) {
        CDbConnection connection;
        CCaseRecord row;
        if (connection.Open(CaseDatabaseConnectionText(GetAppDir())) &&
            CCaseLibrary(connection, GetCaseRoot()).LoadCaseRecord(id, &row))
            imported = row.m_strModelWord;
    }
    model = modelWord.isEmpty() ? OpenCaseContext::CaseModelWordOf(imported, head, QString()) : modelWord;
    g_strProject = model;
    g_strCaseFolder = folder + '/';

    QString config = folder + QStringLiteral("/sysconfig.xml");
    if (!QFile::exists(config)) config = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    LoadLanguageChoice(config);
    CSettingsSet* settings = SetupSettingsSet(config);
    LoadEventMarkCodes();

    // The channels of the recording, in its order. A channel the model's list
    // names keeps the list's ID, the one display styles and event types name
    // it by (as in the case window); the others are numbered after every
    // listed ID, so none takes the ID of a listed channel the night lacks.
    std::vector<CaseChannel> channels;
    std::vector<ChannelInfo> infos;
    std::vector<int> used;
    int highestListed = 0;
    for (const ChannelInfo& listed : settings->m_ChannelList.m_vecChannels)
        highestListed = std::max(highestListed, listed.ID);
    for (int i = 0; i < signalCount; ++i) {
        ChannelInfo info;
        info.ID = 0;
        settings->GetChannelInfoByName(info, head.GetSignalLabel(i).trimmed());
        if (info.ID > 0 && !ContainsId(used, info.ID)) used.push_back(info.ID);
        else info.ID = 0;
        infos.push_back(info);
    }
    int next = std::max(highestListed, used.empty() ? 0 : *std::max_element(used.begin(), used.end())) + 1;
    for (int i = 0; i < signalCount; ++i) {
        ChannelInfo& info = infos[static_cast<size_t>(i)];
        CaseChannel c;
        c.ID = info.ID > 0 ? info.ID : next++;
        c.Name = head.GetSignalLabel(i).trimmed();
        c.Samples = head.GetSamplesPerRecord(i).trimmed().toInt() / duration;
        channels.push_back(c);
        info.ID = c.ID;
        info.Name = c.Name;
        info.Samples = c.Samples;
    }
    settings->m_ChannelList.m_vecChannels = infos;

    // The case record: the case database of the program folder, else the header.
    ResetPatientInfo();
    bool fromDatabase = false;
    if (idOk && id > 0) {
        CDbConnection connection;
        if (connection.Open(CaseDatabaseConnectionText(GetAppDir())))
            fromDatabase = CCaseLibrary(connection, GetCaseRoot()).LoadCaseRecord(id, &g_patientInfo) != 0;
        // The row does not carry its own number: the header and title are kept by it.
        if (fromDatabase) g_patientInfo.m_nOrderID = id;
    }
    const qint64 seconds = static_cast<qint64>(head.GetRecordCount().trimmed().toLongLong()) * duration;
    if (!fromDatabase) {
        g_patientInfo.m_nOrderID = idOk ? id : 0;
        g_patientInfo.m_tRecordStart = EdfStart(head);
        g_patientInfo.m_tRecordEnd = g_patientInfo.m_tRecordStart.addSecs(seconds);
    }
    g_caseFiles.Reset();
    g_caseFiles.SetRecordStartTime(g_patientInfo.m_tRecordStart);
    g_caseFiles.SetRecordLength(static_cast<int32_t>(std::clamp<qint64>(seconds, 0, 0x7FFFFFFF)));
    g_caseFiles.SetChannels(channels);
    g_caseFiles.SetFolder(folder + QStringLiteral("/flt"));
    g_caseFiles.BuildFilterFileList();
    // What each channel file holds when whole: two bytes a sample of every record.
    std::map<int, qint64> expectedBytes;
    const qint64 records = std::max<qint64>(0, head.GetRecordCount().trimmed().toLongLong());
    for (int i = 0; i < signalCount && i < static_cast<int>(channels.size()); ++i)
        expectedBytes[channels[static_cast<size_t>(i)].ID] =
            std::max<qint64>(0, head.GetSamplesPerRecord(i).trimmed().toLongLong()) * records * 2;
    shortChannelFiles.clear();
    if (!allowMissingChannels) {
        for (size_t i = 0; i < channels.size() && i < g_caseFiles.GetFileList().size(); ++i) {
            const QFileInfo info(g_caseFiles.GetFileList()[i].strPath);
            const auto expected = expectedBytes.find(channels[i].ID);
            if (info.isFile() && expected != expectedBytes.end() && info.size() < expected->second) {
                error = QStringLiteral("the channel file %1 is shorter than the recording (%2 of %3 bytes); process the "
                                       "case again")
                            .arg(info.filePath())
                            .arg(info.size())
                            .arg(expected->second);
                return false;
            }
        }
    }
    if (allowMissingChannels) {
        if (!MapPresentChannels(channels, expectedBytes, &missingChannelFiles, &shortChannelFiles)) {
            error = QStringLiteral("none of the case's channel files can be mapped (process the case first): %1/flt")
                        .arg(folder);
            return false;
        }
    } else if (!g_caseFiles.AllFilesExist() || g_caseFiles.OpenMappings(0, 0) != 0) {
        error = QStringLiteral("the case's channel files are missing or cannot be mapped (process the case first): %1/flt")
                    .arg(folder);
        return false;
    }
    g_eventStore.SetMarkSettings(&settings->m_MarkSettings);
    g_eventStore.SetCaseFiles(&g_caseFiles);
    const QString events = folder + QStringLiteral("/res/all.evt");
    g_eventStore.SetFilePath(events);
    if (!QFileInfo::exists(events) || g_eventStore.Load() != 1) {
        error = QStringLiteral("the case's events cannot be read (process the case first): %1").arg(events);
        return false;
    }
    return true;
}

void ReportCaseSession::Close() {
    g_caseFiles.CloseMappings();
    if (g_pSettingsSet) {
        g_eventStore.SetMarkSettings(nullptr);
        DeleteSettingsSet();
    }
}
