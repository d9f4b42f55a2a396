#pragma once

// RegisterCaseAnalyses (declared with the registry) is defined in
// register_analyses.cpp: the one place that lists the channel analyses.

#include "analysis/analysis_registry.h"
