#include "print/qel_print_view.h"

#include <QImage>

#include "app/app_globals.h"
#include "print/qel_rate_line.h"

using namespace platform;

void CQelPrintView::DrawPulseRateSection(CDC* dc, CRect box) {
    PaintQelItems(dc, LayoutQelRateLine(PulseRateLine(g_strCaseFolder, g_strProject, &m_pulseResult), box, true),
                  nullptr);
}

void CQelPrintView::DrawImageScaled(CDC* dc, const CRect& box, const QString& path) {
    if (!dc || box.IsRectEmpty()) return;
    const QImage image(path);
    if (image.isNull()) return;  // no logo: its place stays empty
    const QImage scaled = image.scaled(box.Width(), box.Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    dc->StretchBlt(box.left, box.top, box.Width(), box.Height(), scaled, 0, 0, scaled.width(), scaled.height());
}
