#include "Folvane/src/ctrl_name_table.h"

namespace folvane {

CtrlNameTable::~CtrlNameTable() = default;

int CtrlNameTable::Find(CtrlNameEntry& query) const {
    for (const CtrlNameEntry& e : m_entries) {
        const bool match = query.Kind == 0   ? e.Group == query.Group && e.ID == query.ID
                           : query.Kind == 1 ? e.Name == query.Name
                                             : false;
        if (match) {
            query = e;
            return 0;
        }
    }
    return 9;
}

}  // namespace folvane
