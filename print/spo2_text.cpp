#include "print/spo2_text.h"

using namespace platform;

std::vector<SpO2TextRun> SplitSpO2Text(const QString& text) {
    std::vector<SpO2TextRun> runs;
    int from = 0;
    for (int at = text.indexOf(QLatin1String("SpO2")); at >= 0; at = text.indexOf(QLatin1String("SpO2"), from)) {
        runs.push_back({text.mid(from, at + 3 - from), false});
        runs.push_back({QStringLiteral("2"), true});
        from = at + 4;
    }
    if (from < text.size() || runs.empty()) runs.push_back({text.mid(from), false});
    return runs;
}

LOGFONT SubscriptFont(const LOGFONT& font) {
    LOGFONT f = font;
    f.lfHeight = font.lfHeight * 2 / 3;
    if (f.lfHeight == 0) f.lfHeight = font.lfHeight;
    return f;
}

namespace {

// Draws the runs left to right from the point (top-left, baseline kept).
void DrawRuns(CDC* dc, const std::vector<SpO2TextRun>& runs, int x, int baseline, const LOGFONT& font) {
    const LOGFONT sub = SubscriptFont(font);
    const LOGFONT old = dc->SelectFont(font);
    const int ascent = dc->GetTextMetrics().tmAscent;
    const unsigned align = dc->SetTextAlign(TA_LEFT | TA_BASELINE);
    for (const SpO2TextRun& run : runs) {
        dc->SelectFont(run.subscript ? sub : font);
        dc->TextOut(x, run.subscript ? baseline + ascent / 4 : baseline, run.text);
        x += dc->GetTextExtent(run.text).width();
    }
    dc->SetTextAlign(align);
    dc->SelectFont(old);
}

int RunsWidth(CDC* dc, const std::vector<SpO2TextRun>& runs, const LOGFONT& font) {
    const LOGFONT sub = SubscriptFont(font);
    const LOGFONT old = dc->SelectFont(font);
    int w = 0;
    for (const SpO2TextRun& run : runs) {
        dc->SelectFont(run.subscript ? sub : font);
        w += dc->GetTextExtent(run.text).width();
    }
    dc->SelectFont(old);
    return w;
}

// Where the runs start for a point and a text alignment.
QPoint RunsOrigin(unsigned align, int width, const TEXTMETRIC& tm, QPoint at) {
    int x = at.x();
    if ((align & TA_CENTER) == TA_CENTER) x -= width / 2;
    else if (align & TA_RIGHT) x -= width;
    int baseline = at.y() + tm.tmAscent;
    if ((align & TA_BASELINE) == TA_BASELINE) baseline = at.y();
    else if (align & TA_BOTTOM) baseline = at.y() - tm.tmDescent;
    return QPoint(x, baseline);
}

}  // namespace

void DrawTextSpO2(void*, CDC* dc, const QString& text, QPoint start, const LOGFONT& pointFont, COLORREF colour, int) {
    if (!dc || text.isEmpty()) return;
    const LOGFONT font = PointFontIndirect(pointFont);
    const COLORREF oldColour = dc->SetTextColor(colour);
    if (!text.contains(QLatin1String("SpO2"))) {
        const LOGFONT old = dc->SelectFont(font);
        dc->TextOut(start.x(), start.y(), text);
        dc->SelectFont(old);
    } else if (font.lfEscapement != 0 && dc->Painter()) {
        // Turned text: the pieces are laid out along the turned line.
        LOGFONT flat = font;
        flat.lfEscapement = flat.lfOrientation = 0;
        QPainter* p = dc->Painter();
        p->save();
        p->translate(start);
        p->rotate(-font.lfEscapement / 10.0);
        const unsigned align = dc->GetTextAlign();
        const std::vector<SpO2TextRun> runs = SplitSpO2Text(text);
        const LOGFONT old = dc->SelectFont(flat);
        const TEXTMETRIC tm = dc->GetTextMetrics();
        dc->SelectFont(old);
        const QPoint o = RunsOrigin(align, RunsWidth(dc, runs, flat), tm, QPoint(0, 0));
        DrawRuns(dc, runs, o.x(), o.y(), flat);
        p->restore();
    } else {
        const std::vector<SpO2TextRun> runs = SplitSpO2Text(text);
        const LOGFONT old = dc->SelectFont(font);
        const TEXTMETRIC tm = dc->GetTextMetrics();
        dc->SelectFont(old);
        const QPoint o = RunsOrigin(dc->GetTextAlign(), RunsWidth(dc, runs, font), tm, start);
        DrawRuns(dc, runs, o.x(), o.y(), font);
    }
    dc->SetTextColor(oldColour);
}

void DrawTextSpO2InBox(CDC* dc, const QString& text, CRect box, const LOGFONT& pointFont, unsigned format,
                       COLORREF colour, int) {
    if (!dc || text.isEmpty()) return;
    const LOGFONT font = PointFontIndirect(pointFont);
    const COLORREF oldColour = dc->SetTextColor(colour);
    const LOGFONT old = dc->SelectFont(font);
    if (!text.contains(QLatin1String("SpO2"))) {
        dc->DrawText(text, &box, format);
    } else {
        const std::vector<SpO2TextRun> runs = SplitSpO2Text(text);
        const TEXTMETRIC tm = dc->GetTextMetrics();
        const int width = RunsWidth(dc, runs, font);
        int x = box.left;
        if (format & DT_CENTER) x = box.left + (box.Width() - width) / 2;
        else if (format & DT_RIGHT) x = box.right - width;
        int top = box.top;
        if ((format & DT_SINGLELINE) && (format & DT_VCENTER)) top = box.top + (box.Height() - tm.tmHeight) / 2;
        QPainter* p = dc->Painter();
        if (p && !(format & DT_NOCLIP)) {
            p->save();
            p->setClipRect(box.ToQRect(), Qt::IntersectClip);
        }
        DrawRuns(dc, runs, x, top + tm.tmAscent, font);
        if (p && !(format & DT_NOCLIP)) p->restore();
    }
    dc->SelectFont(old);
    dc->SetTextColor(oldColour);
}
