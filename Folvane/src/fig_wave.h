#pragma once

// The geometry of an auto-wave figure: 16-bit samples laid across the item,
// one entry per sample while they fit, else one min-max column per pixel.

#include <QLine>
#include <QRect>

#include <cstdint>
#include <vector>

#include "Folvane/src/property_records.h"

namespace folvane {

struct WaveSampleEntry {
    int Time = 0;  // device pixels along the time axis
    double Value = 0.0;
    int ValuePos = 0;
};

struct WaveColumnEntry {
    int Time = 0;
    double First = 0.0, Min = 0.0, Max = 0.0, Last = 0.0;
    int PosFirst = 0, PosMin = 0, PosMax = 0, PosLast = 0;
};

// Where the wave goes: the time axis from TimeStart over Span pixels, values
// mapped from [ValueSmall, ValueLarge] onto the band [BandStart, BandEnd].
struct WaveAxes {
    bool Valid = false;  // false: the ruler choice names no sides
    int TimeStart = 0;
    int Span = 0;
    double BandStart = 0.0, BandEnd = 0.0;
    double ValueSmall = 0.0, ValueLarge = 0.0;
};

struct WaveLayout {
    std::vector<WaveSampleEntry> Samples;  // only one of the two is filled
    std::vector<WaveColumnEntry> Columns;
};

// The axes of a figure in the item rectangle, scaled by the control's rulers
// (RulerDependOffset picks the sides; Vert puts time down the rectangle).
WaveAxes WaveAxesFor(const WaveData& data, const QRect& rect, const RulerRecord& ruler);

// Fewer pixels than samples: Span + 1 columns, column i covering samples
// MulDiv(N, i, Span + 1) up to MulDiv(N, i + 1, Span + 1). Otherwise one entry
// per sample at TimeStart + MulDiv(Span, i, N). Nothing for a span of 0 or less.
WaveLayout LayoutWave(const std::int16_t* samples, int count, const WaveAxes& axes);

// The lines the item strokes: entry to entry, or per column its min-max bar
// and a joint from its last value to the next column's first. Points are
// (time, value) for a horizontal wave and (value, time) for a vertical one.
std::vector<QLine> WaveLines(const WaveLayout& layout, bool vertical);

// The samples a figure draws, held for as long as this lives: the record's
// pointer and count (BDirect), or a read view of its file mapping over the
// sample range, clamped to the mapping. Empty when there is nothing to read.
class WaveSamples {
public:
    explicit WaveSamples(const WaveData& data);
    ~WaveSamples();
    WaveSamples(const WaveSamples&) = delete;
    WaveSamples& operator=(const WaveSamples&) = delete;

    const std::int16_t* Data() const { return m_data; }
    int Count() const { return m_count; }

private:
    const std::int16_t* m_data = nullptr;
    int m_count = 0;
    const void* m_view = nullptr;
};

}  // namespace folvane
