#include "review/wave_layout.h"

#include <algorithm>

#include "platform/util/mul_div.h"

namespace wave {

const std::vector<int>& ScreenTimes() {
    static const std::vector<int> times = {10, 20, 30, 60, 120, 300, 600, 1800, 3600, 7200, 14400, kWholeNight};
    return times;
}

int EffectiveScreenTimeIndex(int stored) {
    const int n = static_cast<int>(ScreenTimes().size());
    return stored >= 0 && stored < n ? stored : kDefaultScreenTimeIndex;
}

int64_t ScreenTimeMs(int index, int64_t recordMs) {
    const int seconds = ScreenTimes()[static_cast<size_t>(EffectiveScreenTimeIndex(index))];
    if (seconds == kWholeNight) return std::max<int64_t>(recordMs, 1000);
    return static_cast<int64_t>(seconds) * 1000;
}

Layout LayoutStrips(const QRect& area, int n, int labelWidth, int scaleWidth, int axisHeight) {
    Layout out;
    const int axis = std::min(axisHeight, std::max(0, area.height()));
    const int label = std::min(labelWidth, std::max(0, area.width()));
    const int top = area.top();
    const int bottom = area.top() + area.height() - axis;  // exclusive
    const int left = area.left();
    const int right = area.left() + area.width();  // exclusive
    out.plotColumn = QRect(left + label, top, right - left - label, bottom - top);
    out.timeAxis = QRect(left + label, bottom, right - left - label, axis);
    const int height = bottom - top;
    for (int i = 0; i < n; ++i) {
        const int y0 = top + platform::MulDiv(height, i, n);
        const int y1 = top + platform::MulDiv(height, i + 1, n);
        StripGeometry g;
        g.strip = QRect(left, y0, right - left, y1 - y0);
        g.label = QRect(left, y0, label, y1 - y0);
        const int scale = std::min(scaleWidth, label);
        g.scale = QRect(left + label - scale, y0, scale, y1 - y0);
        g.plot = QRect(left + label, y0, right - left - label, y1 - y0);
        out.strips.push_back(g);
    }
    return out;
}

int StripAt(const Layout& layout, const QPoint& point) {
    for (size_t i = 0; i < layout.strips.size(); ++i) {
        if (layout.strips[i].strip.contains(point)) return static_cast<int>(i);
    }
    return -1;
}

int64_t ClampBegin(int64_t beginMs, int64_t lengthMs, int64_t recordMs) {
    const int64_t last = std::max<int64_t>(0, recordMs - lengthMs);
    return std::clamp<int64_t>(beginMs, 0, last);
}

int64_t PageBegin(int64_t beginMs, int pages, int64_t lengthMs, int64_t recordMs) {
    return ClampBegin(beginMs + pages * lengthMs, lengthMs, recordMs);
}

int64_t StepBegin(int64_t beginMs, int steps, int64_t lengthMs, int64_t recordMs) {
    return ClampBegin(beginMs + steps * std::max<int64_t>(1, lengthMs / 10), lengthMs, recordMs);
}

int64_t RecentreBegin(int64_t beginMs, int64_t oldLengthMs, int64_t newLengthMs, int64_t recordMs) {
    const int64_t centre = beginMs + oldLengthMs / 2;
    return ClampBegin(centre - newLengthMs / 2, newLengthMs, recordMs);
}

double ZoomIn(double zoom) { return std::min(zoom * 2.0, 64.0); }
double ZoomOut(double zoom) { return std::max(zoom / 2.0, 1.0 / 64.0); }

}  // namespace wave
