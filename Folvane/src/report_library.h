#pragma once

// The report library object CreateRptLibObject makes: one object for the ids
// 17, 18, 19 and 23. It holds the control name table and the slot buffer;
// its release empties the clipboard-object list before it goes.

#include "Folvane/src/ctrl_name_table.h"
#include "Folvane/src/slot_buffer.h"
#include "engine/i_report_library.h"
#include "engine/object_base.h"

namespace folvane {

class ReportLibrary final : public engine::ObjectBase<IReportLibrary, kIidReportLibrary, kIidReportLibrary18,
                                                      kIidReportLibrary19, kIidReportLibrary23> {
public:
    ReportLibrary() = default;
    ReportLibrary(const ReportLibrary&) = delete;
    ReportLibrary& operator=(const ReportLibrary&) = delete;

    void ObjectRelease() override;

    CtrlNameTable& NameTable() { return m_nameTable; }
    const SlotBuffer& Slots() const { return m_slots; }

private:
    CtrlNameTable m_nameTable;
    SlotBuffer m_slots;
};

}  // namespace folvane
