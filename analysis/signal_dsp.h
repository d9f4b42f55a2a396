#pragma once

// Small signal helpers shared by the channel analyses: zero-phase Butterworth
// filtering (designed by liquid-dsp), decimation, sliding extrema and
// percentiles, and runs of a mask. All work on float sample arrays; times are
// sample indices unless a name says otherwise.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vsig {

// Half-open span of sample indices [begin, end).
struct Span {
    int64_t begin = 0;
    int64_t end = 0;
    int64_t length() const { return end - begin; }
};

std::vector<float> ToFloat(const int16_t* samples, size_t count);

// Zero-phase Butterworth filters (forward and backward pass). A cut-off of
// 0 or at/above Nyquist leaves that side unfiltered. The signal's first value
// is taken out before filtering and the filter is primed on it, so a DC offset
// gives no start-up transient.
void HighPassZeroPhase(std::vector<float>& x, double rate, double cutoffHz, unsigned order = 2);
void LowPassZeroPhase(std::vector<float>& x, double rate, double cutoffHz, unsigned order = 2);
void BandPassZeroPhase(std::vector<float>& x, double rate, double lowHz, double highHz, unsigned order = 2);
// The same over n values in place.
void HighPassZeroPhase(float* x, size_t n, double rate, double cutoffHz, unsigned order = 2);
void LowPassZeroPhase(float* x, size_t n, double rate, double cutoffHz, unsigned order = 2);
// BandPassZeroPhase over kLanes signals of n values each, side by side in
// the elements of a vector: x holds them interleaved (value i of signal l at
// x[i * kLanes + l]). Each comes out bit for bit as it does alone, in about
// the time of one (the filter's feedback, not its arithmetic, sets the pace
// of one signal).
constexpr size_t kLanes = 4;
void BandPassZeroPhaseLanes(float* x, size_t n, double rate, double lowHz, double highHz, unsigned order = 2);

// Mean of each block of `factor` samples (the last partial block included).
std::vector<float> DecimateMean(const float* x, size_t n, int factor);
std::vector<float> DecimateMean(const int16_t* x, size_t n, int factor);
// The same into out, (n + factor - 1) / factor values.
void DecimateMean(const int16_t* x, size_t n, int factor, float* out);
void DecimateMean(const float* x, size_t n, int factor, float* out);

// Centred sliding maximum / minimum over [i - half, i + half], clipped to the array.
std::vector<float> SlidingMax(const std::vector<float>& x, int half);
std::vector<float> SlidingMin(const std::vector<float>& x, int half);

// Centred moving average over [i - half, i + half] (clipped at the ends).
std::vector<float> MovingAverage(const std::vector<float>& x, int half);
void MovingAverage(const float* x, size_t n, int half, float* out);

// Trailing moving average over [i - window + 1, i] (clipped at the start).
std::vector<float> TrailingAverage(const std::vector<float>& x, int window);

// Running median of odd width 2*half+1 (clipped at the ends).
std::vector<float> MedianFilter(const std::vector<float>& x, int half);
void MedianFilter(const float* x, size_t n, int half, float* out);

// For every i, the q-quantile (0..1) of the values x[j] with mask[j] set in the
// window [i - before, i + after]. Where the window holds fewer than minCount
// values the previous result is carried (or `fallback` before the first).
// Values are quantised into `bins` buckets over [lo, hi]; the result is exact to
// one bucket.
std::vector<float> RollingQuantile(const std::vector<float>& x, const std::vector<uint8_t>& mask,
                                   int before, int after, double q, float lo, float hi,
                                   int bins, int minCount, float fallback);
void RollingQuantile(const float* x, const uint8_t* mask, size_t n, int before, int after, double q, float lo,
                     float hi, int bins, int minCount, float fallback, float* out);

// Quantile of a set of values (copied); 0 for an empty set.
float Quantile(std::vector<float> values, double q);
// The same over [first, last), reordered in place.
float Quantile(float* first, float* last, double q);

// Runs of set entries of a mask, as spans, keeping those of at least minLength.
std::vector<Span> Runs(const std::vector<uint8_t>& mask, int64_t minLength = 1);
std::vector<Span> Runs(const uint8_t* mask, size_t n, int64_t minLength = 1);

// Clears runs of unset entries shorter than maxGap that lie between set entries.
void CloseGaps(std::vector<uint8_t>& mask, int64_t maxGap);
void CloseGaps(uint8_t* mask, size_t n, int64_t maxGap);

// Milliseconds of a sample index at a rate.
inline int64_t IndexToMs(double index, double rate) {
    return rate > 0 ? static_cast<int64_t>(index * 1000.0 / rate + 0.5) : 0;
}

// Sample index of a millisecond time, rounded, clamped to [0, count].
int64_t MsToIndex(int64_t ms, double rate, int64_t count);

}  // namespace vsig
