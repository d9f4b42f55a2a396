#include "review/min_max_pyramid.h"

#include <algorithm>

void CMinMaxPyramid::Clear() {
    m_pSamples = nullptr;
    m_nCount = 0;
    m_levels.clear();
}

void CMinMaxPyramid::Build(const int16_t* samples, int64_t count) {
    Clear();
    if (samples == nullptr || count <= 0) return;
    m_pSamples = samples;
    m_nCount = count;
    // First level straight from the samples; a partial last block still counts.
    Level first;
    first.block = kFirstBlock;
    const int64_t n1 = (count + kFirstBlock - 1) / kFirstBlock;
    first.mins.resize(static_cast<size_t>(n1));
    first.maxs.resize(static_cast<size_t>(n1));
    for (int64_t b = 0; b < n1; ++b) {
        const int64_t from = b * kFirstBlock;
        const int64_t to = std::min(count, from + kFirstBlock);
        int16_t mn = samples[from], mx = samples[from];
        for (int64_t i = from + 1; i < to; ++i) {
            mn = std::min(mn, samples[i]);
            mx = std::max(mx, samples[i]);
        }
        first.mins[static_cast<size_t>(b)] = mn;
        first.maxs[static_cast<size_t>(b)] = mx;
    }
    m_levels.push_back(std::move(first));
    while (m_levels.back().mins.size() > 1) {
        const Level& below = m_levels.back();
        Level up;
        up.block = below.block * kFanOut;
        const int64_t nb = static_cast<int64_t>(below.mins.size());
        const int64_t n = (nb + kFanOut - 1) / kFanOut;
        up.mins.resize(static_cast<size_t>(n));
        up.maxs.resize(static_cast<size_t>(n));
        for (int64_t b = 0; b < n; ++b) {
            const size_t from = static_cast<size_t>(b * kFanOut);
            const size_t to = static_cast<size_t>(std::min(nb, b * kFanOut + kFanOut));
            up.mins[static_cast<size_t>(b)] = *std::min_element(below.mins.begin() + from, below.mins.begin() + to);
            up.maxs[static_cast<size_t>(b)] = *std::max_element(below.maxs.begin() + from, below.maxs.begin() + to);
        }
        m_levels.push_back(std::move(up));
    }
}

namespace {

// Locals, not the out-parameters, in the loop: the compiler can then keep
// them in registers and vectorise.
void FoldRange(const int16_t* lo, const int16_t* hi, int64_t first, int64_t last, int16_t* mn, int16_t* mx) {
    int16_t a = *mn, b = *mx;
    for (int64_t i = first; i < last; ++i) {
        a = std::min(a, lo[i]);
        b = std::max(b, hi[i]);
    }
    *mn = a;
    *mx = b;
}

}  // namespace

void CMinMaxPyramid::Fold(int level, int64_t first, int64_t last, int16_t* mn, int16_t* mx) const {
    if (level < 0) {
        FoldRange(m_pSamples, m_pSamples, first, last, mn, mx);
        return;
    }
    const Level& l = m_levels[static_cast<size_t>(level)];
    FoldRange(l.mins.data(), l.maxs.data(), first, last, mn, mx);
}

bool CMinMaxPyramid::Query(int64_t first, int64_t last, int16_t* minOut, int16_t* maxOut) const {
    first = std::max<int64_t>(first, 0);
    last = std::min(last, m_nCount);
    if (m_pSamples == nullptr || first >= last) return false;
    int16_t mn = INT16_MAX, mx = INT16_MIN;
    // Walk up the levels: at each one the ragged edges are folded at that
    // level's resolution and the aligned middle goes up to the next. A range
    // that runs to the end also takes the partial last block of each level.
    const bool toEnd = last == m_nCount;
    int64_t lo = first, hi = last;
    int level = -1;
    int64_t unit = 1;
    while (level + 1 < LevelCount()) {
        const int64_t nu = m_levels[static_cast<size_t>(level + 1)].block;
        const int64_t nlo = (lo + nu - 1) / nu * nu;
        const int64_t nhi = toEnd ? (hi + nu - 1) / nu * nu : hi / nu * nu;
        if (nlo >= nhi) break;
        Fold(level, lo / unit, nlo / unit, &mn, &mx);
        if (!toEnd) Fold(level, nhi / unit, hi / unit, &mn, &mx);
        lo = nlo;
        hi = nhi;
        ++level;
        unit = nu;
    }
    Fold(level, lo / unit, toEnd ? (hi + unit - 1) / unit : hi / unit, &mn, &mx);
    *minOut = mn;
    *maxOut = mx;
    return true;
}
