// The blocks that put a caption box over one of the view's section objects:
// patient (with the case picture), recording times, breath and position,
// heart rate.

#include <QDir>

#include "app/app_globals.h"
#include "print/print_section.h"
#include "print/tx46_print_view.h"

using namespace platform;

namespace {

// The case picture: the first "pic.*" of the case folder by name.
QString CasePicture() {
    if (g_strCaseFolder.isEmpty()) return QString();
    const QDir folder(g_strCaseFolder);
    const QStringList found = folder.entryList({QStringLiteral("pic.*")}, QDir::Files, QDir::Name);
    return found.isEmpty() ? QString() : folder.filePath(found.first());
}

}  // namespace

CRect CTX46PrintView::PictureRect(const CRect& block, int G) {
    const int Wb = block.right - block.left;
    const double a = 2.7 * (Wb / 30);
    const int x1 = static_cast<int>((block.right - Wb / 10) - a);
    const int x2 = static_cast<int>(x1 + a);
    // Under the caption down to the block's foot.
    return CRect(x1, block.top + G, x2, block.bottom);
}

void CTX46PrintView::DrawPatientBlock(CDC* dc, CRect block) {
    if (!dc) return;
    const int Wb = block.right - block.left;
    DrawCaptionBox(dc, block, ReportText("IDS_STATIC_PATIENT_INFO", "Case Manage"));
    const int left = block.left + Wb / 10;
    m_PatientSection.SetPatientInfo(m_Report.PatientInfo);
    m_PatientSection.Draw(dc, CRect(left, block.top + m_nG, left + 7 * Wb / 10, block.bottom));
    const QString picture = CasePicture();
    if (picture.isEmpty()) return;
    const CRect r = PictureRect(block, m_nG);
    if (r.IsRectEmpty()) return;
    DrawImageFile(dc, r.left, r.top, r.right, r.bottom, picture);
}

void CTX46PrintView::DrawRecordTimesBlock(CDC* dc, CRect block) {
    if (!dc) return;
    const int Wb = block.right - block.left;
    DrawCaptionBox(dc, block, ReportText("IDS_STRING61727", "Report"));
    const int left = block.left + Wb / 10;
    const int top = block.top + m_nG;
    const DurationResult& d = m_Report.Duration;
    m_RecordTimesSection.Draw(dc, CRect(left, top, left + 8 * Wb / 10, top + 3 * m_nD), d.strRecordStart,
                              d.strRecordEnd, d.strRecordLength, d.strSleepStart, d.strSleepEnd, d.strSleepLength);
}

void CTX46PrintView::DrawBreathPositionBlock(CDC* dc, CRect block) {
    if (!dc) return;
    const int Wb = block.right - block.left;
    DrawCaptionBox(dc, block, ReportText("IDS_STRING61728", "Report"));
    const int left = block.left + Wb / 10;
    const int top = block.top + m_nG;
    m_BreathPositionSection.SetBlocks(&m_BreathStats, &m_PosStats);
    m_BreathPositionSection.Draw(dc, CRect(left, top, left + 8 * Wb / 10, top + 8 * m_nD));
}

void CTX46PrintView::DrawHeartRateBlock(CDC* dc, CRect block) {
    if (!dc) return;
    const int Wb = block.right - block.left;
    DrawCaptionBox(dc, block, ReportText("IDS_STRING_HRPARAM", "Param Setting"));
    const int left = block.left + Wb / 10;
    m_HeartRateSection.SetStatistics(&m_PulseStats);
    m_HeartRateSection.Draw(dc, CRect(left, block.top + m_nG, left + 8 * Wb / 10, block.bottom));
}
