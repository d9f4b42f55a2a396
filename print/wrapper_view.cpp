#include "print/wrapper_view.h"

CWrapperView::CWrapperView() = default;
CWrapperView::~CWrapperView() = default;

bool CWrapperView::OnPreparePrinting(CPrintInfo* info) { return info != nullptr; }
void CWrapperView::OnBeginPrinting(platform::CDC*, CPrintInfo*) {}
void CWrapperView::OnPrint(platform::CDC* dc, CPrintInfo*) { OnDraw(dc); }
void CWrapperView::OnEndPrinting(platform::CDC*, CPrintInfo*) {}
void CWrapperView::OnDraw(platform::CDC*) {}
