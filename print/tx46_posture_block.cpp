// The posture statistics block: position changes and their rate, and the
// share of the night in five body positions.

#include "print/print_section.h"
#include "print/tx46_print_view.h"

using namespace platform;

void CTX46PrintView::DrawPostureStatisticsBlock(CDC* dc, CRect block) {
    if (!dc) return;
    const int L = block.left, T = block.top, B = block.bottom;
    const int Wb = block.right - block.left;
    const int D = m_nD, G = m_nG;
    DrawCaptionBox(dc, block, ReportText("Posture Statistics", "SELRPT"));
    const QString line = ReportText("IDS_POSCHANGE", "Report") + QStringLiteral("(") +
                         ReportText("IDS_STRING61719", "Report") + QStringLiteral(")") +
                         QString::asprintf("  %d(%.1f)", m_PosStats.positionChanges, m_PosStats.changesPerHour);
    dc->TextOut(L + Wb / 10, T + G, line);
    // Chart order: position codes 2, 1, 4, 3 and 6 (records 3, 1, 2, 4, 5).
    const int records[5] = {2, 0, 1, 3, 4};
    double fractions[5];
    for (int i = 0; i < 5; ++i) fractions[i] = m_PosStats.rec[static_cast<size_t>(records[i])].share * 0.01;
    const int left = L + Wb / 10;
    m_PostureChart.Draw(dc, left, T + G + D, left + 8 * Wb / 10, B - G, fractions, 5);
}
