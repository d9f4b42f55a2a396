#include "print/tx46_print_view.h"

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "print/print_item_box.h"

using namespace platform;

Tx46PageLayout Tx46Layout(const CRect& page) {
    Tx46PageLayout l;
    const int W = page.right - page.left;
    const int H = page.bottom - page.top;
    l.D = l.G = H / 60;
    const int D = l.D, G = l.G;
    const int hx = page.left + W / 15;
    const int hy = page.top + H / 30;
    l.header = CRect(hx, hy, hx + 13 * W / 15, hy + 2 * H / 30);
    auto block = [&](int top, int bottom) { return CRect(page.left, page.top + top, page.right, page.top + bottom); };
    l.first = {block(4 * D, 8 * D + G),          block(9 * D + G, 12 * D + 2 * G),
               block(13 * D + 2 * G, 21 * D + 3 * G), block(22 * D + 3 * G, 30 * D + 4 * G),
               block(31 * D + 4 * G, 38 * D + 5 * G), block(39 * D + 5 * G, 51 * D + 6 * G)};
    l.second = {block(4 * D, 13 * D + G), block(14 * D + G, 18 * D + 2 * G), block(19 * D + 2 * G, 33 * D + 3 * G)};
    return l;
}

// The report record's parts start at their own defaults (report clock for the
// durations), the raw blocks at zeros.
CTX46PrintView::CTX46PrintView() = default;

CTX46PrintView::~CTX46PrintView() = default;

void CTX46PrintView::OnPrint(CDC* dc, CPrintInfo* info) {
    PrintPage(dc, info);
    CPrintView::OnPrint(dc, info);
}

void CTX46PrintView::ReadResultFiles() {
    ReadPatientInfo();
    ReadDuration();
    ReadBreathStats();
    ReadPosStats();
    ReadSpO2Result();
    ReadPulseStats();
    LoadReportHeaderOfCase();
    ++m_nResultReads;
    m_bResultsRead = 1;
}

void CTX46PrintView::PrintPage(CDC* dc, CPrintInfo* info) {
    if (!dc || !info) return;
    if (m_bResultsRead == 0) ReadResultFiles();
    dc->SetBkMode(TRANSPARENT);
    const CRect R = info->m_rectDraw;
    const Tx46PageLayout layout = Tx46Layout(R);
    m_nG = layout.G;
    m_nD = layout.D;
    // Lines drawn at the selected font (the posture line) read at the page font.
    LOGFONT oldFont = dc->GetCurrentFont();
    if (m_fontArial70) dc->SelectFont(*m_fontArial70);
    switch (info->m_nCurPage) {
    case 1:
        DrawPageHeader(dc, layout.header.left, layout.header.top, layout.header.right, layout.header.bottom);
        DrawFirstPageBlocks(dc, R);
        break;
    case 2:
        DrawPageHeader(dc, layout.header.left, layout.header.top, layout.header.right, layout.header.bottom);
        DrawSecondPageBlocks(dc, R);
        break;
    case 3:
        if (g_pSettingsSet)
            DrawEventOverviewPage(dc, R.left, R.top, R.right, R.bottom, g_pSettingsSet->m_ChannelList.m_vecChannels,
                                  g_eventStore, g_pSettingsSet->m_MarkSettings, *g_pSettingsSet, g_caseFiles);
        break;
    default:
        break;
    }
    DrawPageNumber(dc, info);
    DrawPageComment(dc, info);
    dc->SelectFont(oldFont);
}

void CTX46PrintView::DrawFirstPageBlocks(CDC* dc, CRect rect) {
    const Tx46PageLayout l = Tx46Layout(rect);
    DrawPatientBlock(dc, l.first[0]);
    DrawRecordTimesBlock(dc, l.first[1]);
    DrawSummaryBlock(dc, l.first[2]);
    DrawBreathPositionBlock(dc, l.first[3]);
    DrawEventStatisticsBlock(dc, l.first[4]);
    DrawSpO2StatisticsBlock(dc, l.first[5]);
}

void CTX46PrintView::DrawSecondPageBlocks(CDC* dc, CRect rect) {
    const Tx46PageLayout l = Tx46Layout(rect);
    DrawPostureStatisticsBlock(dc, l.second[0]);
    DrawHeartRateBlock(dc, l.second[1]);
    const CRect& s = l.second[2];
    DrawSignatureBlock(dc, s.left, s.top, s.right, s.bottom, QStringLiteral("Arial"), 120);
}

void CTX46PrintView::DrawCaptionBox(CDC* dc, const CRect& block, const QString& caption) {
    const int Wb = block.right - block.left;
    const int x1 = block.left + Wb / 15;
    const CRect strip(x1, block.top, x1 + 13 * Wb / 15, block.top + m_nG);
    const CPrintItemBox box(caption, m_rcCaptionReference, m_rcCaptionInner, PS_SOLID, 2, m_crCaptionInnerPen, 20, 20,
                            m_strCaptionFace, m_nCaptionHeight, 0, 0, 1, 0, m_crCaptionText, m_rcCaptionBand,
                            PS_NULL, 1, m_crCaptionBandPen, m_crCaptionFill);
    box.Paint(dc, strip, true);
}
