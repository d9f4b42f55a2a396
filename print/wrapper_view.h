#pragma once

// The framework side of a print view: the job operations in the order a
// print or preview calls them, and the print window kept during preview.

#include "platform/gdi/dc.h"
#include "print/print_info.h"

class CWrapperView {
public:
    CWrapperView();
    virtual ~CWrapperView();

    virtual bool OnPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(platform::CDC* dc, CPrintInfo* info);
    virtual void OnPrint(platform::CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(platform::CDC* dc, CPrintInfo* info);
    virtual void OnDraw(platform::CDC* dc);

    void SetPrintFrame(void* frame) { m_pPrintFrame = frame; }
    void* GetPrintFrame() const { return m_pPrintFrame; }

private:
    void* m_pPrintFrame = nullptr;
};
