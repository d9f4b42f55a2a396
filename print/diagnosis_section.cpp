#include "print/diagnosis_section.h"

#include <algorithm>

#include "app/language_texts.h"
#include "print/qel_page_items.h"

using namespace platform;

DiagnosisSectionPlaces DiagnosisSectionLayout(const CRect& box, int fontHeight) {
    const int W = box.right - box.left, f = (box.bottom - box.top) / 5;
    DiagnosisSectionPlaces p;
    p.physician = QPoint(box.left + (4 * W) / 7, box.top + 4 * f);
    p.date = QPoint(box.left + (5 * W) / 7, box.top + 4 * f);
    const int y0 = box.top + (3 * fontHeight) / 2;
    p.textArea = QRectF(box.left, y0, W, box.bottom - y0);
    return p;
}

void DrawDiagnosisSection(CDC* dc, const CRect& box, const ReportHeader& header) {
    if (!dc) return;
    auto text = [](const char* key) { return LoadLangString(QString::fromLatin1(key), QStringLiteral("Report")); };
    QelPageItems frame;
    frame.Frame(box.left, box.top, box.right, box.bottom);
    PaintQelItems(dc, frame, nullptr);
    CRect whole = box;
    dc->DrawText(text("IDS_REPORT39"), &whole, DT_CENTER | DT_SINGLELINE);

    const DiagnosisSectionPlaces p = DiagnosisSectionLayout(box, dc->GetTextMetrics().tmHeight);
    const QString physician = QelLabelled(text("IDS_REPORT40"), header.strPhysician);
    dc->TextOut(p.physician.x(), p.physician.y(), physician);
    const QString date = header.dtReportDate.isValid() ? header.dtReportDate.toString(QStringLiteral("yyyy-MM-dd"))
                                                       : QString();
    // A long name pushes the date to its right rather than under it.
    const int gap = dc->GetTextExtent(QStringLiteral("MM")).width();
    const int dateX = std::max(p.date.x(), p.physician.x() + dc->GetTextExtent(physician).width() + gap);
    dc->TextOut(dateX, p.date.y(), QelLabelled(text("IDS_REPORT41"), date));

    QString diagnosis = header.strDiagnose;
    diagnosis.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (diagnosis.isEmpty() || p.textArea.height() <= 0) return;
    LOGFONT lf;
    lf.lfHeight = QelPrinterPixels(dc, 100);
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfFaceName = QStringLiteral("Arial");
    StringFormat format;  // near, near, wrapping at words, cut at the area
    // The diagnosis stays wide text: a Chinese or accented diagnosis prints as written.
    dc->DrawString(diagnosis, FontFromLogFont(lf), p.textArea, format, QColor(0, 0, 0));
}
