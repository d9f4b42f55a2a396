#pragma once

// A case folder opened for the waveform review without a window (the command
// line and the benchmark): the model's settings set (the case's copy of the
// configuration when it has one), the recording's start and length from its
// EDF+ header, the events of res/all.evt and a mapping of every channel file
// of flt/ that exists. Fills the process-wide objects the case window reads.

#include <QString>
#include <QStringList>

struct ReviewCase {
    QString folder;  // with a trailing '/'
    QString model;
    QString recording;
    int seconds = 0;
    QStringList notes;  // what could not be read, for the user
};

// model: empty to take it from the recording's channels as opening a case does.
// False with a reason when the folder has no readable recording.
bool OpenReviewCase(const QString& folder, const QString& model, ReviewCase* out, QString* error);
// Releases the mappings, the events and the settings set.
void CloseReviewCase();
