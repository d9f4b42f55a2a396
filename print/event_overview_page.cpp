#include "print/event_overview_page.h"

#include <algorithm>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/channel_settings.h"
#include "app/language_texts.h"
#include "app/mark_settings.h"
#include "cases/case_files.h"
#include "print/qel_page_items.h"
#include "print/whole_wave_page.h"
#include "review/draw_ch.h"

using namespace platform;

std::pair<int64_t, int64_t> AnalysedWindow(const EventStore& store, const EventMarkCodes& codes, int64_t recordMs) {
    int64_t start = 0, end = recordMs;
    for (const EventTypeRecord& type : store.GetTypeRecords()) {
        if (type.events.empty()) continue;
        if (type.TypeID() == codes.SleepBegin) start = static_cast<int64_t>(type.events.front().End) + 1;
        else if (type.TypeID() == codes.SleepEnd) end = static_cast<int64_t>(type.events.front().Begin) - 1;
    }
    if (end <= start) return {0, recordMs};
    return {start, end};
}

std::vector<MarkRecord> EventLegendEntries(const std::vector<int>& shownTypes, const MarkSettings& marks) {
    std::vector<MarkRecord> entries;
    for (int type : shownTypes)
        if (const MarkRecord* mark = marks.Find(type)) entries.push_back(*mark);
    return entries;
}

std::vector<QRect> EventLegendCells(int n, const QRect& legend) {
    std::vector<QRect> cells;
    if (n <= 0) return cells;
    const int columns = n / 5 + (n % 5 ? 1 : 0);
    const int left = legend.left(), top = legend.top(), width = legend.width(), height = legend.height();
    for (int k = 1; k <= n; ++k) {
        const int row = (k - 1) % 5 + 1;
        const int column = columns - (k - 1) / 5;
        cells.push_back(RectFromEdges(left + MulDiv(width, column - 1, columns), top + MulDiv(height, row - 1, 5),
                                      left + MulDiv(width, column, columns), top + MulDiv(height, row, 5)));
    }
    return cells;
}

void DrawEventOverviewPage(CDC* dc, const CRect& page, const std::vector<ChannelInfo>& channels,
                           const MarkSettings& marks, const EventStore& store, const CCaseFiles& files,
                           const LanguageTexts& texts, const EventMarkCodes& codes, const std::array<int, 3>& stripIds) {
    if (!dc || page.IsRectEmpty()) return;
    const int L = page.left, T = page.top, R = page.right, B = page.bottom;
    const int W = R - L, H = B - T;
    const int top = T + H / 14, bottom = B - H / 15;
    const int64_t spanMs = static_cast<int64_t>(files.GetRecordLength()) * 1000;
    const auto [start, end] = AnalysedWindow(store, codes, spanMs);

    CDrawCh drawer;
    drawer.SetChanInfo(0, QString(), files.GetRecordStartTime(), spanMs, 0);
    drawer.SetTimeSpan(start);
    drawer.SetWindowLength(end - start);
    DrawPrintTimeAxis(dc, &drawer, RectFromEdges(R - W / 14, top, R, bottom));

    // The mark list's links and colours hold for every type, whatever the
    // stored event file carried with its records.
    std::vector<EventTypeRecord> types = store.GetTypeRecords();
    for (EventTypeRecord& t : types)
        if (const MarkRecord* mark = marks.Find(t.TypeID())) t.mark = *mark;

    // Strip 1 next to the axis, then leftwards. The legend names the kinds
    // of event the strips show, in the order they first show.
    std::vector<int> shown;
    const int edges[4] = {R - W / 14, R - 2 * W / 7, R - W / 2, R - 5 * W / 7};
    for (int s = 0; s < 3; ++s) {
        const QRect strip = RectFromEdges(edges[s + 1], top, edges[s], bottom);
        drawer.SetChanInfo(stripIds[static_cast<size_t>(s)], QString(), files.GetRecordStartTime(), spanMs, 0);
        drawer.DrawGridLines(dc, strip, 1, 1, 0xC0C0C0, 0);
        drawer.LoadEvents(types, start, end, nullptr, 1);
        drawer.DrawEvents(dc, strip, marks, 0xFF, CDrawCh::kTimeDown, CDrawCh::kNoLabel, 1);
        for (const CDrawCh::LoadedEvent& e : drawer.Events())
            if (std::find(shown.begin(), shown.end(), e.type) == shown.end()) shown.push_back(e.type);
    }
    QelPageItems separators;
    for (int x : edges) separators.Line(x, top, x, bottom);
    PaintQelItems(dc, separators, nullptr);

    for (int s = 0; s < 3; ++s) {
        const ChannelInfo* info = FindChannelInfoById(channels, stripIds[static_cast<size_t>(s)]);
        const QString title =
            LoadLangString(QStringLiteral("IDS_CHANNEL_EVENTS"), QStringLiteral("Report")).arg(info ? info->Name : QString());
        // Kept off the sheet's top edge, where a printer cannot print.
        DrawTurnedTitle(dc, title.trimmed(), QRectF(edges[s + 1], T + H / 100, W / 14 - 1, H / 14 - 1 - H / 100));
    }

    const std::vector<MarkRecord> entries = EventLegendEntries(shown, marks);
    const QRect legend = RectFromEdges(L + W / 14, top, L + W / 7, bottom);
    const std::vector<QRect> cells = EventLegendCells(static_cast<int>(entries.size()), legend);
    StringFormat centred;
    centred.alignment = centred.lineAlignment = StringFormat::Center;
    QFont font = PrintPageFont(dc);
    for (size_t k = 0; k < cells.size(); ++k) {
        const QRect& c = cells[k];
        const int x0 = c.left(), y0 = c.top(), x1 = c.left() + c.width(), y1 = c.top() + c.height();
        const int half = (x1 - x0) / 2, quarter = half / 2;
        dc->FillSolidRect(x0 + quarter, y0, x0 + quarter + half, y0 + half, ColorFromRef(entries[k].Color));
        const QString name = texts.FindText(entries[k].MarkName);
        // The name runs down the cell below its colour square, not over it.
        const int below = half + quarter / 2;
        dc->TranslateTransform(x1, y0);
        dc->RotateTransform(90);
        dc->DrawString(name, font, QRectF(below, 0, std::max(0, y1 - y0 - below), x1 - x0), centred, QColor(0, 0, 0));
        dc->RotateTransform(-90);
        dc->TranslateTransform(-x1, -y0);
    }
}
