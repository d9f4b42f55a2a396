#pragma once

// A buffer of held objects the library object carries. Nothing in the library
// stores an object in it, so it stays empty for the library's whole life.

namespace folvane {

class ReportControl;

class SlotBuffer {
public:
    SlotBuffer() = default;
    SlotBuffer(const SlotBuffer&) = delete;
    SlotBuffer& operator=(const SlotBuffer&) = delete;
    virtual ~SlotBuffer();

    ReportControl* GetCurrent() const { return m_pCurrent; }
    int HasCurrent() const { return m_pCurrent != nullptr ? 1 : 0; }

private:
    ReportControl* m_pFirst[10] = {};
    ReportControl* m_pSecond[10] = {};
    int m_nCount = 0;
    int m_nPosition = -1;
    ReportControl* m_pCurrent = nullptr;
};

}  // namespace folvane
