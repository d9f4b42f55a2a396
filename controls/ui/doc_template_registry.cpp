#include "controls/ui/doc_template_registry.h"

#include <map>

namespace {

std::map<int, CDocTemplateRegistry::FrameFactory>& Templates() {
    static std::map<int, CDocTemplateRegistry::FrameFactory> templates;
    return templates;
}

}  // namespace

void CDocTemplateRegistry::Register(int kind, FrameFactory factory) {
    if (factory) {
        Templates()[kind] = std::move(factory);
    } else {
        Templates().erase(kind);
    }
}

CMDIChildFrame* CDocTemplateRegistry::Create(int kind, CMDIFrameHost* host) {
    const auto it = Templates().find(kind);
    return it == Templates().end() ? nullptr : it->second(host);
}

bool CDocTemplateRegistry::Has(int kind) { return Templates().count(kind) != 0; }
