// Page header (hospital and report title), page number, comment line and the
// signature block (diagnosis, physician, report date) of the TX46 report.

#include <QDir>
#include <QFileInfo>
#include <QTextLayout>

#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_record.h"
#include "print/print_section.h"
#include "print/tx46_drawing.h"
#include "print/tx46_print_view.h"
#include "results/report_header.h"

using namespace platform;

QStringList Tx46FitLines(const QString& text, const QFont& font, QPaintDevice* device, qreal width, int maxLines) {
    QStringList lines;
    if (width <= 0 || maxLines <= 0) return lines;
    const QFontMetricsF fm(font, device);
    bool cut = false;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    for (const QString& paragraph : normalised.split(QLatin1Char('\n'))) {
        if (lines.size() >= maxLines) {
            cut = true;
            break;
        }
        QTextLayout layout(paragraph, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            if (lines.size() >= maxLines) {
                cut = true;
                break;
            }
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty() && lines.size() < maxLines) lines << QString();
    }
    if (cut && !lines.isEmpty()) {
        // The last line ends at its last whole word that leaves room for the ellipsis.
        const QString dots = QStringLiteral("…");
        QString last = lines.last();
        while (!last.isEmpty() && fm.horizontalAdvance(last + dots) > width) {
            const int space = last.lastIndexOf(QLatin1Char(' '));
            last = space > 0 ? last.left(space).trimmed() : last.left(last.size() - 1);
        }
        lines.last() = last + dots;
    }
    return lines;
}

void CTX46PrintView::LoadReportHeaderOfCase() {
    if (g_strCaseFolder.isEmpty()) return;
    const QString own = QDir(g_strCaseFolder).filePath(QStringLiteral("DiagnoseResult.ini"));
    if (QFileInfo(own).isFile()) {
        ReportHeader header;
        LoadReportHeader(own, &header);
        g_ReportHeader = header;
        return;
    }
    bool ok = false;
    const int id = QFileInfo(QDir::cleanPath(g_strCaseFolder)).fileName().toInt(&ok);
    if (ok && id > 0) g_ReportHeader = LoadCaseReportHeader(id);
}

void CTX46PrintView::DrawPageHeader(CDC* dc, int L, int T, int R, int B) {
    if (!dc) return;
    const int h = B - T;
    const LOGFONT old = dc->GetCurrentFont();
    if (m_fontVerdana90) dc->SelectFont(*m_fontVerdana90);
    const QString name = g_pSettingsSet ? g_pSettingsSet->m_HospitalInfo.Name : QString();
    const unsigned flags = DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (name.isEmpty()) {
        CRect r(L, T, R, B);
        dc->DrawText(g_ReportHeader.strTitle, &r, flags);
    } else {
        // The first block starts at the middle of the header: the title ends
        // just above it and the name sits on the line above the title.
        const int lineHeight = dc->GetTextMetrics().tmHeight;
        const int bottom = T + h / 2 - h / 20;
        CRect title(L, bottom - lineHeight, R, bottom);
        CRect top(L, bottom - 2 * lineHeight, R, bottom - lineHeight);
        dc->DrawText(name, &top, flags | DT_SINGLELINE | DT_BOTTOM);
        dc->DrawText(g_ReportHeader.strTitle, &title, flags | DT_SINGLELINE | DT_BOTTOM);
    }
    dc->SelectFont(old);

    DiagnosisTexts& d = m_Report.Diagnosis;
    d.strTitle = name + QStringLiteral("\n") + g_ReportHeader.strTitle;
    d.strDiagnosis = g_ReportHeader.strDiagnose;
    d.strPhysician =
        g_ReportHeader.strPhysician.isEmpty() ? g_patientInfo.m_strDiagnosePhysician : g_ReportHeader.strPhysician;
    if (!g_ReportHeader.dtReportDate.isValid() || !g_ReportHeader.dtReportDate.date().isValid())
        g_ReportHeader.dtReportDate = ReportClockNow();
    d.strReportDate = g_ReportHeader.dtReportDate.toString(QStringLiteral("yyyy-MM-dd"));
}

void CTX46PrintView::DrawPageNumber(CDC* dc, const CPrintInfo* info) {
    if (!dc || !info) return;
    const CRect& d = info->m_rectDraw;
    CRect r(d.right * 90 / 100, d.bottom * 95 / 100, d.right * 95 / 100, d.bottom * 99 / 100);
    const LOGFONT old = dc->GetCurrentFont();
    if (m_fontArial70) dc->SelectFont(*m_fontArial70);
    dc->DrawText(QString::asprintf("- %d -", info->m_nCurPage), &r, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
    dc->SelectFont(old);
}

void CTX46PrintView::DrawPageComment(CDC* dc, const CPrintInfo* info) {
    if (!dc || !info) return;
    const CRect& d = info->m_rectDraw;
    const LOGFONT old = dc->GetCurrentFont();
    if (m_fontArial45) dc->SelectFont(*m_fontArial45);
    dc->TextOut(d.right * 12 / 100, d.bottom * 195 / 200, ReportText("IDS_REPORT_COMMENT", "Report"));
    dc->SelectFont(old);
}

void CTX46PrintView::DrawSignatureBlock(CDC* dc, int L, int T, int R, int B, const QString&, int) {
    if (!dc) return;
    const int W = R - L;
    const int D = m_nD, G = m_nG;
    DrawCaptionBox(dc, CRect(L, T, R, B), ReportText("IDS_REPORT39", "Report"));
    const DiagnosisTexts& d = m_Report.Diagnosis;
    CRect physician(L + W / 4, B - D, R - W / 4, B);
    dc->DrawText(ReportText("IDS_STATIC_SPENAME", "Report") + QStringLiteral(" ") + d.strPhysician, &physician,
                 DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);  // not one line: DT_VCENTER leaves it at the top
    CRect date(L + 3 * W / 4, B - D, R, B);
    dc->DrawText(ReportText("IDS_REPORT41", "Report") + QStringLiteral(" ") + d.strReportDate, &date,
                 DT_VCENTER | DT_NOPREFIX);

    QPainter* p = dc->Painter();
    if (!p) return;
    const QFont font = Tx46WorldFont(QStringLiteral("Times New Roman"), 75.0 * Tx46DeviceScale(dc));
    const QFontMetricsF fm(font, p->device());
    const qreal lineHeight = fm.lineSpacing();
    const qreal x = L + W / 10, y = T + G, width = 8 * W / 10;
    const QStringList lines = Tx46FitLines(d.strDiagnosis, font, p->device(), width, 8);
    p->save();
    p->setRenderHint(QPainter::TextAntialiasing, true);
    p->setFont(font);
    p->setPen(Qt::black);
    for (int i = 0; i < lines.size(); ++i)
        p->drawText(QRectF(x, y + i * lineHeight, width, lineHeight), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    lines[i]);
    p->restore();
}
