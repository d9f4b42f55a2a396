#pragma once

// What the shell and the case window ask of the open case (its event store,
// undo history and channel files, fronted by g_openCaseContext).

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

struct CaseChannel;

// Event store and undo history.
void ClearEvents(int mode);
void ClearUndoHistory();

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
