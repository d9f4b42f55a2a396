#include "Folvane/src/slot_buffer.h"

#include "Folvane/src/report_control.h"

namespace folvane {

SlotBuffer::~SlotBuffer() {
    for (ReportControl*& p : m_pFirst) {
        delete p;
        p = nullptr;
    }
    for (ReportControl*& p : m_pSecond) {
        delete p;
        p = nullptr;
    }
    (void)m_nCount;
    (void)m_nPosition;
}

}  // namespace folvane
