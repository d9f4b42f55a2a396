#include "print/trend_page.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

#include "analysis/event_store.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_files.h"
#include "platform/fs/file_mapping.h"
#include "platform/util/mul_div.h"
#include "app/draw_text_spo2_dc.h"
#include "print/tx41_trace.h"
#include "print/wave_overview_page.h"
#include "review/draw_ch.h"

using namespace platform;

namespace {

// trunc(dpi / 72 x height x factor): a font size that follows the printer.
int ScaledSize(CDC* dc, int height, double factor) {
    return static_cast<int>(dc->GetDeviceCaps(LOGPIXELSY) / 72.0 * height * factor);
}

// A column's label in the label font, turned a quarter turn to read
// downward, centred on the column a little below the band's top; a label
// longer than the band gets a smaller font, so it stays in its band.
void DrawBandText(CDC* dc, const QString& text, const CRect& band, const LOGFONT& labelFont) {
    const int drop = (band.bottom - band.top) / 10;
    const int room = std::max(1, band.bottom - band.top - drop);
    LOGFONT font = labelFont;
    LOGFONT flat = font;
    flat.lfEscapement = flat.lfOrientation = 0;
    LOGFONT old = dc->SelectFont(flat);
    const int length = dc->GetTextExtent(text).width();
    if (length > room) font.lfHeight = std::max(1, MulDiv(font.lfHeight, room, length));
    flat.lfHeight = font.lfHeight;
    dc->SelectFont(flat);
    const int cell = dc->GetTextMetrics().tmHeight;
    dc->SelectFont(old);
    // Turned clockwise, the glyphs' tops face right: the text's top-left
    // corner lies half its height right of the column's middle.
    const int middle = (band.left + band.right) / 2;
    DrawTextSpO2WithFont(dc, text, middle + cell / 2, band.top + drop, font, 0, false);
}

// A value scale whose ticks stand where the column draws those values, its
// labels kept inside the column so that neighbouring scales do not run into
// each other. waveArea: a trend column, whose wave runs in the printed wave
// area (the ticks over that width, the end labels centred on their ticks in
// the margin beside it); else an event column, whose bars run over the whole
// width (labels over the band less a twentieth at each side).
void DrawColumnScale(CDC* dc, CDrawCh& drawer, const TrendPageLayout& l, const CRect& column, bool waveArea) {
    const CRect band = TrendScaleBand(l, column);
    const int gap = (band.right - band.left) / 20;
    const QRect values = waveArea ? PrintedWaveArea(band.ToQRect()) : band.ToQRect();
    const QRect labels =
        waveArea ? band.ToQRect() : CRect(band.left + gap, band.top, band.right - gap, band.bottom).ToQRect();
    drawer.DrawValueAxis(dc, labels, values, 0, 1, 1, 0);
}

// The SpO2 trend with its dropouts as gaps: a sample outside the valid range
// is the oximeter's "no reading", not a fall of the saturation. The wave is
// drawn from the samples with each dropout holding the last reading (so no
// stroke runs down to it) and the dropouts' rows are left blank.
ColumnResult DrawSpO2TrendColumn(CDC* dc, CDrawCh& drawer, const ChannelInfo& info, const tCHAN_STYLE* style,
                                 const CCaseFiles& files, const CRect& column, const SpO2Params& valid) {
    const int64_t seconds = files.GetRecordLength();
    const MappingHandle mapping = files.GetChannelMapping(info.ID);
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0) : nullptr;
    if (view == nullptr || style == nullptr || info.Samples <= 0) {
        if (view) UnmapViewOfFile(view);
        return DrawChannelColumn(dc, drawer, info, style, files, column, true);
    }
    const int64_t count = std::min<int64_t>(static_cast<int64_t>(info.Samples) * seconds,
                                            static_cast<int64_t>(platform::ViewSize(view) / sizeof(int16_t)));
    HeldSpO2 held = HoldSpO2Dropouts(static_cast<const int16_t*>(view), count, valid.MinSpO2, valid.MaxSpO2);
    UnmapViewOfFile(view);
    if (held.dropouts.empty()) return DrawChannelColumn(dc, drawer, info, style, files, column, true);

    drawer.SetChanInfo(info.ID, info.Name, files.GetRecordStartTime(), seconds * 1000, 0);
    drawer.SetTimeSpan(0);
    drawer.SetWindowLength(seconds * 1000);
    drawer.SetSampling(info.DigiMin, info.DigiMax);
    drawer.SetPhysDigRange(info.PhysiMin, info.PhysiMax);
    drawer.SetDispRange(style->DispMin, style->DispMax);
    drawer.SetColors(style->Color, 0xFFFFFF, 0);
    const QRect r = PrintedWaveArea(column.ToQRect());
    const bool drawn = drawer.PrepareColumns(r, held.samples.data(), count, CDrawCh::kTimeDown) != 0 &&
                       drawer.DrawWave(dc, r, CDrawCh::kTimeDown, 0, 1, 0) != 0;
    // The dropouts' rows are blanked before the grid goes over them.
    BlankDropoutRows(dc, drawer, column.ToQRect(), held.dropouts, info.Samples);
    if (!drawn) return ColumnResult::Failed;
    FinishColumn(dc, drawer, column);
    return ColumnResult::Drawn;
}

}  // namespace

TrendPageLayout LayOutTrendPage(const CRect& page) {
    TrendPageLayout l;
    const int w = page.right - page.left, h = page.bottom - page.top;
    const int m = w / 14;
    l.top = page.top;
    l.plot = CRect(page.left + m, page.top + h / 14, page.right - m, page.bottom - h / 14);
    l.axis = CRect(page.right - m, l.plot.top, page.right, l.plot.bottom);
    const int p = l.plot.right - l.plot.left;
    for (int k = 0; k < 6; ++k)
        l.columns[static_cast<size_t>(k)] =
            CRect(l.plot.left + MulDiv(p, k, 6), l.plot.top, l.plot.left + MulDiv(p, k + 1, 6), l.plot.bottom);
    return l;
}

CRect TrendNameBand(const TrendPageLayout& l, const CRect& column) {
    return CRect(column.left, l.top, column.right, l.top + (l.plot.top - l.top) / 2);
}

CRect TrendScaleBand(const TrendPageLayout& l, const CRect& column) {
    return CRect(column.left, l.top + (l.plot.top - l.top) / 2, column.right, l.plot.top);
}

std::vector<MarkRecord> TrendLegendMarks(const MarkSettings& marks) {
    std::vector<MarkRecord> out;
    marks.GetMarksOfChannel(out, kTrendFlowChannel);
    marks.GetMarksOfChannel(out, kTrendSpO2Channel);
    return out;
}

CRect TrendLegendCell(const CRect& column, int n, int count) {
    const int w = column.right - column.left, h = column.bottom - column.top;
    const Rect area{column.left + w / 14, column.top + h / 14, column.right - w / 14, column.bottom - h / 15};
    const int columns = (count + 3) / 4;
    const auto [row, col] = GetGridCellPosition(4, columns, n, false, 2);
    if (row == 0) return CRect();
    const Rect cell = GetGridCellRect(row, col, 4, columns, area);
    return CRect(cell.left, cell.top, cell.right, cell.bottom);
}

void DrawTrendEventColumn(CDC* dc, const TrendPageLayout& l, const CRect& column, const MarkSettings& marks,
                          const EventStore& store, CDrawCh& drawer, int64_t lengthMs, int fontHeight) {
    if (!dc || column.IsRectEmpty()) return;
    DrawTimeGrid(dc, drawer, column);
    drawer.SetYScaleParams(4, 1, 1, 0, QStringLiteral("Times New Roman"), ScaledSize(dc, fontHeight, 0.7), 0, 0,
                           0xFFFFFF, (l.plot.top - l.top) / 15);
    // The channels an event type belongs to are the mark list's.
    drawer.LoadEvents(EventTypesWithMarks(store, marks), 0, lengthMs, nullptr, 1);
    const int longest = static_cast<int>(std::ceil(static_cast<double>(drawer.GetMaxEventDuration()) * 0.001));
    drawer.SetDispRange(0, longest);
    if (longest > 1) DrawColumnScale(dc, drawer, l, column, false);
    // Each bar spans the event's time and, across the column, its duration
    // on the scale above (the whole width when there is no scale).
    const int width = column.right - column.left, height = column.bottom - column.top;
    for (const CDrawCh::LoadedEvent& e : drawer.Events()) {
        if (e.global) continue;
        const int y0 = static_cast<int>(std::floor(drawer.TimeToPos(e.begin, column.top, height)));
        const int y1 = std::max(y0 + 1, static_cast<int>(std::ceil(drawer.TimeToPos(e.end, column.top, height))));
        const double seconds = (e.end - e.begin) * 0.001;
        const int len = longest > 1 ? std::max(1, static_cast<int>(width * seconds / longest)) : width;
        const MarkRecord* mark = marks.Find(e.type);
        dc->FillSolidRect(CRect(column.left, std::max(y0, column.top), column.left + std::min(len, width),
                                std::min(y1, column.bottom)),
                          mark ? mark->Color : e.color);
    }
    dc->MoveTo(column.left, column.top);
    dc->LineTo(column.left, column.bottom);
}

void DrawTrendEventLegend(CDC* dc, const CRect& column, const MarkSettings& marks, int fontHeight) {
    if (!dc) return;
    const std::vector<MarkRecord> legend = TrendLegendMarks(marks);
    const int count = static_cast<int>(legend.size());
    LOGFONT lf;
    lf.lfFaceName = QStringLiteral("Times New Roman");
    lf.lfHeight = ScaledSize(dc, fontHeight, 0.1);
    lf.lfQuality = ANTIALIASED_QUALITY;
    const QFont font = FontFromLogFont(lf);
    StringFormat centred;
    centred.alignment = centred.lineAlignment = StringFormat::Center;
    for (int n = 1; n <= count; ++n) {
        const MarkRecord& mark = legend[static_cast<size_t>(n - 1)];
        const CRect cell = TrendLegendCell(column, n, count);
        const int w = cell.right - cell.left, h = cell.bottom - cell.top;
        if (w <= 0 || h <= 0) continue;
        dc->FillSolidRect(CRect(cell.left + w / 4, cell.top, cell.left + w / 4 + w / 2, cell.top + w / 2), mark.Color);
        // Turned a quarter clockwise about the cell's top-right corner: the
        // name runs down the cell.
        dc->TranslateTransform(cell.right, cell.top);
        dc->RotateTransform(90);
        dc->DrawString(LoadLangString(mark.MarkName, QStringLiteral("Mark Manage")), font, QRectF(0, 0, h, w), centred,
                       QColor(Qt::black));
        dc->ResetTransform();
    }
}

int DrawTrendPage(CDC* dc, CRect page, const CSettingsSet& settings, const EventStore& store, const CCaseFiles& files,
                  int textFontHeight) {
    if (!dc) return 0;
    const int h = textFontHeight > 0 ? textFontHeight : 100;
    LOGFONT label;
    label.lfHeight = h;
    label.lfEscapement = label.lfOrientation = -900;
    label.lfWeight = 500;
    label.lfQuality = ANTIALIASED_QUALITY;
    label.lfPitchAndFamily = FF_ROMAN;
    label.lfFaceName = QStringLiteral("Times New Roman");
    const LOGFONT oldFont = dc->SelectFont(label);
    const COLORREF oldColour = dc->SetTextColor(0);
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    const unsigned oldAlign = dc->SetTextAlign(TA_BASELINE);
    const int s = ScaledSize(dc, h, 0.7);
    // The names' height is in pixels of a 600-dpi printer: other devices
    // (the PNG pages, the preview) scale it as they scale every other font.
    const int nameHeight = std::max(1, MulDiv(h, dc->GetDeviceCaps(LOGPIXELSY), 600));
    LOGFONT nameFont = label;
    nameFont.lfHeight = nameHeight;
    const int64_t lengthMs = static_cast<int64_t>(files.GetRecordLength()) * 1000;
    qCDebug(lcTx41Report, "nMiliSecEnd = %lld", static_cast<long long>(lengthMs));

    const TrendPageLayout l = LayOutTrendPage(page);
    CDrawCh drawer;
    drawer.SetLanguageTexts(&settings.m_LanguageTexts);
    DrawRecordingTimeAxis(dc, drawer, files, l.axis.ToQRect(), QStringLiteral("Times New Roman"), s);

    struct Trend {
        int channel;
        size_t column;
        int eventColumn;  // -1: none
    };
    const Trend trends[] = {{kTrendSpO2Channel, 5, 4}, {kTrendFlowChannel, 3, 2}, {kTrendPulseChannel, 1, -1}};
    int result = 1;
    for (const Trend& t : trends) {
        const CRect column = l.columns[t.column];
        const ChannelInfo* info = settings.m_ChannelList.FindChannelInfoById(t.channel);
        const tCHAN_STYLE* style = settings.m_ShowChanStyle.Find(t.channel);
        ColumnResult drawn = ColumnResult::Skipped;
        if (info && t.channel == kTrendSpO2Channel)
            drawn = DrawSpO2TrendColumn(dc, drawer, *info, style, files, column, settings.m_SpO2Params);
        else if (info)
            drawn = DrawChannelColumn(dc, drawer, *info, style, files, column, true);
        else drawer.SetChanInfo(t.channel, QString(), files.GetRecordStartTime(), lengthMs, 0);
        if (drawn == ColumnResult::Failed) {
            result = 0;
            break;
        }
        if (drawn == ColumnResult::Drawn) {
            drawer.SetYScaleParams(style->YScaleSegNum, style->YScaleScaleSpan, style->YShowScaleStartIndex, 0,
                                   QStringLiteral("Times New Roman"), s, 0, 0, 0xFFFFFF, (l.plot.top - l.top) / 15);
            DrawColumnScale(dc, drawer, l, column, true);
            DrawBandText(dc, info->Name, TrendNameBand(l, column), nameFont);
        }
        if (t.eventColumn >= 0) {
            const CRect events = l.columns[static_cast<size_t>(t.eventColumn)];
            drawer.SetTimeSpan(0);
            drawer.SetWindowLength(lengthMs);
            DrawTrendEventColumn(dc, l, events, settings.m_MarkSettings, store, drawer, lengthMs, h);
            DrawBandText(dc, LoadLangString(QStringLiteral("IDS_TREND_EVENTS"), QStringLiteral("Report")),
                         TrendNameBand(l, events), nameFont);
        }
    }
    if (result == 1) DrawTrendEventLegend(dc, l.columns[0], settings.m_MarkSettings, h);
    dc->SetTextAlign(oldAlign);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldColour);
    dc->SelectFont(oldFont);
    return result;
}
