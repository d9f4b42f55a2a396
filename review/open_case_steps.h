#pragma once

// What the shell and the case window ask of the open case (its event store,
// undo history and channel files, fronted by g_openCaseContext).

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

struct CaseChannel;

#include <vector>

#include "analysis/event_record.h"

// Event store and undo history.
void ClearEvents(int mode);
void ClearUndoHistory();

// Analysing a case again while keeping the user's events keeps the user's
// deletions too. Before: the events the analyses made last time (their own
// files in the case's res folder) that the store no longer holds, moved or
// not (no analysis event of the type overlaps them). After: the analysis events of the
// new pass that are the same events (same type, overlapping by at least half
// the shorter) are dropped and the store saved; the number dropped.
std::vector<EventRecord> DeletedAnalysisEvents(const QString& resFolder);
int DropDeletedAnalysisEvents(const std::vector<EventRecord>& deleted);

// The channels of the open case's recording, as the open-case road found them.
QList<CaseChannel> OpenCaseChannels();
// Event types of the store with their event counts (name, count).
QList<QPair<QString, int>> EventTypeCounts();
// Undo and redo of event edits; false when nothing was done. A step that no
// longer fits the events is dropped and the handler below is called.
bool UndoEventEdit();
bool RedoEventEdit();
// Installed by the shell: tells the user that an undo or redo was refused.
void SetEditRefusedHandler(std::function<void()> handler);
// Each opening of a case's channel files gets a new number, so that a case
// window closing late releases only the files it showed.
int CaseChannelFilesGeneration();
// Releases the open case's channel files when they are still those of the
// given opening.
void CloseCaseChannelFiles(int generation);
