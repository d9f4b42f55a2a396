#include "print/print_job.h"

#include <QPainter>

int RunPrintJob(CWrapperView* view, QPagedPaintDevice* device, bool preview) {
    if (!view || !device) return 0;
    CPrintInfo info;
    info.m_bPreview = preview;
    if (!view->OnPreparePrinting(&info)) return 0;
    QPainter painter;
    if (!painter.begin(device)) return 0;
    platform::CDC dc(&painter);
    view->OnBeginPrinting(&dc, &info);
    int drawn = 0;
    const int last = info.GetMaxPage();
    for (int page = info.GetMinPage(); page <= last && info.m_bContinuePrinting; ++page) {
        if (page > info.GetMinPage()) device->newPage();
        info.m_nCurPage = page;
        info.m_rectDraw = platform::CRect(0, 0, device->width(), device->height());
        view->OnPrint(&dc, &info);
        ++drawn;
    }
    view->OnEndPrinting(&dc, &info);
    painter.end();
    return drawn;
}
