#include "review/review_case.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/channel_settings.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_files.h"
#include "cases/edf_file.h"
#include "platform/fs/file_search.h"

namespace {

QDateTime RecordingStart(const EDF_HEAD& h) {
    const int yy = h.GetStartYear().trimmed().toInt();
    // EDF's two-digit years: 85..99 are 1985..1999.
    const int year = yy >= 85 ? 1900 + yy : 2000 + yy;
    const QDate date(year, h.GetStartMonth().trimmed().toInt(), h.GetStartDay().trimmed().toInt());
    const QTime time(h.GetStartHour().trimmed().toInt(), h.GetStartMinute().trimmed().toInt(),
                     h.GetStartSecond().trimmed().toInt());
    return QDateTime(date, time);
}

}  // namespace

bool OpenReviewCase(const QString& folderIn, const QString& modelIn, ReviewCase* out, QString* error) {
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        return false;
    };
    ReviewCase c;
    c.folder = QDir(folderIn).absolutePath() + QLatin1Char('/');
    const QStringList recordings = platform::FindMatching(c.folder + QStringLiteral("*.dt"));
    if (recordings.isEmpty()) return fail(QStringLiteral("no recording (*.dt) in ") + c.folder);
    c.recording = recordings.first();
    CEdfFile edf;
    if (!edf.Open(c.recording)) return fail(QStringLiteral("the recording cannot be read: ") + c.recording);
    const EDF_HEAD& head = edf.Header();
    const QDateTime start = RecordingStart(head);
    if (!start.isValid()) return fail(QStringLiteral("the recording's start time is invalid: ") + c.recording);
    const int64_t seconds = head.RecordCount() * head.RecordDuration();
    if (seconds <= 0) return fail(QStringLiteral("the recording holds no data: ") + c.recording);
    c.seconds = static_cast<int>(seconds);

    QString config = c.folder + QStringLiteral("sysconfig.xml");
    if (!QFileInfo(config).isFile()) config = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    const QString flt = c.folder + QStringLiteral("flt/");
    c.model = modelIn;
    if (c.model.isEmpty()) {
        QStringList labels;
        for (int i = 0; i < head.SignalCount(); ++i) labels << head.GetSignalLabel(i).trimmed();
        c.model = CaseModelWord(labels, GetAppDir() + QStringLiteral("/config/sysconfig.xml"), QString());
    }
    g_strProject = c.model;
    g_strCaseFolder = c.folder;
    LoadLanguageChoice(config);
    CSettingsSet* settings = SetupSettingsSet(config);
    LoadEventMarkCodes();

    g_caseFiles.Reset();
    g_caseFiles.SetRecordStartTime(start);
    g_caseFiles.SetRecordLength(static_cast<int32_t>(seconds));
    // Only the files that exist are mapped: one missing channel must not
    // hide the others.
    std::vector<CaseChannel> present;
    for (const ChannelInfo& info : settings->m_ChannelList.m_vecChannels) {
        if (QFileInfo(flt + ChannelFileBaseName(info.Name) + QStringLiteral(".flt")).isFile()) {
            present.push_back(CaseChannel{info.ID, info.Name, info.Samples});
        } else {
            c.notes.append(QStringLiteral("no channel file for %1").arg(info.Name));
        }
    }
    g_caseFiles.SetChannels(present);
    g_caseFiles.SetFolder(c.folder + QStringLiteral("flt"));
    if (!present.empty()) {
        g_caseFiles.BuildFilterFileList();
        g_caseFiles.OpenMappings(0, 0);
    }

    g_eventStore.SetMarkSettings(&settings->m_MarkSettings);
    g_eventStore.SetCaseFiles(&g_caseFiles);
    const QString events = c.folder + QStringLiteral("res/all.evt");
    g_eventStore.SetFilePath(events);
    if (QFileInfo(events).isFile()) {
        if (!g_eventStore.Load()) c.notes.append(QStringLiteral("the event file cannot be read: ") + events);
    } else {
        g_eventStore.Clear(0);
        c.notes.append(QStringLiteral("no events: the case has not been processed (") + events + QLatin1Char(')'));
    }
    g_eventStore.SyncTypes(settings->m_MarkSettings);
    if (out) *out = c;
    return true;
}

void CloseReviewCase() {
    g_caseFiles.Reset();
    g_eventStore.Clear(0);
    g_eventStore.SetFilePath(QString());
    g_eventStore.SetMarkSettings(nullptr);
    DeleteSettingsSet();
}
