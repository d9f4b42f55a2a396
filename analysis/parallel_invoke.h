#pragma once

// Runs the registered analyses side by side: each on its own thread, started
// at once and waiting only for the analyses it depends on (the part of its
// work that needs none of them, Prepare, runs meanwhile), each into its own
// event store that starts with the events of the analyses it depends on.
// Their events join the case's store at the end in the order of the waves
// (dependency depth, then registration order), so the store is never shared
// between threads and its content is the same as after RunCaseAnalyses.

#include <vector>

#include "analysis/analysis_registry.h"

bool RunCaseAnalysesParallel(const AnalysisRegistry& registry, const AnalysisContext& context,
                             std::vector<AnalysisOutcome>* outcomes = nullptr);
