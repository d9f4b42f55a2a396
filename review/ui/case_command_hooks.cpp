#include "review/ui/case_command_hooks.h"

#include <map>

namespace {

std::map<int, CaseCommandHandler>& Handlers() {
    static std::map<int, CaseCommandHandler> handlers;
    return handlers;
}

}  // namespace

void SetCaseCommandHandler(int id, CaseCommandHandler handler) {
    if (handler)
        Handlers()[id] = std::move(handler);
    else
        Handlers().erase(id);
}

bool RunCaseCommandHandler(int id) {
    const auto it = Handlers().find(id);
    if (it == Handlers().end()) return false;
    // A copy: the handler may replace itself while it runs.
    const CaseCommandHandler handler = it->second;
    handler();
    return true;
}
