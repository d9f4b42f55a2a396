#pragma once

// Filtering of one channel's samples: the channel's own filter coefficients
// when the configuration gives them, otherwise Butterworth high-pass, low-pass
// and notch sections designed from its cut-offs. Always applied forward and
// backward (zero phase: no delay between channels), saturated to 16 bits.

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QFile;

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

// A vector whose growth leaves the new elements unset, for scratch buffers
// that are written whole before they are read: zeroing them on each worker's
// first blocks took a good share of the filter's time.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template <class U>
    UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... A>
    void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
};
template <class T>
using ScratchVector = std::vector<T, UninitializedAllocator<T>>;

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
    static int16_t Saturate(double v) {
        if (!(v < 32767.0)) return v != v ? int16_t(0) : int16_t(32767);
        if (v <= -32768.0) return int16_t(-32768);
        // Halves away from zero; the conversion truncates.
        return static_cast<int16_t>(v >= 0 ? v + 0.5 : v - 0.5);
    }

    // Saturate of each value, several at a time.
    static void SaturateSpan(const double* in, size_t n, int16_t* out);

    // Samples after which a wrong starting state no longer shows in one pass
    // (its impulse response has died below 1e-10). 0 when it does not die
    // within an hour of signal: such a filter runs over the whole channel.
    size_t SettleLength() const;

    // Block [begin, end) of the whole-channel result on in[0, n), filtered
    // with SettleLength() samples of real signal on either side (the channel's
    // own end extension where the block reaches an end), written to
    // out[0, end - begin). Blocks of one channel may run at once; their
    // samples differ from the whole-channel filter by far less than half a
    // unit. With settle 0 only the whole channel is a valid block.
    bool FilterBlock(const int16_t* in, size_t n, size_t begin, size_t end, int16_t* out,
                     const std::atomic<int>* cancel = nullptr) const;
    bool FilterBlock(const double* in, size_t n, size_t begin, size_t end, double* out,
                     const std::atomic<int>* cancel = nullptr) const;
    // The same where in[k] holds sample first + k of the channel; it must
    // hold at least the samples BlockInput gives.
    bool FilterBlock(const int16_t* in, size_t first, size_t n, size_t begin, size_t end, int16_t* out,
                     const std::atomic<int>* cancel = nullptr) const;
    // A block to filter: in[k] holds sample first + k (at least the samples
    // BlockInput gives), the result goes to out[0, end - begin).
    struct Block {
        const int16_t* in;
        size_t first;
        size_t begin, end;
        int16_t* out;
    };
    // Two blocks of one channel of n samples filtered side by side, in about
    // the time of one; each comes out as FilterBlock gives it.
    bool FilterBlockPair(const Block& a, const Block& b, size_t n, const std::atomic<int>* cancel = nullptr) const;
    // Blocks a worker filters at once (FilterBlockPair).
    static constexpr size_t kSideBySide = 2;
    // Samples [from, to) of the channel into out; false when they cannot be had.
    using TakeSamples = std::function<bool(size_t from, size_t to, int16_t* out)>;
    // Results for samples [at, at + count) of the channel; false when they cannot be put.
    using GiveSamples = std::function<bool(size_t at, const int16_t* samples, size_t count)>;
    // One block or two side by side, taken and given a piece at a time, so
    // that no whole copy of a block is held beside the padded one it is
    // filtered in. Each comes out as FilterBlock gives it. 1 done, 0 take or
    // give failed, -1 cancelled.
    int FilterBlocksInPieces(const std::pair<size_t, size_t>* blocks, size_t count, size_t n, const TakeSamples& take,
                             const GiveSamples& give, const std::atomic<int>* cancel = nullptr) const;
    // The samples [first, last) of a channel of n samples that filtering the
    // block [begin, end) reads.
    std::pair<size_t, size_t> BlockInput(size_t n, size_t begin, size_t end) const;

    // The blocks a channel of n samples is cut into (one when the filter
    // cannot be cut or the channel is short).
    std::vector<std::pair<size_t, size_t>> Blocks(size_t n) const;

private:
    // Fills the buffer with the block's span and end extensions (their
    // number in *total); returns where the block starts in it.
    template <class T>
    size_t Extend(const T* in, size_t first, size_t n, size_t begin, size_t end, ScratchVector<double>& buffer,
                  size_t* total) const;
    // Extend for samples taken a piece at a time; false when take fails.
    bool ExtendFrom(const TakeSamples& take, size_t n, size_t begin, size_t end, ScratchVector<double>& buffer,
                    size_t* total, size_t* mid) const;
    template <class T, class Out>
    bool FilterBlockOf(const T* in, size_t first, size_t n, size_t begin, size_t end, Out* out,
                       const std::atomic<int>* cancel) const;
    // The span a block is filtered over, its end extensions included.
    struct Reach {
        size_t from, to, left, right;
    };
    Reach ReachOf(size_t n, size_t begin, size_t end) const;
    void MeasureSettle();
    // Samples added at each end: long enough for the slowest corner to settle.
    size_t PadLength(size_t n) const;
    bool FilterPadded(double* ext, size_t total, const std::atomic<int>* cancel) const;
    bool FilterPaddedPair(double* ext0, size_t total0, double* ext1, size_t total1,
                          const std::atomic<int>* cancel) const;

    std::vector<Stage> m_stages;
    double m_dSampleRate = 0.0;
    double m_dLowestEdge = 0.0;  // Hz; the slowest corner, for the end extension
    size_t m_settle = 0;
};

// Filtering of one channel file into another in blocks that may run on
// several threads at once. Each block reads the part of the raw file it needs
// and is written to a temporary file as it is done, so neither file is held
// whole; the temporary is renamed only when every block is done, so a mapped
// old file is never truncated and a failed or cancelled run leaves no
// filtered file. The raw file may still be growing: a block may run once
// the raw file holds the samples it needs (NeededSamples).
class ChannelFileFilter {
public:
    ChannelFileFilter() = default;
    ~ChannelFileFilter();
    ChannelFileFilter(const ChannelFileFilter&) = delete;
    ChannelFileFilter& operator=(const ChannelFileFilter&) = delete;

    // False with the reason in *error when a file cannot be opened or made.
    bool Open(const QString& rawPath, const QString& fltPath, const ChannelFilter& filter, QString* error);
    // The same for a raw file that will hold `samples` samples once written.
    bool Open(const QString& rawPath, size_t samples, const QString& fltPath, const ChannelFilter& filter,
              QString* error);
    // Where the raw samples come from when not from a file: fills
    // out[0, to - from) with the channel's samples [from, to); false when
    // they cannot be had.
    using SampleSource = std::function<bool(size_t from, size_t to, int16_t* out)>;
    // The same for a channel of `samples` samples read from the source.
    bool Open(SampleSource source, size_t samples, const QString& fltPath, const ChannelFilter& filter,
              QString* error);
    size_t BlockCount() const { return m_blocks.size(); }
    // The raw samples [InputFirst(index), NeededSamples(index)) the block reads.
    size_t NeededSamples(size_t index) const;
    size_t InputFirst(size_t index) const;
    // 1 done, 0 failure (reason in *error), -1 cancelled.
    int RunBlock(size_t index, const std::atomic<int>* cancel, QString* error) const;
    // Two blocks side by side; the same results.
    int RunBlockPair(size_t first, size_t second, const std::atomic<int>* cancel, QString* error) const;
    // The blocks two by two (RunBlockPair), the last one alone when their
    // count is odd.
    int RunBlocks(const size_t* indices, size_t count, const std::atomic<int>* cancel, QString* error) const;
    // Renames the result into place after all blocks ran (ok), else removes it.
    // 1 done, 0 failure (reason in *error), -1 not ok (nothing written).
    int Finish(bool ok, QString* error);

private:
    void Close();
    // The raw samples [from, to) into out.
    bool ReadSamples(size_t from, size_t to, int16_t* out, QString* error) const;
    // Results for samples [at, at + count).
    bool WriteSamples(size_t at, const int16_t* samples, size_t count, QString* error) const;
    // Blocks of the file side by side (FilterBlocksInPieces), read and written
    // through ReadSamples and WriteSamples.
    int RunSpans(const std::pair<size_t, size_t>* blocks, size_t count, const std::atomic<int>* cancel,
                 QString* error) const;

    ChannelFilter m_filter;
    QString m_fltPath;
    SampleSource m_source;
    std::unique_ptr<class QFile> m_in;
    std::unique_ptr<class QFile> m_out;
    int m_inFd = -1;
    int m_fd = -1;
    size_t m_count = 0;
    std::vector<std::pair<size_t, size_t>> m_blocks;
};

// Filters a raw channel file into a filtered one (the blocks one after the
// other). 1 done, 0 failure (reason in *error), -1 cancelled (nothing written).
int FilterChannelFile(const QString& rawPath, const QString& fltPath, const ChannelFilter& filter,
                      const std::atomic<int>* cancel = nullptr, QString* error = nullptr);
