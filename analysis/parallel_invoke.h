#pragma once

// Runs the registered analyses in waves: every analysis whose dependencies
// have finished runs at once with the others of its wave, each on its own
// thread and into its own event store; after the wave their events join the
// case's store in registration order, so the store is never shared between
// threads and its content is the same as after RunCaseAnalyses.

#include <vector>

#include "analysis/analysis_registry.h"

bool RunCaseAnalysesParallel(const AnalysisRegistry& registry, const AnalysisContext& context,
                             std::vector<AnalysisOutcome>* outcomes = nullptr);
