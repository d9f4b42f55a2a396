#pragma once

// The scratch folder of a channel analysis: its case folder, so the working
// arrays as long as the night are mapped from nameless files there.

#include <QFile>

#include "analysis/analysis_registry.h"
#include "analysis/signal_scratch.h"

inline vsig::ScratchFolder ScratchOf(const AnalysisContext& context) {
    return vsig::ScratchFolder(context.caseFolder.isEmpty() ? std::string()
                                                            : QFile::encodeName(context.caseFolder).toStdString());
}
