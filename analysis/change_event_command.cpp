#include "analysis/change_event_command.h"

bool ChangeEventCommand::MergeWith(const EditCommand& next) {
    const auto* change = dynamic_cast<const ChangeEventCommand*>(&next);
    if (change == nullptr || change->m_before != m_after) return false;
    m_after = change->m_after;
    return true;
}
