#pragma once

// Opening a case folder, headless: the road the case window and the command
// line both take. In order: recording time, the recording (its signal count
// gives the model word), the case's own configuration (a copy of the global
// one when it has none), the recording's channel list, the events (read, or
// made by processing the case), the channel files mapped, the event types
// brought in line with the mark list. The context fronts the open case's
// event store, undo history and channel files; the settings set is the
// process-wide one.

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

#include "cases/case_files.h"

struct EDF_HEAD;
class EditHistory;
class EventStore;

enum class OpenCaseStatus {
    Opened,
    InvalidRecordTime,      // the recording begin is not a valid date-time
    NoRecording,            // no "*.dt" in the folder (file: the pattern)
    RecordingUnreadable,    // file: the recording
    NoConfiguration,        // no settings could be loaded (file: the case's configuration)
    BadRecordDuration,      // the data-record duration gives no sample rate (file: the recording)
    ProcessingStopped,      // the processing was cancelled: nothing opens
    NoModelForChannels,     // no model's channel list fits the recording (file: the recording; channel: its labels)
    ChannelsNotRecorded,    // the model lists channels the recording lacks (file: the recording; channel: those names)
    NoChannels,             // the configuration lists no channels (file: the configuration)
    ChannelFileMissing,     // channel, file
    ChannelFileUnreadable,  // channel, file
};

// Which configuration the case was opened on.
enum class CaseConfigSource { Case, Global, None };

struct OpenCaseResult {
    OpenCaseStatus status = OpenCaseStatus::Opened;
    QString file;     // what the stop is about
    QString channel;  // the channel whose file it is
    int signalCount = 0;  // signals of the recording, once it was read
    CaseConfigSource config = CaseConfigSource::None;
    QString configFile;     // the configuration loaded
    QString eventFile;      // res/all.evt of the case
    bool eventsUnreadable = false;  // the event file exists but could not be read: no events
    bool processed = false;         // the case was processed on this opening
    int processResult = -1;         // its kCaseProcess* result when processed

    bool Opened() const { return status == OpenCaseStatus::Opened; }
    bool ProcessingFailed() const;
};

struct OpenCaseRequest {
    QString caseFolder;  // ends with '/'
    QDateTime recordStart;
    QDateTime recordEnd;
    // The model the case was imported as (its row); empty: the recording's
    // channels give it.
    QString importedModel;
    bool alwaysProcess = false;  // process even when the case has its events
    // No case record: begin and length come from the recording's header.
    bool timesFromRecording = false;
};

struct OpenCaseHooks {
    // Processes the case folder; a kCaseProcess* result. Required.
    std::function<int(const QString& caseFolder)> process;
    // The case's own configuration could not be made: it opens on the global
    // one. Told at that point, before any processing.
    std::function<void(const QString& caseConfig)> onGlobalConfiguration;
};

class OpenCaseContext {
public:
    // Over the process-wide event store, undo history and case files.
    OpenCaseContext();
    OpenCaseContext(EventStore& store, EditHistory& history, CCaseFiles& files);
    OpenCaseContext(const OpenCaseContext&) = delete;
    OpenCaseContext& operator=(const OpenCaseContext&) = delete;

    // A stop after the recording time check leaves no channel files mapped.
    OpenCaseResult Open(const OpenCaseRequest& request, const OpenCaseHooks& hooks);

    EventStore& Events() const { return m_store; }
    EditHistory& History() const { return m_history; }
    CCaseFiles& Files() const { return m_files; }
    // The recording's channels as the last opening found them.
    const QList<CaseChannel>& Channels() const { return m_channels; }

    // Each mapping of a case's channel files gets a new number, so that a
    // case window closing late releases only the files it showed.
    int FilesGeneration() const { return m_nFilesGeneration; }
    void CloseFiles(int generation);

    // Back to the state after construction (tests).
    void Reset();

    // The per-case configuration: an existing (and, when required, non-empty)
    // file is loaded; otherwise the global one is copied onto it first. When the
    // copy fails the global file is loaded. With the case's own file the
    // language texts follow the language the windows show.
    static CaseConfigSource LoadCaseConfiguration(const QString& caseConfig, bool mustBeNonEmpty);
    // The model word a case's recording gives (its signal labels against the
    // program folder's configuration); current when they tell none. The one
    // rule of the case window and of the command line.
    static QString CaseModelWordOf(const EDF_HEAD& head, const QString& current);
    // The model a case opens as: the one it was imported as when that is a
    // known model word, else the one its recording gives.
    static QString CaseModelWordOf(const QString& importedModel, const EDF_HEAD& head, const QString& current);
    // Whole seconds from begin to end, rounded as the recording length always was.
    static long long RecordingSeconds(const QDateTime& begin, const QDateTime& end);

private:
    OpenCaseResult OpenSteps(const OpenCaseRequest& request, const OpenCaseHooks& hooks);
    OpenCaseResult OpenChannelFiles(const QString& fltFolder);

    EventStore& m_store;
    EditHistory& m_history;
    CCaseFiles& m_files;
    QList<CaseChannel> m_channels;
    int m_nFilesGeneration = 0;
};

// The open case of the process.
extern OpenCaseContext g_openCaseContext;
