#include "Folvane/src/fig_wave.h"

#include <algorithm>
#include <limits>

#include "Folvane/src/fig_math.h"
#include "platform/fs/file_mapping.h"
#include "platform/util/mul_div.h"

namespace folvane {

namespace {

// The horizontal and vertical ruler sides of a dependence value; false for a
// value that names none.
bool SidesFor(int rulerDepend, const RulerRecord& ruler, const RulerSide** x, const RulerSide** y) {
    switch (rulerDepend) {
        case 0: *x = &ruler.RulerB; *y = &ruler.RulerL; return true;
        case 1: *x = &ruler.RulerB; *y = &ruler.RulerR; return true;
        case 2: *x = &ruler.RulerT; *y = &ruler.RulerL; return true;
        case 3: *x = &ruler.RulerT; *y = &ruler.RulerR; return true;
        default: return false;
    }
}

int Truncated(double v) {
    if (!(v > std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    if (!(v < std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

}  // namespace

WaveAxes WaveAxesFor(const WaveData& data, const QRect& rect, const RulerRecord& ruler) {
    WaveAxes axes;
    const RulerSide* xs = nullptr;
    const RulerSide* ys = nullptr;
    if (!SidesFor(data.Base.RulerDependOffset, ruler, &xs, &ys)) return axes;
    const bool vertical = data.Vert != 0;
    const RulerSide& time = vertical ? *ys : *xs;
    const RulerSide& value = vertical ? *xs : *ys;
    const int origin = vertical ? rect.y() : rect.x();
    const int extent = vertical ? rect.height() : rect.width();
    if (data.BRange != 0) {
        const int begin = Truncated(MapLinear(origin, origin + extent, time.SmallVal, time.LargeVal, data.Source.RangeBegin));
        const int end = Truncated(MapLinear(origin, origin + extent, time.SmallVal, time.LargeVal, data.Source.RangeEnd));
        axes.TimeStart = begin;
        axes.Span = static_cast<int>(std::clamp<std::int64_t>(std::int64_t(end) - begin, -1, std::numeric_limits<int>::max()));
    } else {
        axes.TimeStart = origin;
        axes.Span = extent;
    }
    axes.BandStart = vertical ? rect.x() : rect.y();
    axes.BandEnd = vertical ? rect.x() + rect.width() : rect.y() + rect.height();
    axes.ValueSmall = value.SmallVal;
    axes.ValueLarge = value.LargeVal;
    axes.Valid = true;
    return axes;
}

WaveLayout LayoutWave(const std::int16_t* samples, int count, const WaveAxes& axes) {
    WaveLayout layout;
    const int n = axes.Span;
    if (!axes.Valid || samples == nullptr || count <= 0 || n <= 0) return layout;
    const auto pos = [&](double v) { return Truncated(MapLinear(axes.BandStart, axes.BandEnd, axes.ValueSmall, axes.ValueLarge, v)); };
    if (n < count) {
        layout.Columns.reserve(static_cast<size_t>(n) + 1);
        for (int i = 0; i <= n; ++i) {
            int begin = platform::MulDiv(count, i, n + 1);
            const int end = std::min(platform::MulDiv(count, i + 1, n + 1), count);
            begin = std::clamp(begin, 0, count - 1);
            WaveColumnEntry c;
            c.Time = axes.TimeStart + i;
            c.First = c.Min = c.Max = samples[begin];
            for (int k = begin; k < std::max(end, begin + 1); ++k) {
                c.Min = std::min<double>(c.Min, samples[k]);
                c.Max = std::max<double>(c.Max, samples[k]);
                c.Last = samples[k];
            }
            c.PosFirst = pos(c.First);
            c.PosMin = pos(c.Min);
            c.PosMax = pos(c.Max);
            c.PosLast = pos(c.Last);
            layout.Columns.push_back(c);
        }
    } else {
        layout.Samples.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            WaveSampleEntry e;
            e.Time = axes.TimeStart + platform::MulDiv(n, i, count);
            e.Value = samples[i];
            e.ValuePos = pos(e.Value);
            layout.Samples.push_back(e);
        }
    }
    return layout;
}

std::vector<QLine> WaveLines(const WaveLayout& layout, bool vertical) {
    const auto pt = [vertical](int time, int value) { return vertical ? QPoint(value, time) : QPoint(time, value); };
    std::vector<QLine> lines;
    for (size_t i = 0; i + 1 < layout.Samples.size(); ++i) {
        const auto& a = layout.Samples[i];
        const auto& b = layout.Samples[i + 1];
        lines.emplace_back(pt(a.Time, a.ValuePos), pt(b.Time, b.ValuePos));
    }
    for (size_t i = 0; i < layout.Columns.size(); ++i) {
        const auto& c = layout.Columns[i];
        lines.emplace_back(pt(c.Time, c.PosMin), pt(c.Time, c.PosMax));
        if (i + 1 < layout.Columns.size()) {
            const auto& next = layout.Columns[i + 1];
            lines.emplace_back(pt(c.Time, c.PosLast), pt(next.Time, next.PosFirst));
        }
    }
    return lines;
}

WaveSamples::WaveSamples(const WaveData& data) {
    if (data.BDirect != 0) {
        if (data.Source.Samples != nullptr && data.Source.SampleCount > 0) {
            m_data = data.Source.Samples;
            m_count = data.Source.SampleCount;
        }
        return;
    }
    const platform::MappingHandle mapping = data.Source.Mapping.lock();
    if (!mapping) return;
    const std::int64_t total = static_cast<std::int64_t>(mapping->Size() / sizeof(std::int16_t));
    const std::int64_t first = std::clamp<std::int64_t>(data.Source.FirstSample, 0, total);
    const std::int64_t end = std::clamp<std::int64_t>(data.Source.EndSample, first, total);
    const std::int64_t count = std::min<std::int64_t>(end - first, std::numeric_limits<int>::max());
    if (count <= 0) return;
    m_view = platform::MapViewOfFile(mapping, platform::FILE_MAP_READ, static_cast<uint64_t>(first) * 2,
                                     static_cast<uint64_t>(count) * 2);
    if (m_view == nullptr) return;
    m_data = static_cast<const std::int16_t*>(m_view);
    m_count = static_cast<int>(count);
}

WaveSamples::~WaveSamples() {
    if (m_view != nullptr) platform::UnmapViewOfFile(m_view);
}

}  // namespace folvane
