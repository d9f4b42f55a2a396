#pragma once

// What one print or preview job knows: its pages, the page being drawn and
// the drawing rectangle of the page in device units.

#include "platform/gdi/gdi_types.h"

struct CPrintInfo {
    bool m_bDirect = false;   // printed without the print dialog
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    int m_nCurPage = 1;
    platform::CRect m_rectDraw;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }

private:
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF;
};
