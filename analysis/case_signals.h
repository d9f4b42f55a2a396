#pragma once

// The signals of a case recording and the channel files the split makes of
// them, read from the recording's header once per processing.

#include <QString>
#include <vector>

struct EDF_HEAD;

// One signal of the case recording and its channel file.
struct CaseSignal {
    QString label;
    QString path;       // flt folder + "/" + file name of the label + ".flt"
    double rate = 0;    // samples per second
};

// The signals of a recording's header, in file order; a label that repeats an
// earlier one is left out, as the split leaves it out.
std::vector<CaseSignal> CaseSignalsOf(const EDF_HEAD& header, const QString& fltFolder);
