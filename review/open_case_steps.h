#pragma once

// The open-case road's steps on the shared objects (settings set, case files,
// event store, undo history), for the shell and the case window.

#include <QList>
#include <QPair>
#include <QString>

class QDateTime;
struct CaseChannel;

// Screen-time index of the settings set's display styles.
void SetScreenTimeIndex(int index);
// The case files and the event store take the recording's start and length.
void SetCaseRecordingTime(const QDateTime& start, long long seconds);
// Loads the settings set from a configuration file; with reloadTexts the
// language texts follow the language the windows show.
bool LoadSettingsFrom(const QString& configPath, bool reloadTexts);
// Puts the recording's channels into the case configuration and rereads them.
bool UpdateCaseChannels(const QString& caseConfigPath, const QList<CaseChannel>& channels);
// Only remembers the recording's channels for the case window.
void KeepCaseChannels(const QList<CaseChannel>& channels);
// Event store and undo history.
void SetEventFile(const QString& path);
bool LoadEvents();
void ClearEvents(int mode);
void ClearUndoHistory();
void SyncEventTypes();
// The case files of the flt folder: the list, all present, mapped.
bool OpenCaseChannelFiles(const QString& fltFolder);

// The channels of the open case's recording, as the open-case road found them.
QList<CaseChannel> OpenCaseChannels();
// Event types of the store with their event counts (name, count).
QList<QPair<QString, int>> EventTypeCounts();
// Undo and redo of event edits; false when there was nothing to do.
bool UndoEventEdit();
bool RedoEventEdit();
// Each opening of a case's channel files gets a new number, so that a case
// window closing late releases only the files it showed.
int CaseChannelFilesGeneration();
// Releases the open case's channel files when they are still those of the
// given opening.
void CloseCaseChannelFiles(int generation);
