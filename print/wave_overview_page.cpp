#include "print/wave_overview_page.h"

#include <algorithm>
#include <cmath>

#include "analysis/event_store.h"
#include "app/error_log.h"
#include "app/mark_settings.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/fs/file_mapping.h"
#include "platform/util/mul_div.h"
#include "review/draw_ch.h"

using namespace platform;

void DrawRecordingTimeAxis(CDC* dc, CDrawCh& drawer, const CCaseFiles& files, const QRect& strip, const QString& face,
                           int fontSize) {
    const int64_t lengthMs = static_cast<int64_t>(files.GetRecordLength()) * 1000;
    drawer.SetChanInfo(0, QString(), files.GetRecordStartTime(), lengthMs, 0);
    drawer.SetTimeSpan(0);
    drawer.SetWindowLength(lengthMs);
    drawer.SetXScaleParams(0, face, fontSize, 0, 0, 0xFFFFFF, 50);
    // Vertical, time downward, clock labels turned to read down the strip.
    drawer.DrawTimeAxis(dc, strip, strip, CDrawCh::kVertical, 0, 1, 10, 1, 0, 1);
}

QRect PrintedWaveArea(const QRect& column) {
    const int inset = column.width() / 10;
    return column.adjusted(inset, 0, -inset, 0);
}

void DrawTimeGrid(CDC* dc, CDrawCh& drawer, const CRect& rect) { drawer.DrawGridLines(dc, rect.ToQRect(), 1, 1, 0, 0); }

void FinishColumn(CDC* dc, CDrawCh& drawer, const CRect& column) {
    DrawTimeGrid(dc, drawer, column);
    dc->MoveTo(column.right, column.top);
    dc->LineTo(column.right, column.bottom);
    dc->MoveTo(column.left, column.top);
    dc->LineTo(column.left, column.bottom);
}

HeldSpO2 HoldSpO2Dropouts(const int16_t* raw, int64_t count, int minValid, int maxValid) {
    HeldSpO2 out;
    out.samples.resize(static_cast<size_t>(std::max<int64_t>(0, count)));
    auto ok = [&](int16_t v) { return v >= minValid && v <= maxValid; };
    int16_t last = -1;
    for (int64_t i = 0; i < count; ++i) {
        const int16_t v = raw[i];
        if (ok(v)) {
            last = v;
        } else if (!out.dropouts.empty() && out.dropouts.back().second == i) {
            ++out.dropouts.back().second;
        } else {
            out.dropouts.emplace_back(i, i + 1);
        }
        out.samples[static_cast<size_t>(i)] = ok(v) ? v : last;
    }
    int64_t first = 0;
    while (first < count && out.samples[static_cast<size_t>(first)] < 0) ++first;
    const int16_t opening = first < count ? out.samples[static_cast<size_t>(first)] : 0;
    for (int64_t i = 0; i < first; ++i) out.samples[static_cast<size_t>(i)] = opening;
    return out;
}

void BlankDropoutRows(CDC* dc, CDrawCh& drawer, const QRect& column,
                      const std::vector<std::pair<int64_t, int64_t>>& dropouts, int samplesPerSecond) {
    if (samplesPerSecond <= 0) return;
    for (const auto& d : dropouts) {
        const int64_t fromMs = d.first * 1000 / samplesPerSecond, toMs = d.second * 1000 / samplesPerSecond;
        const int y0 = static_cast<int>(std::ceil(drawer.TimeToPos(fromMs, column.top(), column.height())));
        const int y1 = static_cast<int>(std::floor(drawer.TimeToPos(toMs, column.top(), column.height())));
        if (y1 > y0) dc->FillSolidRect(CRect(column.left() + 1, y0, column.left() + column.width(), y1), 0xFFFFFF);
    }
}

ColumnResult DrawChannelColumn(CDC* dc, CDrawCh& drawer, const ChannelInfo& info, const tCHAN_STYLE* style,
                               const CCaseFiles& files, const CRect& column, bool styleColours) {
    const int64_t seconds = files.GetRecordLength();
    drawer.SetChanInfo(info.ID, info.Name, files.GetRecordStartTime(), seconds * 1000, 0);
    drawer.SetTimeSpan(0);
    drawer.SetWindowLength(seconds * 1000);
    const MappingHandle mapping = files.GetChannelMapping(info.ID);
    const void* view = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0) : nullptr;
    if (view == nullptr || style == nullptr) {
        if (view) UnmapViewOfFile(view);
        WriteErrorLog(QStringLiteral("printed report: channel %1 (ID %2) left out: %3")
                          .arg(info.Name)
                          .arg(info.ID)
                          .arg(style == nullptr ? QStringLiteral("no display style")
                                                : QStringLiteral("no channel file to map")));
        return ColumnResult::Skipped;
    }
    drawer.SetSampling(info.DigiMin, info.DigiMax);
    drawer.SetPhysDigRange(info.PhysiMin, info.PhysiMax);
    drawer.SetDispRange(style->DispMin, style->DispMax);
    if (styleColours) drawer.SetColors(style->Color, 0xFFFFFF, 0);
    const QRect r = PrintedWaveArea(column.ToQRect());
    const int64_t count = static_cast<int64_t>(info.Samples) * seconds;
    const bool drawn = drawer.PrepareColumns(r, static_cast<const int16_t*>(view), count, CDrawCh::kTimeDown) != 0 &&
                       drawer.DrawWave(dc, r, CDrawCh::kTimeDown, 0, 1, 0) != 0;
    UnmapViewOfFile(view);
    if (!drawn) return ColumnResult::Failed;
    FinishColumn(dc, drawer, column);
    return ColumnResult::Drawn;
}

std::vector<EventTypeRecord> EventTypesWithMarks(const EventStore& store, const MarkSettings& marks) {
    std::vector<EventTypeRecord> types = store.GetTypeRecords();
    for (EventTypeRecord& t : types)
        if (const MarkRecord* mark = marks.Find(t.TypeID())) t.mark = *mark;
    return types;
}
