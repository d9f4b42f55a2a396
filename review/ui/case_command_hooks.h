#pragma once

// Commands of the case window that pieces above the review layer carry out
// (the report view command): start-up installs them, the case frame runs them.

#include <functional>

using CaseCommandHandler = std::function<void()>;

// Installs (or, with an empty handler, removes) the handler of a command id.
void SetCaseCommandHandler(int id, CaseCommandHandler handler);
// Runs the installed handler; false when there is none.
bool RunCaseCommandHandler(int id);
