#include "print/qel_print_view_base.h"

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "print/diagnosis_section.h"
#include "print/event_overview_page.h"
#include "print/qel_breath_section.h"
#include "print/qel_page_items.h"
#include "print/qel_patient_section.h"
#include "print/spo2_position_table.h"
#include "print/whole_wave_page.h"
#include "results/report_header.h"

using namespace platform;

namespace {
constexpr int kOverviewPage = 3;
constexpr int kTitleLength = 253;
}  // namespace

CQelPrintViewBase::CQelPrintViewBase() = default;
CQelPrintViewBase::~CQelPrintViewBase() = default;

QString CQelPrintViewBase::LogoPath() { return GetAppDir() + QStringLiteral("/Logo.bmp"); }

void CQelPrintViewBase::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    CPrintView::OnBeginPrinting(dc, info);
    // The overview is a page of the report, so the clinician can print it.
    if (info) info->SetMaxPage(kOverviewPage);
    g_ReportHeader = LoadCaseReportHeader(g_patientInfo.m_nOrderID);
}

std::array<CRect, 6> CQelPrintViewBase::PageOneBoxes(const CRect& d, int LH) {
    const int L = d.left, T = d.top, R = d.right, B = d.bottom;
    const int H = B - T, h = H / 100;
    const int X1 = L + R / 13, X2 = X1 + (11 * (R - L)) / 13;
    const int Y1 = T + B / 40, Y2 = Y1 + (8 * B) / 100;
    const int Y3 = Y2 + h, Y4 = Y3 + 5 * LH;
    const int Y5 = Y4 + LH + h, Y6 = Y3 + (40 * H) / 100;
    const int Y7 = Y6 + h, Y8 = Y7 + (22 * H) / 100;
    const int Y9 = Y8 + h, Y10 = Y9 + (3 * H) / 100;
    const int Y11 = Y10 + h, Y12 = Y11 + (15 * H) / 100;
    return {CRect(X1, Y1, X2, Y2), CRect(X1, Y3, X2, Y4),  CRect(X1, Y5, X2, Y6),
            CRect(X1, Y7, X2, Y8), CRect(X1, Y9, X2, Y10), CRect(X1, Y11, X2, Y12)};
}

void CQelPrintViewBase::OnPrint(CDC* dc, CPrintInfo* info) {
    if (!dc || !info) return;
    dc->SetBkMode(TRANSPARENT);
    const CRect draw = info->m_rectDraw;
    if (info->m_nCurPage == 1 && m_fontArial70) {
        dc->SelectFont(*m_fontArial70);
        m_tm = dc->GetTextMetrics();
        const std::array<CRect, 6> boxes = PageOneBoxes(draw, m_tm.tmHeight + m_tm.tmExternalLeading);
        DrawTitleBlock(dc, boxes[0]);
        DrawPatientSection(dc, boxes[1]);
        DrawBreathSection(dc, boxes[2]);
        DrawSpO2PositionSection(dc, boxes[3]);
        DrawRateSection(dc, boxes[4]);
        DrawDiagnosisSection(dc, boxes[5]);
    } else if (info->m_nCurPage == 2 && g_pSettingsSet) {
        DrawWavePage(dc, draw, g_eventStore, *g_pSettingsSet, g_caseFiles);
    } else if (info->m_nCurPage == kOverviewPage) {
        DrawInRect(dc, draw);
    }
    const int R = draw.right, B = draw.bottom;
    DrawLogo(dc, CRect((8 * R) / 100, (97 * B) / 100, (11 * R) / 100, (99 * B) / 100));
    DrawPageNumber(dc, info);
    DrawCompanyLine(dc, info);
    CPrintView::OnPrint(dc, info);
}

int CQelPrintViewBase::DrawInRect(CDC* dc, CRect rect) {
    if (!g_pSettingsSet) return 0;
    DrawEventOverview(dc, rect, g_pSettingsSet->m_ChannelList.m_vecChannels, g_pSettingsSet->m_MarkSettings,
                      g_eventStore, g_caseFiles);
    return 1;
}

void CQelPrintViewBase::DrawEventOverview(CDC* dc, CRect rect, const std::vector<ChannelInfo>& channels,
                                          const MarkSettings& marks, const EventStore& store, const CCaseFiles& files) {
    static const LanguageTexts kNoTexts;
    const LanguageTexts& texts = g_pSettingsSet ? g_pSettingsSet->m_LanguageTexts : kNoTexts;
    DrawEventOverviewPage(dc, rect, channels, marks, store, files, texts, g_EventMarkCodes, OverviewChannels());
}

int CQelPrintViewBase::DrawWavePage(CDC* dc, CRect rect, const EventStore& store, const CSettingsSet& settings,
                                    const CCaseFiles& files) {
    return DrawWholeWavePage(dc, rect, store, settings, files, WavesInStyleColours());
}

void CQelPrintViewBase::DrawTitleBlock(CDC* dc, CRect box) {
    // The INI layer gives the stored "++" back as line breaks.
    m_szReportTitle = DefaultReportTitle().left(kTitleLength);
    if (m_fontVerdana90) {
        m_pOldFont = dc->SelectFont(*m_fontVerdana90);
        CRect whole = box;
        dc->DrawText(QString(m_szReportTitle).replace(QLatin1String("\r\n"), QLatin1String("\n")), &whole, DT_CENTER);
        dc->SelectFont(m_pOldFont);
    }
    const TEXTMETRIC tm = dc->GetTextMetrics();
    const int LH = tm.tmHeight + tm.tmExternalLeading;
    const QDateTime start = g_patientInfo.m_tRecordStart;
    const QString date = start.isValid() ? start.toString(QStringLiteral("yyyy.MM.dd")) : QString();
    dc->TextOut(box.left + (4 * (box.right - box.left)) / 5, box.bottom - LH,
                QelLabelled(LoadLangString(QStringLiteral("IDS_STATIC_STARTDATE"), QStringLiteral("Case Manage")), date));
}

void CQelPrintViewBase::DrawPatientSection(CDC* dc, CRect box) {
    DrawQelPatientSection(dc, box, g_strCaseFolder, g_eventStore, g_EventMarkCodes.ExceptionSeg, BmiWithDecimal(),
                          &m_patientInfo);
}

void CQelPrintViewBase::DrawBreathSection(CDC* dc, CRect box) {
    DrawQelBreathSection(dc, box, g_strCaseFolder, &m_breathResult);
}

void CQelPrintViewBase::DrawSpO2PositionSection(CDC* dc, CRect box) {
    DrawSpO2PositionTable(dc, box, g_strCaseFolder, m_fontArial55 ? &*m_fontArial55 : nullptr, &m_spo2Result);
}

void CQelPrintViewBase::DrawDiagnosisSection(CDC* dc, CRect box) { ::DrawDiagnosisSection(dc, box, g_ReportHeader); }

void CQelPrintViewBase::DrawPageNumber(CDC* dc, CPrintInfo* info) {
    if (!m_fontArial70) return;
    const int R = info->m_rectDraw.right, B = info->m_rectDraw.bottom;
    CRect box((90 * R) / 100, (97 * B) / 100, (95 * R) / 100, (99 * B) / 100);
    m_pOldFont = dc->SelectFont(*m_fontArial70);
    dc->DrawText(QString::asprintf("- %d -", info->m_nCurPage), &box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    dc->SelectFont(m_pOldFont);
}

void CQelPrintViewBase::DrawCompanyLine(CDC* dc, CPrintInfo* info) {
    if (!m_fontArial70) return;
    const int R = info->m_rectDraw.right, B = info->m_rectDraw.bottom;
    m_pOldFont = dc->SelectFont(*m_fontArial70);
    dc->TextOut((12 * R) / 100, (195 * B) / 200, LoadLangString(QStringLiteral("IDS_QEL_COMPANY"), QStringLiteral("Report")));
    dc->SelectFont(m_pOldFont);
}
