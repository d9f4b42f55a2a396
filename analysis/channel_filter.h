#pragma once

// Filtering of one channel's samples: the channel's own filter coefficients
// when the configuration gives them, otherwise Butterworth high-pass, low-pass
// and notch sections designed from its cut-offs. Always applied forward and
// backward (zero phase: no delay between channels), saturated to 16 bits.

#include <QString>
#include <atomic>
#include <cstdint>
#include <vector>

// What the configuration says about a channel's filter.
struct ChannelFilterSettings {
    double LFCutoff = 0.0;  // Hz; 0 (or at/above Nyquist): no high-pass
    double HFCutoff = 0.0;  // Hz; 0 (or at/above Nyquist): no low-pass
    int IsNotch = 0;
    double Notch = 50.0;  // Hz
    // Transfer-function coefficients of the channel's own filter (empty: none).
    std::vector<double> numerator;
    std::vector<double> denominator;
};

// Channels that carry codes or trend values (SpO2, pulse rate, body position)
// and are never filtered.
bool IsTrendChannel(const QString& name);

class ChannelFilter {
public:
    // One stage: b[0..n] / a[0..n], a[0] == 1.
    struct Stage {
        std::vector<double> b;
        std::vector<double> a;
    };

    // Butterworth orders of the designed sections (each applied twice).
    static constexpr unsigned kHighPassOrder = 2;
    static constexpr unsigned kLowPassOrder = 2;
    // Width of the notch in Hz at -3 dB of one pass.
    static constexpr double kNotchWidth = 4.0;

    // The filter of a channel sampled at sampleRate Hz. Without usable settings
    // the filter passes the samples through unchanged.
    static ChannelFilter Design(const ChannelFilterSettings& settings, double sampleRate);
    static ChannelFilter PassThrough() { return ChannelFilter(); }

    bool IsPassThrough() const { return m_stages.empty(); }
    const std::vector<Stage>& Stages() const { return m_stages; }
    double SampleRate() const { return m_dSampleRate; }

    // Magnitude of one pass at a frequency (Hz); zero-phase filtering gives
    // its square.
    double Magnitude(double hz) const;

    // Filters in place, forward then backward. The state runs through the
    // whole signal; the ends are extended by odd reflection so that they start
    // settled. Checks *cancel once per second of signal; false when it stopped.
    bool Apply(std::vector<double>& x, const std::atomic<int>* cancel = nullptr) const;

    // The same on 16-bit samples, the result rounded and saturated in place.
    bool ApplyToSamples(int16_t* samples, size_t n, const std::atomic<int>* cancel = nullptr) const;

    // Rounds to the nearest integer (halves away from zero) and saturates to int16.
    static void ToInt16(const std::vector<double>& x, int16_t* out);
    static int16_t Saturate(double v);

private:
    // Samples added at each end: long enough for the slowest corner to settle.
    size_t PadLength(size_t n) const;
    bool FilterPadded(double* ext, size_t total, const std::atomic<int>* cancel) const;

    std::vector<Stage> m_stages;
    double m_dSampleRate = 0.0;
    double m_dLowestEdge = 0.0;  // Hz; the slowest corner, for the end extension
};

// Filters a raw channel file into a filtered one (written whole under a
// temporary name, then renamed, so a mapped old file is never truncated).
// 1 done, 0 failure (reason in *error), -1 cancelled (nothing written).
int FilterChannelFile(const QString& rawPath, const QString& fltPath, const ChannelFilter& filter,
                      const std::atomic<int>* cancel = nullptr, QString* error = nullptr);
