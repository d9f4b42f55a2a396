#include "analysis/channel_filter.h"

// <complex> first: liquid then uses std::complex<float> for its complex type.
#include <complex>

#include <liquid/liquid.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <limits>
#include <memory>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "app/channel_names.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/replace_file.h"
#include "platform/fs/safe_save.h"

namespace {

std::vector<ChannelFilter::Stage> SosToStages(const float* b, const float* a, unsigned sections) {
    std::vector<ChannelFilter::Stage> stages;
    for (unsigned s = 0; s < sections; ++s) {
        ChannelFilter::Stage st;
        const double a0 = a[3 * s];
        for (int k = 0; k < 3; ++k) {
            st.b.push_back(b[3 * s + k] / a0);
            st.a.push_back(a[3 * s + k] / a0);
        }
        stages.push_back(std::move(st));
    }
    return stages;
}

std::vector<ChannelFilter::Stage> Butterworth(liquid_iirdes_bandtype band, unsigned order, double fc) {
    const unsigned sections = (order + 1) / 2;
    std::vector<float> b(3 * sections), a(3 * sections);
    if (liquid_iirdes(LIQUID_IIRDES_BUTTER, band, LIQUID_IIRDES_SOS, order, static_cast<float>(fc), 0.0f, 1.0f,
                      60.0f, b.data(), a.data()) != 0)
        return {};
    return SosToStages(b.data(), a.data(), sections);
}

// The first-order Butterworth prototype turned into a band-stop around f0
// (normalised to the sample rate), (s² + 1) / (s² + B s + 1), through the
// bilinear transform pre-warped so that its centre falls on f0 and its one-pass
// -3 dB edges lie width apart.
std::vector<ChannelFilter::Stage> Notch(double f0, double width) {
    const double f1 = std::max(f0 - width / 2, 1e-6);
    const double f2 = std::min(f0 + width / 2, 0.499999);
    const double m = 1.0 / std::tan(M_PI * f0);
    const double bw = (std::tan(M_PI * f2) - std::tan(M_PI * f1)) * m;
    const double m2 = m * m;
    const double a0 = m2 + bw * m + 1;
    ChannelFilter::Stage st;
    st.b = {(m2 + 1) / a0, 2 * (1 - m2) / a0, (m2 + 1) / a0};
    st.a = {1.0, 2 * (1 - m2) / a0, (m2 - bw * m + 1) / a0};
    return {st};
}

// Transposed direct form II through one stage, starting in the steady state
// of a constant input equal to the first sample.
bool RunStage(const ChannelFilter::Stage& st, double* x, size_t n, size_t checkEvery,
              const std::atomic<int>* cancel) {
    const size_t order = st.a.size() - 1;
    if (order == 0 || st.b.size() != st.a.size()) return true;
    std::vector<double> z(order + 1, 0.0);
    double sumB = 0, sumA = 0;
    for (double v : st.b) sumB += v;
    for (double v : st.a) sumA += v;
    if (n > 0 && std::fabs(sumA) > 1e-12) {
        const double u = x[0];
        const double y = u * sumB / sumA;
        double acc = 0;
        for (size_t k = order; k >= 1; --k) {
            acc += st.b[k] * u - st.a[k] * y;
            z[k - 1] = acc;
        }
    }
    const double* b = st.b.data();
    const double* a = st.a.data();
    for (size_t i = 0; i < n; ++i) {
        if (cancel != nullptr && i % checkEvery == 0 && cancel->load() != 0) return false;
        const double in = x[i];
        const double out = b[0] * in + z[0];
        for (size_t k = 1; k < order; ++k) z[k - 1] = b[k] * in - a[k] * out + z[k];
        z[order - 1] = b[order] * in - a[order] * out;
        x[i] = out;
    }
    return true;
}

}  // namespace

bool IsTrendChannel(const QString& name) {
    if (SameChannelName(name, QStringLiteral("Pulse")) || SameChannelName(name, QStringLiteral("Pos"))) return true;
    QString n = name.trimmed().toLower();
    n.remove(' ');
    n.remove('_');
    return n.startsWith("spo2") || n.startsWith("sao2") || n == "pulse" || n == "pr" || n == "pos" ||
           n.startsWith("position") || n.startsWith("bodypos");
}

ChannelFilter ChannelFilter::Design(const ChannelFilterSettings& s, double sampleRate) {
    ChannelFilter f;
    f.m_dSampleRate = sampleRate;
    if (!(sampleRate > 0)) return f;
    const double nyquist = sampleRate / 2;

    if (!s.numerator.empty() && s.numerator.size() == s.denominator.size() && s.denominator[0] != 0.0) {
        Stage st;
        for (size_t k = 0; k < s.numerator.size(); ++k) {
            st.b.push_back(s.numerator[k] / s.denominator[0]);
            st.a.push_back(s.denominator[k] / s.denominator[0]);
        }
        if (st.a.size() > 1) {
            f.m_stages.push_back(std::move(st));
            f.m_dLowestEdge = 0.0;
        }
        f.MeasureSettle();
        return f;
    }

    double lowest = std::numeric_limits<double>::infinity();
    auto add = [&f](std::vector<Stage> stages) {
        for (auto& st : stages) f.m_stages.push_back(std::move(st));
    };
    if (s.LFCutoff > 0 && s.LFCutoff < nyquist) {
        add(Butterworth(LIQUID_IIRDES_HIGHPASS, kHighPassOrder, s.LFCutoff / sampleRate));
        lowest = std::min(lowest, s.LFCutoff);
    }
    if (s.HFCutoff > 0 && s.HFCutoff < nyquist) {
        add(Butterworth(LIQUID_IIRDES_LOWPASS, kLowPassOrder, s.HFCutoff / sampleRate));
        lowest = std::min(lowest, s.HFCutoff);
    }
    if (s.IsNotch != 0 && s.Notch > 0 && s.Notch < nyquist) {
        add(Notch(s.Notch / sampleRate, kNotchWidth / sampleRate));
        lowest = std::min(lowest, kNotchWidth);
    }
    f.m_dLowestEdge = std::isfinite(lowest) ? lowest : 0.0;
    f.MeasureSettle();
    return f;
}

double ChannelFilter::Magnitude(double hz) const {
    if (IsPassThrough() || !(m_dSampleRate > 0)) return 1.0;
    const std::complex<double> z1 = std::polar(1.0, -2 * M_PI * hz / m_dSampleRate);  // z^-1
    std::complex<double> h = 1.0;
    for (const Stage& st : m_stages) {
        std::complex<double> num = 0, den = 0, p = 1;
        for (size_t k = 0; k < st.b.size(); ++k) {
            num += st.b[k] * p;
            den += st.a[k] * p;
            p *= z1;
        }
        h *= num / den;
    }
    return std::abs(h);
}

size_t ChannelFilter::PadLength(size_t n) const {
    if (n < 2) return 0;
    size_t order = 0;
    for (const Stage& st : m_stages) order += st.a.size() - 1;
    size_t padlen = 3 * (order + 1);
    const double slowest = m_dLowestEdge > 0 ? m_dLowestEdge : 1.0;
    padlen = std::max(padlen, static_cast<size_t>(std::ceil(3 * m_dSampleRate / slowest)));
    return std::min(padlen, n - 1);
}

namespace {

struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One second-order section in direct form I (its feedback path is one
// multiply and one subtract long), on a double or on a pair of them.
template <class T>
inline T Section(T v, T b0, T b1, T b2, T a1, T a2, T& x1, T& x2, T& y1, T& y2) {
    const T y = (b0 * v + b1 * x1 + b2 * x2 - a2 * y2) - a1 * y1;
    x2 = x1;
    x1 = v;
    y2 = y1;
    y1 = y;
    return y;
}

// The cascade of N second-order sections over x[from, to) in one direction,
// with the states held in locals so that they stay in registers.
template <size_t N>
[[gnu::always_inline]] inline void BiquadSpanOf(Biquad* q, double* x, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) {
    double b0[N], b1[N], b2[N], a1[N], a2[N], x1[N], x2[N], y1[N], y2[N];
    for (size_t k = 0; k < N; ++k) {
        b0[k] = q[k].b0, b1[k] = q[k].b1, b2[k] = q[k].b2, a1[k] = q[k].a1, a2[k] = q[k].a2;
        x1[k] = q[k].x1, x2[k] = q[k].x2, y1[k] = q[k].y1, y2[k] = q[k].y2;
    }
    for (ptrdiff_t j = from; j != to; j += step) {
        double v = x[j];
        for (size_t k = 0; k < N; ++k) v = Section(v, b0[k], b1[k], b2[k], a1[k], a2[k], x1[k], x2[k], y1[k], y2[k]);
        x[j] = v;
    }
    for (size_t k = 0; k < N; ++k) q[k].x1 = x1[k], q[k].x2 = x2[k], q[k].y1 = y1[k], q[k].y2 = y2[k];
}

// The same compiled for AVX where the processor has it: its three-operand
// forms leave out the register copies. No fused multiply-adds (AVX alone
// brings none), so the results are those of the plain form.
template <size_t N>
__attribute__((target("avx"))) void BiquadSpanAvx(Biquad* q, double* x, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) {
    BiquadSpanOf<N>(q, x, from, to, step);
}
template <size_t N>
void BiquadSpanPlain(Biquad* q, double* x, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) {
    BiquadSpanOf<N>(q, x, from, to, step);
}
bool HasAvx() {
    static const bool has = __builtin_cpu_supports("avx");
    return has;
}
bool HasAvx2() {
#if defined(__x86_64__)
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
#else
    return false;
#endif
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void WidenAvx2(const int16_t* in, size_t n, double* out) {
    for (size_t i = 0; i < n; ++i) out[i] = in[i];
}

// Saturate of four values, as the two-at-a-time form in SaturateSpan.
__attribute__((target("avx2"), always_inline)) inline __m128i SaturateFourAvx2(const double* p) {
    const __m256d hi = _mm256_set1_pd(32767.0), lo = _mm256_set1_pd(-32768.0);
    const __m256d half = _mm256_set1_pd(0.5), sign = _mm256_set1_pd(-0.0);
    const __m256d x = _mm256_loadu_pd(p);
    __m256d v = _mm256_max_pd(_mm256_min_pd(x, hi), lo);
    v = _mm256_and_pd(v, _mm256_cmp_pd(x, x, _CMP_EQ_OQ));
    const __m256d negative = _mm256_and_pd(_mm256_cmp_pd(v, _mm256_setzero_pd(), _CMP_LT_OQ), sign);
    v = _mm256_add_pd(v, _mm256_or_pd(half, negative));
    return _mm256_cvttpd_epi32(v);
}

// Saturate of each value, eight at a time; returns how many it did.
__attribute__((target("avx2"))) size_t SaturateAvx2(const double* in, size_t n, int16_t* out) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_packs_epi32(SaturateFourAvx2(in + i), SaturateFourAvx2(in + i + 4)));
    return i;
}
#endif

// Samples as doubles.
void Widen(const int16_t* in, size_t n, double* out) {
#if defined(__x86_64__)
    if (HasAvx2()) return WidenAvx2(in, n, out);
#endif
    for (size_t i = 0; i < n; ++i) out[i] = in[i];
}
template <size_t N>
void BiquadSpan(Biquad* q, double* x, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) {
    (HasAvx() ? BiquadSpanAvx<N> : BiquadSpanPlain<N>)(q, x, from, to, step);
}

void BiquadSpan(Biquad* q, size_t count, double* x, ptrdiff_t from, ptrdiff_t to, ptrdiff_t step) {
    // Up to four sections at a time; a longer cascade runs in groups.
    while (count > 0) {
        const size_t now = std::min<size_t>(count, 4);
        switch (now) {
            case 1: BiquadSpan<1>(q, x, from, to, step); break;
            case 2: BiquadSpan<2>(q, x, from, to, step); break;
            case 3: BiquadSpan<3>(q, x, from, to, step); break;
            default: BiquadSpan<4>(q, x, from, to, step); break;
        }
        q += now;
        count -= now;
    }
}

// Start settled on a constant input u.
void Prime(std::vector<Biquad>& q, double u) {
    for (Biquad& s : q) {
        const double sumA = 1 + s.a1 + s.a2;
        const double y = std::fabs(sumA) > 1e-12 ? u * (s.b0 + s.b1 + s.b2) / sumA : 0.0;
        s.x1 = s.x2 = u;
        s.y1 = s.y2 = y;
        u = y;
    }
}

// Samples [done, total) of one pass over x (forward: from the start,
// backward: from the end), in chunks between looks at the cancel word.
bool PassRest(std::vector<Biquad>& q, double* x, ptrdiff_t total, ptrdiff_t done, bool forward, size_t checkEvery,
              const std::atomic<int>* cancel) {
    const ptrdiff_t chunk = static_cast<ptrdiff_t>(checkEvery);
    while (done < total) {
        if (cancel != nullptr && cancel->load() != 0) return false;
        const ptrdiff_t end = std::min(total, done + chunk);
        if (forward) BiquadSpan(q.data(), q.size(), x, done, end, 1);
        else BiquadSpan(q.data(), q.size(), x, total - 1 - done, total - 1 - end, -1);
        done = end;
    }
    return true;
}

// Every stage a second-order section: the whole cascade runs per sample.
bool RunBiquads(std::vector<Biquad> q, double* x, size_t n, bool forward, size_t checkEvery,
                const std::atomic<int>* cancel) {
    if (n == 0) return true;
    Prime(q, forward ? x[0] : x[n - 1]);
    return PassRest(q, x, static_cast<ptrdiff_t>(n), 0, forward, checkEvery, cancel);
}

typedef double Pair __attribute__((vector_size(16)));

// Two signals through one cascade side by side, one in each half of a
// vector: the same operations in the same order as BiquadSpan, so each comes
// out as it would alone, in about the time of one (the feedback, not the
// arithmetic, sets the pace of one signal).
template <size_t N>
[[gnu::always_inline]] inline void BiquadSpanPairOf(Biquad* q0, Biquad* q1, double* x0, double* x1, ptrdiff_t i0, ptrdiff_t i1, ptrdiff_t count,
                    ptrdiff_t step) {
    Pair b0[N], b1[N], b2[N], a1[N], a2[N], x1s[N], x2s[N], y1s[N], y2s[N];
    for (size_t k = 0; k < N; ++k) {
        b0[k] = Pair{q0[k].b0, q0[k].b0}, b1[k] = Pair{q0[k].b1, q0[k].b1}, b2[k] = Pair{q0[k].b2, q0[k].b2};
        a1[k] = Pair{q0[k].a1, q0[k].a1}, a2[k] = Pair{q0[k].a2, q0[k].a2};
        x1s[k] = Pair{q0[k].x1, q1[k].x1}, x2s[k] = Pair{q0[k].x2, q1[k].x2};
        y1s[k] = Pair{q0[k].y1, q1[k].y1}, y2s[k] = Pair{q0[k].y2, q1[k].y2};
    }
    for (ptrdiff_t j = 0; j < count; ++j, i0 += step, i1 += step) {
        Pair v = {x0[i0], x1[i1]};
        for (size_t k = 0; k < N; ++k)
            v = Section(v, b0[k], b1[k], b2[k], a1[k], a2[k], x1s[k], x2s[k], y1s[k], y2s[k]);
        x0[i0] = v[0];
        x1[i1] = v[1];
    }
    for (size_t k = 0; k < N; ++k) {
        q0[k].x1 = x1s[k][0], q0[k].x2 = x2s[k][0], q0[k].y1 = y1s[k][0], q0[k].y2 = y2s[k][0];
        q1[k].x1 = x1s[k][1], q1[k].x2 = x2s[k][1], q1[k].y1 = y1s[k][1], q1[k].y2 = y2s[k][1];
    }
}

// The same compiled for AVX where the processor has it (see BiquadSpan).
template <size_t N>
__attribute__((target("avx"))) void BiquadSpanPairAvx(Biquad* q0, Biquad* q1, double* x0, double* x1, ptrdiff_t i0,
                                                       ptrdiff_t i1, ptrdiff_t count, ptrdiff_t step) {
    BiquadSpanPairOf<N>(q0, q1, x0, x1, i0, i1, count, step);
}
template <size_t N>
void BiquadSpanPairPlain(Biquad* q0, Biquad* q1, double* x0, double* x1, ptrdiff_t i0, ptrdiff_t i1, ptrdiff_t count,
                         ptrdiff_t step) {
    BiquadSpanPairOf<N>(q0, q1, x0, x1, i0, i1, count, step);
}
template <size_t N>
void BiquadSpanPair(Biquad* q0, Biquad* q1, double* x0, double* x1, ptrdiff_t i0, ptrdiff_t i1, ptrdiff_t count,
                    ptrdiff_t step) {
    (HasAvx() ? BiquadSpanPairAvx<N> : BiquadSpanPairPlain<N>)(q0, q1, x0, x1, i0, i1, count, step);
}

void BiquadSpanPair(Biquad* q0, Biquad* q1, size_t sections, double* x0, double* x1, ptrdiff_t i0, ptrdiff_t i1,
                    ptrdiff_t count, ptrdiff_t step) {
    // In the groups BiquadSpan uses.
    while (sections > 0) {
        const size_t now = std::min<size_t>(sections, 4);
        switch (now) {
            case 1: BiquadSpanPair<1>(q0, q1, x0, x1, i0, i1, count, step); break;
            case 2: BiquadSpanPair<2>(q0, q1, x0, x1, i0, i1, count, step); break;
            case 3: BiquadSpanPair<3>(q0, q1, x0, x1, i0, i1, count, step); break;
            default: BiquadSpanPair<4>(q0, q1, x0, x1, i0, i1, count, step); break;
        }
        q0 += now;
        q1 += now;
        sections -= now;
    }
}

// One pass over two signals at once: side by side while both have samples,
// then the longer alone.
bool RunBiquadsPair(const std::vector<Biquad>& coefficients, double* x0, size_t n0, double* x1, size_t n1,
                    bool forward, size_t checkEvery, const std::atomic<int>* cancel) {
    if (n0 == 0 || n1 == 0)
        return RunBiquads(coefficients, x0, n0, forward, checkEvery, cancel) &&
               RunBiquads(coefficients, x1, n1, forward, checkEvery, cancel);
    std::vector<Biquad> q0 = coefficients, q1 = coefficients;
    Prime(q0, forward ? x0[0] : x0[n0 - 1]);
    Prime(q1, forward ? x1[0] : x1[n1 - 1]);
    const ptrdiff_t t0 = static_cast<ptrdiff_t>(n0), t1 = static_cast<ptrdiff_t>(n1);
    const ptrdiff_t both = std::min(t0, t1);
    const ptrdiff_t chunk = static_cast<ptrdiff_t>(checkEvery);
    for (ptrdiff_t done = 0; done < both;) {
        if (cancel != nullptr && cancel->load() != 0) return false;
        const ptrdiff_t count = std::min(both - done, chunk);
        if (forward) BiquadSpanPair(q0.data(), q1.data(), q0.size(), x0, x1, done, done, count, 1);
        else BiquadSpanPair(q0.data(), q1.data(), q0.size(), x0, x1, t0 - 1 - done, t1 - 1 - done, count, -1);
        done += count;
    }
    return PassRest(q0, x0, t0, both, forward, checkEvery, cancel) &&
           PassRest(q1, x1, t1, both, forward, checkEvery, cancel);
}

}  // namespace

namespace {
// The stages as second-order sections; empty when one is of another order.
std::vector<Biquad> Sections(const std::vector<ChannelFilter::Stage>& stages) {
    std::vector<Biquad> q;
    for (const ChannelFilter::Stage& st : stages) {
        if (st.a.size() != 3 || st.b.size() != 3) return {};
        q.push_back({st.b[0], st.b[1], st.b[2], st.a[1], st.a[2]});
    }
    return q;
}
}  // namespace

bool ChannelFilter::FilterPaddedPair(double* ext0, size_t total0, double* ext1, size_t total1,
                                     const std::atomic<int>* cancel) const {
    const std::vector<Biquad> q = Sections(m_stages);
    if (q.empty()) return FilterPadded(ext0, total0, cancel) && FilterPadded(ext1, total1, cancel);
    const size_t checkEvery = std::max<size_t>(1, static_cast<size_t>(m_dSampleRate));
    return RunBiquadsPair(q, ext0, total0, ext1, total1, true, checkEvery, cancel) &&
           RunBiquadsPair(q, ext0, total0, ext1, total1, false, checkEvery, cancel);
}

bool ChannelFilter::FilterPadded(double* ext, size_t total, const std::atomic<int>* cancel) const {
    const size_t checkEvery = std::max<size_t>(1, static_cast<size_t>(m_dSampleRate));
    const std::vector<Biquad> q = Sections(m_stages);
    if (!q.empty())
        return RunBiquads(q, ext, total, true, checkEvery, cancel) && RunBiquads(q, ext, total, false, checkEvery, cancel);
    for (int pass = 0; pass < 2; ++pass) {
        for (const Stage& st : m_stages) {
            if (!RunStage(st, ext, total, checkEvery, cancel)) return false;
        }
        std::reverse(ext, ext + total);
    }
    return true;
}

template <class T>
static void FillPadded(const T* x, size_t n, size_t pad, double* ext) {
    for (size_t i = 0; i < pad; ++i) ext[i] = 2.0 * x[0] - x[pad - i];
    for (size_t i = 0; i < n; ++i) ext[pad + i] = x[i];
    for (size_t k = 0; k < pad; ++k) ext[pad + n + k] = 2.0 * x[n - 1] - x[n - 2 - k];
}

bool ChannelFilter::Apply(std::vector<double>& x, const std::atomic<int>* cancel) const {
    const size_t n = x.size();
    if (IsPassThrough() || n == 0) return cancel == nullptr || cancel->load() == 0;
    const size_t pad = PadLength(n);
    std::vector<double> ext(n + 2 * pad);
    FillPadded(x.data(), n, pad, ext.data());
    if (!FilterPadded(ext.data(), ext.size(), cancel)) return false;
    std::copy(ext.begin() + static_cast<std::ptrdiff_t>(pad), ext.begin() + static_cast<std::ptrdiff_t>(pad + n),
              x.begin());
    return true;
}

bool ChannelFilter::ApplyToSamples(int16_t* samples, size_t n, const std::atomic<int>* cancel) const {
    if (IsPassThrough() || n == 0) return cancel == nullptr || cancel->load() == 0;
    const size_t pad = PadLength(n);
    const auto ext = std::make_unique_for_overwrite<double[]>(n + 2 * pad);
    FillPadded(samples, n, pad, ext.get());
    if (!FilterPadded(ext.get(), n + 2 * pad, cancel)) return false;
    SaturateSpan(ext.get() + pad, n, samples);
    return true;
}

void ChannelFilter::ToInt16(const std::vector<double>& x, int16_t* out) { SaturateSpan(x.data(), x.size(), out); }

void ChannelFilter::SaturateSpan(const double* in, size_t n, int16_t* out) {
    size_t i = 0;
#if defined(__x86_64__)
    if (HasAvx2()) i = SaturateAvx2(in, n, out);
#endif
#if defined(__SSE2__)
    // Four at a time, with the results of Saturate: the compiler's own
    // vector form spills most of its registers.
    const __m128d hi = _mm_set1_pd(32767.0), lo = _mm_set1_pd(-32768.0);
    const __m128d half = _mm_set1_pd(0.5), sign = _mm_set1_pd(-0.0);
    auto two = [&](const double* p) {
        const __m128d x = _mm_loadu_pd(p);
        // minpd/maxpd give their second operand when the first is NaN; the
        // mask then makes it 0.
        __m128d v = _mm_max_pd(_mm_min_pd(x, hi), lo);
        v = _mm_and_pd(v, _mm_cmpeq_pd(x, x));
        // -0.0 counts as not negative, as in Saturate.
        const __m128d negative = _mm_and_pd(_mm_cmplt_pd(v, _mm_setzero_pd()), sign);
        v = _mm_add_pd(v, _mm_or_pd(half, negative));
        return _mm_cvttpd_epi32(v);
    };
    for (; i + 4 <= n; i += 4) {
        const __m128i a = two(in + i), b = two(in + i + 2);
        const __m128i four = _mm_unpacklo_epi64(a, b);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(four, four));
    }
#endif
    for (; i < n; ++i) out[i] = Saturate(in[i]);
}

void ChannelFilter::MeasureSettle() {
    m_settle = 0;
    if (IsPassThrough()) return;
    // The impulse response of one pass, watched a second (at least 64
    // samples) at a time until a whole window stays below the threshold.
    const size_t window = std::max<size_t>(64, static_cast<size_t>(m_dSampleRate));
    const size_t limit = static_cast<size_t>(std::max(3600.0 * m_dSampleRate, 65536.0));
    std::vector<std::vector<double>> z;
    for (const Stage& st : m_stages) z.emplace_back(st.a.size(), 0.0);
    for (size_t i = 0; i < limit;) {
        double peak = 0;
        for (size_t end = i + window; i < end; ++i) {
            double v = i == 0 ? 1.0 : 0.0;
            for (size_t s = 0; s < m_stages.size(); ++s) {
                const Stage& st = m_stages[s];
                const size_t order = st.a.size() - 1;
                if (order == 0 || st.b.size() != st.a.size()) continue;
                double* zs = z[s].data();
                const double out = st.b[0] * v + zs[0];
                for (size_t k = 1; k < order; ++k) zs[k - 1] = st.b[k] * v - st.a[k] * out + zs[k];
                zs[order - 1] = st.b[order] * v - st.a[order] * out;
                v = out;
            }
            if (!std::isfinite(v)) return;  // unstable: the whole channel only
            peak = std::max(peak, std::fabs(v));
        }
        if (peak < 1e-10) {
            m_settle = i;
            return;
        }
    }
}

size_t ChannelFilter::SettleLength() const { return m_settle; }

std::vector<std::pair<size_t, size_t>> ChannelFilter::Blocks(size_t n) const {
    std::vector<std::pair<size_t, size_t>> blocks;
    if (n == 0) return blocks;
    const bool cuttable = IsPassThrough() || m_settle > 0;
    // Long enough that the overlap costs little (at most a sixteenth), short
    // enough that the buffers of a worker stay a megabyte or two.
    const size_t length = std::max<size_t>(32 * m_settle, size_t{1} << 16);
    if (!cuttable || n <= length + length / 2) return {{0, n}};
    for (size_t b = 0; b < n; b += length) blocks.emplace_back(b, n - b < length + length / 2 ? n : b + length);
    for (size_t i = 0; i + 1 < blocks.size(); ++i)
        if (blocks[i].second == n) blocks.resize(i + 1);
    return blocks;
}

namespace {
inline void ToOut(const double* in, size_t n, double* out) { std::copy(in, in + n, out); }
inline void ToOut(const double* in, size_t n, int16_t* out) { ChannelFilter::SaturateSpan(in, n, out); }
}  // namespace

ChannelFilter::Reach ChannelFilter::ReachOf(size_t n, size_t begin, size_t end) const {
    const size_t pad = PadLength(n);
    const bool whole = m_settle == 0;
    Reach r;
    r.from = whole || begin < m_settle ? 0 : begin - m_settle;
    r.to = whole ? n : std::min(n, end + m_settle);
    r.left = r.from == 0 ? pad : 0;
    r.right = r.to == n ? pad : 0;
    return r;
}

std::pair<size_t, size_t> ChannelFilter::BlockInput(size_t n, size_t begin, size_t end) const {
    end = std::min(end, n);
    if (begin >= end) return {begin, begin};
    if (IsPassThrough()) return {begin, end};
    const Reach r = ReachOf(n, begin, end);
    size_t first = r.from, last = r.to;
    // The odd reflections read pad samples past either end.
    if (r.left > 0) last = std::max(last, std::min(n, r.left + 1));
    if (r.right > 0) first = std::min(first, n - 1 - r.right);
    return {first, last};
}

namespace {
// The channel's odd reflection where a block reaches an end, so the edges
// come out as in the whole-channel filter: left samples before the block's
// span of `span`, right after it; at(i) gives sample i of the channel.
template <class At>
void Reflect(double* ext, size_t n, size_t pad, size_t left, size_t span, size_t right, At at) {
    for (size_t i = 0; i < left; ++i) ext[i] = 2.0 * at(0) - at(pad - i);
    for (size_t k = 0; k < right; ++k) ext[left + span + k] = 2.0 * at(n - 1) - at(n - 2 - k);
}
}  // namespace

template <class T>
size_t ChannelFilter::Extend(const T* in, size_t first, size_t n, size_t begin, size_t end,
                             ScratchVector<double>& buffer, size_t* total) const {
    // in[k] is sample first + k.
    auto at = [in, first](size_t i) { return in[i - first]; };
    const size_t pad = PadLength(n);
    const auto [from, to, left, right] = ReachOf(n, begin, end);
    *total = left + (to - from) + right;
    if (buffer.size() < *total) buffer.resize(*total);
    double* const ext = buffer.data();
    const T* src = in + (from - first);
    for (size_t i = 0; i < to - from; ++i) ext[left + i] = src[i];
    Reflect(ext, n, pad, left, to - from, right, at);
    return left + (begin - from);
}

namespace {
// A worker's padded blocks, one set per thread, shared by the single and
// paired filtering, kept so that later blocks do not fault in fresh pages.
ScratchVector<double>& PaddedSlot(size_t k) {
    thread_local ScratchVector<double> padded[ChannelFilter::kSideBySide];
    return padded[k];
}
// Samples are taken this many at a time, and given in larger pieces: the
// writes of one file from several threads wait for each other.
constexpr size_t kPiece = size_t{1} << 16;
constexpr size_t kGivePiece = size_t{1} << 17;
ScratchVector<int16_t>& PieceSlot() {
    thread_local ScratchVector<int16_t> piece(kPiece);
    return piece;
}
ScratchVector<int16_t>& GiveSlot() {
    thread_local ScratchVector<int16_t> piece(kGivePiece);
    return piece;
}
}  // namespace

bool ChannelFilter::ExtendFrom(const TakeSamples& take, size_t n, size_t begin, size_t end,
                               ScratchVector<double>& buffer, size_t* total, size_t* mid) const {
    const size_t pad = PadLength(n);
    // Plain names: the reflections' lambda below captures them.
    const Reach reach = ReachOf(n, begin, end);
    const size_t from = reach.from, to = reach.to, left = reach.left, right = reach.right;
    *total = left + (to - from) + right;
    *mid = left + (begin - from);
    if (buffer.size() < *total) buffer.resize(*total);
    double* const ext = buffer.data();
    int16_t* const piece = PieceSlot().data();
    for (size_t at = from; at < to;) {
        const size_t upto = std::min(to, at + kPiece);
        if (!take(at, upto, piece)) return false;
        Widen(piece, upto - at, ext + left + (at - from));
        at = upto;
    }
    // The reflections' samples lie in the span but for a filter whose
    // extension is longer.
    bool ok = true;
    Reflect(ext, n, pad, left, to - from, right, [&](size_t i) -> double {
        if (i >= from && i < to) return ext[left + (i - from)];
        int16_t one = 0;
        ok = take(i, i + 1, &one) && ok;
        return one;
    });
    return ok;
}

int ChannelFilter::FilterBlocksInPieces(const std::pair<size_t, size_t>* blocks, size_t count, size_t n,
                                        const TakeSamples& take, const GiveSamples& give,
                                        const std::atomic<int>* cancel) const {
    for (; count > kSideBySide; blocks += kSideBySide, count -= kSideBySide) {
        const int r = FilterBlocksInPieces(blocks, kSideBySide, n, take, give, cancel);
        if (r != 1) return r;
    }
    int16_t* const piece = PieceSlot().data();
    if (IsPassThrough()) {
        for (size_t k = 0; k < count; ++k)
            for (size_t at = blocks[k].first, end = std::min(blocks[k].second, n); at < end;) {
                const size_t upto = std::min(end, at + kPiece);
                if (!take(at, upto, piece) || !give(at, piece, upto - at)) return 0;
                at = upto;
            }
        return cancel != nullptr && cancel->load() != 0 ? -1 : 1;
    }
    size_t total[kSideBySide] = {}, mid[kSideBySide] = {}, length[kSideBySide] = {};
    double* padded[kSideBySide] = {};
    size_t filled = 0;  // blocks with samples, first in the arrays
    for (size_t k = 0; k < count; ++k) {
        const size_t begin = blocks[k].first, end = std::min(blocks[k].second, n);
        if (begin >= end) continue;
        ScratchVector<double>& buffer = PaddedSlot(filled);
        if (!ExtendFrom(take, n, begin, end, buffer, &total[filled], &mid[filled])) return 0;
        padded[filled] = buffer.data();
        length[filled] = end - begin;
        ++filled;
    }
    int16_t* const out = GiveSlot().data();
    const bool filtered = filled == 2 ? FilterPaddedPair(padded[0], total[0], padded[1], total[1], cancel)
                                      : filled == 0 || FilterPadded(padded[0], total[0], cancel);
    if (!filtered) return -1;
    for (size_t k = 0, b = 0; k < count; ++k) {
        const size_t begin = blocks[k].first;
        if (begin >= std::min(blocks[k].second, n)) continue;
        for (size_t done = 0; done < length[b];) {
            const size_t now = std::min(kGivePiece, length[b] - done);
            SaturateSpan(padded[b] + mid[b] + done, now, out);
            if (!give(begin + done, out, now)) return 0;
            done += now;
        }
        ++b;
    }
    return 1;
}

template <class T, class Out>
bool ChannelFilter::FilterBlockOf(const T* in, size_t first, size_t n, size_t begin, size_t end, Out* out,
                                  const std::atomic<int>* cancel) const {
    end = std::min(end, n);
    if (begin >= end) return true;
    if (IsPassThrough()) {
        for (size_t i = begin; i < end; ++i) out[i - begin] = static_cast<Out>(in[i - first]);
        return cancel == nullptr || cancel->load() == 0;
    }
    ScratchVector<double>& buffer = PaddedSlot(0);
    size_t total = 0;
    const size_t mid = Extend(in, first, n, begin, end, buffer, &total);
    if (!FilterPadded(buffer.data(), total, cancel)) return false;
    ToOut(buffer.data() + mid, end - begin, out);
    return true;
}

bool ChannelFilter::FilterBlockPair(const Block& a, const Block& b, size_t n, const std::atomic<int>* cancel) const {
    const size_t endA = std::min(a.end, n), endB = std::min(b.end, n);
    if (IsPassThrough() || a.begin >= endA || b.begin >= endB)
        return FilterBlock(a.in, a.first, n, a.begin, a.end, a.out, cancel) &&
               FilterBlock(b.in, b.first, n, b.begin, b.end, b.out, cancel);
    ScratchVector<double>& bufferA = PaddedSlot(0);
    ScratchVector<double>& bufferB = PaddedSlot(1);
    size_t totalA = 0, totalB = 0;
    const size_t midA = Extend(a.in, a.first, n, a.begin, endA, bufferA, &totalA);
    const size_t midB = Extend(b.in, b.first, n, b.begin, endB, bufferB, &totalB);
    if (!FilterPaddedPair(bufferA.data(), totalA, bufferB.data(), totalB, cancel)) return false;
    ToOut(bufferA.data() + midA, endA - a.begin, a.out);
    ToOut(bufferB.data() + midB, endB - b.begin, b.out);
    return true;
}

bool ChannelFilter::FilterBlock(const int16_t* in, size_t n, size_t begin, size_t end, int16_t* out,
                                const std::atomic<int>* cancel) const {
    return FilterBlockOf(in, 0, n, begin, end, out, cancel);
}

bool ChannelFilter::FilterBlock(const double* in, size_t n, size_t begin, size_t end, double* out,
                                const std::atomic<int>* cancel) const {
    return FilterBlockOf(in, 0, n, begin, end, out, cancel);
}

bool ChannelFilter::FilterBlock(const int16_t* in, size_t first, size_t n, size_t begin, size_t end, int16_t* out,
                                const std::atomic<int>* cancel) const {
    return FilterBlockOf(in, first, n, begin, end, out, cancel);
}

ChannelFileFilter::~ChannelFileFilter() { Finish(false, nullptr); }

void ChannelFileFilter::Close() {
    if (m_in) m_in->close();
    if (m_out) m_out->close();
    m_inFd = -1;
    m_fd = -1;
}

bool ChannelFileFilter::Open(const QString& rawPath, const QString& fltPath, const ChannelFilter& filter,
                             QString* error) {
    const qint64 bytes = QFileInfo(rawPath).size();
    return Open(rawPath, static_cast<size_t>(std::max<qint64>(bytes, 0)) / 2, fltPath, filter, error);
}

bool ChannelFileFilter::Open(SampleSource source, size_t samples, const QString& fltPath, const ChannelFilter& filter,
                             QString* error) {
    Finish(false, nullptr);
    m_filter = filter;
    m_fltPath = fltPath;
    m_source = std::move(source);
    m_count = samples;
    m_out = std::make_unique<QFile>(fltPath + platform::UniquePartSuffix());
    if (!m_out->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        if (error) *error = QStringLiteral("cannot create %1: %2").arg(m_out->fileName(), platform::ErrnoText(errno));
        Finish(false, nullptr);
        return false;
    }
    m_fd = m_out->handle();
    m_blocks = m_filter.Blocks(m_count);
    return true;
}

bool ChannelFileFilter::Open(const QString& rawPath, size_t samples, const QString& fltPath,
                             const ChannelFilter& filter, QString* error) {
    Finish(false, nullptr);
    auto fail = [&](const QString& why) {
        if (error) *error = why;
        Finish(false, nullptr);
        return false;
    };
    m_filter = filter;
    m_fltPath = fltPath;
    m_in = std::make_unique<QFile>(rawPath);
    if (!m_in->open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot open %1: %2").arg(rawPath, m_in->errorString()));
    m_count = samples;
    m_out = std::make_unique<QFile>(fltPath + platform::UniquePartSuffix());
    if (!m_out->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return fail(QStringLiteral("cannot create %1: %2").arg(m_out->fileName(), platform::ErrnoText(errno)));
    m_inFd = m_in->handle();
    m_fd = m_out->handle();
    m_blocks = m_filter.Blocks(m_count);
    return true;
}

size_t ChannelFileFilter::InputFirst(size_t index) const {
    if (index >= m_blocks.size()) return 0;
    return m_filter.BlockInput(m_count, m_blocks[index].first, m_blocks[index].second).first;
}

size_t ChannelFileFilter::NeededSamples(size_t index) const {
    if (index >= m_blocks.size()) return 0;
    return m_filter.BlockInput(m_count, m_blocks[index].first, m_blocks[index].second).second;
}

namespace {

// pread/pwrite of a whole span, resumed after a short transfer or a signal.
template <class Io>
bool WholeSpan(Io io, char* p, size_t left, off_t at) {
    while (left > 0) {
        const ssize_t done = io(p, left, at);
        if (done <= 0) {
            if (done < 0 && errno == EINTR) continue;
            if (done == 0) errno = ENOSPC;  // a write that takes nothing: the device is full
            return false;
        }
        p += done;
        left -= static_cast<size_t>(done);
        at += done;
    }
    return true;
}

}  // namespace

bool ChannelFileFilter::ReadSamples(size_t from, size_t to, int16_t* out, QString* error) const {
    if (m_source) {
        if (m_source(from, to, out)) return true;
        if (error) *error = QStringLiteral("its samples %1 to %2 are not at hand").arg(from).arg(to);
        return false;
    }
    const int fd = m_inFd;
    if (WholeSpan([fd](char* p, size_t n, off_t at) { return ::pread(fd, p, n, at); }, reinterpret_cast<char*>(out),
                  (to - from) * 2, static_cast<off_t>(from * 2)))
        return true;
    if (error) *error = QStringLiteral("cannot read %1: %2").arg(m_in->fileName(), platform::ErrnoText(errno));
    return false;
}

bool ChannelFileFilter::WriteSamples(size_t at, const int16_t* samples, size_t count, QString* error) const {
    // pwrite: blocks of one file are written from several threads at once,
    // each at its own offset.
    const int fd = m_fd;
    if (WholeSpan([fd](char* p, size_t n, off_t to) { return ::pwrite(fd, p, n, to); },
                  const_cast<char*>(reinterpret_cast<const char*>(samples)), count * 2, static_cast<off_t>(at * 2)))
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1: %2; the old file is kept").arg(m_fltPath, platform::ErrnoText(errno));
    return false;
}

int ChannelFileFilter::RunBlockPair(size_t a, size_t b, const std::atomic<int>* cancel, QString* error) const {
    if (a >= m_blocks.size() || b >= m_blocks.size() || a == b) {
        const int r = RunBlock(a, cancel, error);
        return r == 1 && a != b ? RunBlock(b, cancel, error) : r;
    }
    const std::pair<size_t, size_t> blocks[2] = {m_blocks[a], m_blocks[b]};
    return RunSpans(blocks, 2, cancel, error);
}

int ChannelFileFilter::RunBlock(size_t index, const std::atomic<int>* cancel, QString* error) const {
    if (index >= m_blocks.size()) return 1;
    return RunSpans(&m_blocks[index], 1, cancel, error);
}

int ChannelFileFilter::RunSpans(const std::pair<size_t, size_t>* blocks, size_t count, const std::atomic<int>* cancel,
                                QString* error) const {
    return m_filter.FilterBlocksInPieces(
        blocks, count, m_count,
        [this, error](size_t from, size_t to, int16_t* out) { return ReadSamples(from, to, out, error); },
        [this, error](size_t at, const int16_t* samples, size_t n) { return WriteSamples(at, samples, n, error); },
        cancel);
}

int ChannelFileFilter::RunBlocks(const size_t* indices, size_t count, const std::atomic<int>* cancel,
                                 QString* error) const {
    size_t i = 0;
    for (; i + 1 < count; i += 2) {
        const int r = RunBlockPair(indices[i], indices[i + 1], cancel, error);
        if (r != 1) return r;
    }
    return i < count ? RunBlock(indices[i], cancel, error) : 1;
}

int ChannelFileFilter::Finish(bool ok, QString* error) {
    if (!m_out) return ok ? 1 : -1;
    const QString part = m_out->fileName();
    const bool flushed = !ok || m_out->flush();
    Close();
    m_in.reset();
    m_out.reset();
    m_source = nullptr;
    m_blocks.clear();
    if (!ok || !flushed) {
        QFile::remove(part);
        if (ok && error) *error = QStringLiteral("cannot write %1").arg(part);
        return ok ? 0 : -1;
    }
    // The old file of a re-processing is let go off this thread.
    if (!platform::ReplaceFile(part, m_fltPath)) {
        const int why = errno;
        QFile::remove(part);
        if (error) *error = QStringLiteral("cannot put %1 in place: %2").arg(m_fltPath, platform::ErrnoText(why));
        return 0;
    }
    return 1;
}

int FilterChannelFile(const QString& rawPath, const QString& fltPath, const ChannelFilter& filter,
                      const std::atomic<int>* cancel, QString* error) {
    ChannelFileFilter file;
    if (!file.Open(rawPath, fltPath, filter, error)) return 0;
    for (size_t i = 0; i < file.BlockCount(); ++i) {
        const int r = file.RunBlock(i, cancel, error);
        if (r != 1) {
            file.Finish(false, nullptr);
            return r;
        }
    }
    return file.Finish(true, error);
}
