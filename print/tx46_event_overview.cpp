// Page 3: the whole night on one sheet, read turned by a quarter: seven
// channel strips side by side with time running down, a time axis in the
// right margin, an event column beside channels 1 to 4 and a legend of their
// event types in the left margin.

#include <QLoggingCategory>
#include <cmath>

#include "analysis/event_store.h"
#include "app/channel_settings.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/fs/file_mapping.h"
#include "platform/util/rect.h"
#include "app/utilities.h"
#include "app/draw_text_spo2_dc.h"
#include "print/tx46_drawing.h"
#include "print/trend_page.h"
#include "print/tx46_print_view.h"
#include "print/wave_overview_page.h"
#include "review/draw_ch.h"

using namespace platform;

namespace {

Q_LOGGING_CATEGORY(lcOverview, "vantorix.print.overview", QtInfoMsg)

constexpr uint32_t kWhite = 0xFFFFFF;

// A text that reads downward from a point on its baseline, in the turned label font.
void DrawDownward(CDC* dc, const QString& text, int x, int y, const LOGFONT& label) {
    const LOGFONT old = dc->SelectFont(PointFontIndirect(label));
    const int ascent = dc->GetTextMetrics().tmAscent;
    dc->SelectFont(old);
    // Turned clockwise, the glyphs' tops face right: the text's top-left
    // corner lies one ascent right of its baseline.
    DrawTextSpO2(dc, text, x + ascent, y, label, 0, false);
}

// A read-only view of a channel's whole file; released with the object.
class ChannelView {
public:
    ChannelView(const CCaseFiles& files, int channel) {
        const MappingHandle mapping = files.GetChannelMapping(channel);
        if (mapping) m_view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0);
    }
    ~ChannelView() {
        if (m_view) UnmapViewOfFile(m_view);
    }
    ChannelView(const ChannelView&) = delete;
    ChannelView& operator=(const ChannelView&) = delete;
    const int16_t* Samples() const { return static_cast<const int16_t*>(m_view); }
    int64_t Count() const { return m_view ? static_cast<int64_t>(ViewSize(m_view) / sizeof(int16_t)) : 0; }

private:
    void* m_view = nullptr;
};

}  // namespace

CRect Tx46LegendCell(const CRect& area, int n, int entry) {
    if (n <= 0 || entry < 1 || entry > n) return CRect();
    const int lines = (n + 3) / 4;
    const int row = (entry - 1) % 4 + 1;
    const int line = (entry + 3) / 4;
    const Rect cell = GetGridCellRect(row, lines - line + 1, 4, lines, Rect{area.left, area.top, area.right, area.bottom});
    return CRect(cell.left, cell.top, cell.right, cell.bottom);
}

int CTX46PrintView::DrawEventOverviewPage(CDC* dc, int L, int T, int R, int B, const std::vector<ChannelInfo>& channels,
                                          const EventStore& store, const MarkSettings& marks,
                                          const CSettingsSet& settings, const CCaseFiles& files) {
    if (!dc || !dc->Painter()) return 0;
    const double k = Tx46DeviceScale(dc);
    const int scaleFont = static_cast<int>(480 * k);
    const int W = R - L, H = B - T;
    const int dx = W / 14, dy = H / 14;
    const int bandTop = T + dy, bandBottom = B - dy;

    dc->SetBkMode(TRANSPARENT);
    const LOGPEN oldPen = dc->SelectPen(MakePen(PS_SOLID, 1, 0));
    LOGFONT label;
    label.lfFaceName = QStringLiteral("Arial");
    label.lfHeight = static_cast<int>(580 * k);
    label.lfEscapement = label.lfOrientation = -900;
    label.lfQuality = ANTIALIASED_QUALITY;
    const COLORREF oldColour = dc->SetTextColor(0);
    const TEXTMETRIC tm = dc->GetTextMetrics();
    const unsigned oldAlign = dc->SetTextAlign(TA_BASELINE | TA_LEFT);
    const int labelY = T + static_cast<int>(tm.tmWeight / 5 * k);
    // An event column's two caption lines (the channel's name, then "events")
    // stand side by side inside its narrow column.
    const LOGFONT oldFont = dc->SelectFont(PointFontIndirect(label));
    const int line = dc->GetTextMetrics().tmHeight;
    dc->SelectFont(oldFont);
    const QString events = LoadLangString(QStringLiteral("IDS_TREND_EVENTS"), QStringLiteral("Report"));
    // Each strip's labels go on with the strip.
    auto finish = [&](int result) {
        dc->SetTextAlign(oldAlign);
        dc->SetTextColor(oldColour);
        dc->SelectPen(oldPen);
        return result;
    };

    const int64_t seconds = std::max<int32_t>(0, files.GetRecordLength());
    const int64_t end = seconds * 1000;
    qCDebug(lcOverview) << "nMiliSecEnd =" << end;
    const uint64_t start = files.GetRecordStartTime();

    CDrawCh drawer;
    drawer.SetChanInfo(0, QString(), start, end, 0);
    drawer.SetTimeSpan(0);
    drawer.SetWindowLength(end);
    drawer.SetXScaleParams(0, QStringLiteral("Arial"), scaleFont, 0, 0, kWhite, static_cast<int>(50 * k));
    const QRect axis = RectFromEdges(R - dx, bandTop, R, bandBottom);
    // Vertical, time downward, clock labels turned to read downward.
    drawer.DrawTimeAxis(dc, axis, axis, CDrawCh::kVertical, 0, 1, 10, 1, 0, 1);

    const int u = (W - 2 * dx) / 10;
    const int g = u / 4;
    int x = R - dx;
    for (int c = 1; c <= 7; ++c) {
        x -= u + g;
        const QRect strip = RectFromEdges(x, bandTop, x + u + g, bandBottom);
        const ChannelInfo* info = FindChannelInfoById(channels, c);
        const tCHAN_STYLE* style = settings.m_ShowChanStyle.Find(c);
        const ChannelView view(files, c);
        // A channel this case lacks leaves its place empty, the others keep theirs.
        const bool drawable = info && style && view.Samples();
        if (drawable) {
            drawer.SetChanInfo(info->ID, info->Name, start, end, 0);
            double dispMin = 0, dispMax = 0;
            settings.m_ShowChanStyle.GetDispRange(dispMin, dispMax, c);
            drawer.SetSampling(info->DigiMin, info->DigiMax);
            drawer.SetPhysDigRange(info->PhysiMin, info->PhysiMax);
            drawer.SetDispRange(dispMin, dispMax);
            drawer.SetColors(style->Color, kWhite, 0);
            const int64_t count = std::min<int64_t>(static_cast<int64_t>(info->Samples) * seconds, view.Count());
            // An SpO2 dropout is a gap, not a fall of the saturation.
            HeldSpO2 held;
            if (c == kTrendSpO2Channel)
                held = HoldSpO2Dropouts(view.Samples(), count, settings.m_SpO2Params.MinSpO2, settings.m_SpO2Params.MaxSpO2);
            const int16_t* samples = held.dropouts.empty() ? view.Samples() : held.samples.data();
            if (!drawer.PrepareColumns(strip, samples, count, CDrawCh::kTimeDown)) return finish(0);
            if (!drawer.DrawWave(dc, strip, CDrawCh::kTimeDown, 0, 1, 0)) return finish(0);
            BlankDropoutRows(dc, drawer, strip, held.dropouts, info->Samples);
            drawer.DrawGridLines(dc, strip, PS_DASH, 1, 0, 0);
            dc->MoveTo(strip.left() + strip.width(), bandTop);
            dc->LineTo(strip.left() + strip.width(), bandBottom);
            dc->MoveTo(x, bandTop);
            dc->LineTo(x, bandBottom);
            if (c == 4 || c == 5) {
                drawer.SetYScaleParams(style->YScaleSegNum, style->YScaleScaleSpan, style->YShowScaleStartIndex, 0,
                                       QStringLiteral("Arial"), scaleFont, 0, 0, kWhite, dy / 15);
                const QRect top = RectFromEdges(x, T, x + u + g, T + dy);
                drawer.DrawValueAxis(dc, top, top, 0, 1, 1, 0);
            }
            DrawDownward(dc, info->Name, x + (u + g) / 2, labelY, label);
        }
        if (c <= 4) {
            x -= g;
            if (!drawable) continue;
            DrawEventColumn(dc, x, T, x + g, B, marks, store, drawer, 0, end, 0);
            DrawDownward(dc, info->Name, x + g / 2 + line / 2, labelY, label);
            DrawDownward(dc, events, x + g / 2 - line / 2, labelY, label);
        }
    }
    DrawEventLegend(dc, L + W / 40, bandTop, L + dx, bandBottom, marks, settings);
    return finish(1);
}

int CTX46PrintView::DrawEventColumn(CDC* dc, int L, int T, int R, int B, const MarkSettings& marks,
                                    const EventStore& store, CDrawCh& drawer, int64_t beginMs, int64_t endMs,
                                    int axis) {
    if (!dc || R <= L || B <= T) return 0;
    const int H = B - T;
    const double k = Tx46DeviceScale(dc);
    drawer.DrawGridLines(dc, RectFromEdges(L, T + H / 14, R, B), PS_DASH, 1, 0, 0);
    drawer.SetYScaleParams(4, 1, 1, 0, QStringLiteral("Arial"), static_cast<int>(480 * k), 0, 0, kWhite,
                           (H / 14) / 15);
    // The channels an event type belongs to are the mark list's.
    drawer.LoadEvents(EventTypesWithMarks(store, marks), beginMs, endMs, nullptr, 1);
    const double maxSec = std::ceil(static_cast<double>(drawer.GetMaxEventDuration()) * 0.001);
    drawer.SetDispRange(0.0, maxSec);
    if (axis && maxSec > 1) {
        const QRect top = RectFromEdges(L, T, R, T + H / 14);
        drawer.DrawValueAxis(dc, top, top, 0, 1, 1, 0);
    }
    drawer.DrawEvents(dc, RectFromEdges(L, T + H / 14, R, B - H / 14), marks, 255, CDrawCh::kTimeDown, 0, 0);
    dc->MoveTo(L, T + H / 14);
    dc->LineTo(L, B - H / 14);
    return 1;
}

void CTX46PrintView::DrawEventLegend(CDC* dc, int L, int T, int R, int B, const MarkSettings& marks,
                                     const CSettingsSet& settings) {
    if (!dc || !dc->Painter()) return;
    const int W = R - L, H = B - T;
    const CRect area(L + W / 14, T + H / 14, R - W / 14, B - H / 15);
    std::vector<MarkRecord> first, second;
    marks.GetMarksOfChannel(first, 1);
    marks.GetMarksOfChannel(second, 4);
    const int n = static_cast<int>(first.size() + second.size());
    if (n == 0 || area.right <= area.left || area.bottom <= area.top) return;
    QPainter* p = dc->Painter();
    const QFont font = Tx46WorldFont(QStringLiteral("Arial"), 80 * Tx46DeviceScale(dc));
    StringFormat format;
    format.lineAlignment = StringFormat::Center;
    int sq = 0;
    for (int e = 1; e <= n; ++e) {
        const bool inFirst = e <= static_cast<int>(first.size());
        const MarkRecord& mark = inFirst ? first[static_cast<size_t>(e - 1)] : second[static_cast<size_t>(e - 1) - first.size()];
        const CRect cell = Tx46LegendCell(area, n, e);
        if (inFirst || first.empty()) sq = (cell.right - cell.left) / 2;
        dc->FillSolidRect(cell.left + sq / 2, cell.top, cell.left + sq / 2 + sq, cell.top + sq,
                          QColor(mark.Red(), mark.Green(), mark.Blue()));
        const QString name = settings.m_LanguageTexts.FindText(mark.MarkName);
        p->save();
        p->translate(cell.right, cell.top);
        p->rotate(90);
        dc->DrawString(name, font, QRectF(sq, 0, cell.bottom - cell.top, cell.right - cell.left), format, Qt::black);
        p->restore();
    }
}
