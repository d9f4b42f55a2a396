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
    first.entries.resize(static_cast<size_t>(2 * n1));
    for (int64_t b = 0; b < n1; ++b) {
        const int64_t from = b * kFirstBlock;
        const int64_t to = std::min(count, from + kFirstBlock);
        int16_t mn = samples[from], mx = samples[from];
        for (int64_t i = from + 1; i < to; ++i) {
            mn = std::min(mn, samples[i]);
            mx = std::max(mx, samples[i]);
        }
        first.entries[static_cast<size_t>(2 * b)] = mn;
        first.entries[static_cast<size_t>(2 * b + 1)] = mx;
    }
    m_levels.push_back(std::move(first));
    while (m_levels.back().entries.size() > 2) {
        const Level& below = m_levels.back();
        Level up;
        up.block = below.block * kFanOut;
        const int64_t nb = static_cast<int64_t>(below.entries.size() / 2);
        const int64_t n = (nb + kFanOut - 1) / kFanOut;
        up.entries.resize(static_cast<size_t>(2 * n));
        for (int64_t b = 0; b < n; ++b) {
            const int64_t from = b * kFanOut;
            const int64_t to = std::min(nb, from + kFanOut);
            int16_t mn = below.entries[static_cast<size_t>(2 * from)], mx = below.entries[static_cast<size_t>(2 * from + 1)];
            for (int64_t i = from + 1; i < to; ++i) {
                mn = std::min(mn, below.entries[static_cast<size_t>(2 * i)]);
                mx = std::max(mx, below.entries[static_cast<size_t>(2 * i + 1)]);
            }
            up.entries[static_cast<size_t>(2 * b)] = mn;
            up.entries[static_cast<size_t>(2 * b + 1)] = mx;
        }
        m_levels.push_back(std::move(up));
    }
}

namespace {

// Locals, not the out-parameters, in the loops: the compiler can then keep
// them in registers.
inline void FoldSamples(const int16_t* s, int64_t first, int64_t last, int16_t& mn, int16_t& mx) {
    int16_t a = mn, b = mx;
    for (int64_t i = first; i < last; ++i) {
        a = std::min(a, s[i]);
        b = std::max(b, s[i]);
    }
    mn = a;
    mx = b;
}

// Entries are (min, max) pairs.
inline void FoldEntries(const int16_t* e, int64_t first, int64_t last, int16_t& mn, int16_t& mx) {
    int16_t a = mn, b = mx;
    for (int64_t i = first; i < last; ++i) {
        a = std::min(a, e[2 * i]);
        b = std::max(b, e[2 * i + 1]);
    }
    mn = a;
    mx = b;
}

// log2 of the fan-out from the samples to the first level, and between levels.
constexpr int kFirstShift = 3;
constexpr int kLevelShift = 2;
static_assert(CMinMaxPyramid::kFirstBlock == int64_t{1} << kFirstShift);
static_assert(CMinMaxPyramid::kFanOut == int64_t{1} << kLevelShift);

}  // namespace

// Walk up the levels: at each one the ragged edges (fewer entries than the
// fan-out on each side) are folded there and the aligned middle goes up to
// the next; the walk stops at the level whose entries fit the range, so a
// query reads a few entries a level whatever its length. Indices are in the
// current level's entries, so the steps are shifts. A range that runs to the
// end also takes the partial last entry of each level.
template <class Visit>
void CMinMaxPyramid::Walk(int64_t first, int64_t last, Visit&& visit) const {
    const bool toEnd = last == m_nCount;
    int64_t a = first, b = last;
    int level = -1;
    const int levels = LevelCount();
    for (int k = 0; k < levels; ++k) {
        const int shift = k == 0 ? kFirstShift : kLevelShift;
        const int64_t step = int64_t{1} << shift;
        const int64_t na = (a + step - 1) >> shift;
        const int64_t nb = toEnd ? (b + step - 1) >> shift : b >> shift;
        if (na >= nb) break;
        visit(level, a, na << shift);
        if (!toEnd) visit(level, nb << shift, b);
        a = na;
        b = nb;
        level = k;
    }
    visit(level, a, b);
}

bool CMinMaxPyramid::Query(int64_t first, int64_t last, int16_t* minOut, int16_t* maxOut) const {
    first = std::max<int64_t>(first, 0);
    last = std::min(last, m_nCount);
    if (m_pSamples == nullptr || first >= last) return false;
    int16_t mn = INT16_MAX, mx = INT16_MIN;
    Walk(first, last, [&](int level, int64_t from, int64_t to) {
        if (level < 0) FoldSamples(m_pSamples, from, to, mn, mx);
        else FoldEntries(m_levels[static_cast<size_t>(level)].entries.data(), from, to, mn, mx);
    });
    *minOut = mn;
    *maxOut = mx;
    return true;
}

bool CMinMaxPyramid::QueryCovering(int64_t first, int64_t last, int16_t* minOut, int16_t* maxOut,
                                   int64_t* coveredFrom) const {
    first = std::max<int64_t>(first, 0);
    last = std::min(last, m_nCount);
    if (m_pSamples == nullptr || first >= last) return false;
    int16_t mn = INT16_MAX, mx = INT16_MIN;
    // The walk up the levels of an exact query reads a few scattered lines on
    // every level, and on a whole-night screen of many channels those are
    // cache misses; one level, its entries side by side, is one or two lines.
    const int64_t length = last - first;
    int level = -1;
    int shift = 0;
    for (int k = 0, s = kFirstShift; k < LevelCount() && (int64_t{4} << s) <= length; ++k, s += kLevelShift) {
        level = k;
        shift = s;
    }
    if (coveredFrom != nullptr) *coveredFrom = level < 0 ? first : (first >> shift) << shift;
    if (level < 0) {
        FoldSamples(m_pSamples, first, last, mn, mx);
    } else {
        FoldEntries(m_levels[static_cast<size_t>(level)].entries.data(), first >> shift, ((last - 1) >> shift) + 1, mn, mx);
    }
    *minOut = mn;
    *maxOut = mx;
    return true;
}
