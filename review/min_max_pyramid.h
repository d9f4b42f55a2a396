#pragma once

// Per-channel min/max summary of a 16-bit sample file: levels of blocks of
// 8, 32, 128 ... samples. The exact minimum and maximum of any sample range
// then costs a few dozen reads however long the range is, so a screen of the
// whole night costs about what a screen of 30 seconds does. About 2/3 byte
// per sample; the samples themselves stay in the caller's view.

#include <cstdint>
#include <vector>

class CMinMaxPyramid {
public:
    static constexpr int64_t kFirstBlock = 8;
    static constexpr int64_t kFanOut = 4;

    CMinMaxPyramid() = default;

    // Summarises count samples; the pointer is kept for the edges of a query
    // and must outlive the pyramid (or the next Build). Null or count <= 0
    // gives an empty pyramid.
    void Build(const int16_t* samples, int64_t count);
    void Clear();

    const int16_t* Samples() const { return m_pSamples; }
    int64_t Count() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount <= 0; }
    int LevelCount() const { return static_cast<int>(m_levels.size()); }

    // Minimum and maximum of samples [first, last) (clamped to the samples);
    // false for an empty range.
    bool Query(int64_t first, int64_t last, int16_t* minOut, int16_t* maxOut) const;
    // For drawing: the minimum and maximum of the whole entries of the level
    // whose entries are at most a quarter of the range that cover [first,
    // last) - the range widened by less than a quarter of its length on each
    // side (clamped to the samples), read from one or two cache lines of one
    // level whatever the range's length. A range too short for any level is
    // folded exactly from the samples. False for an empty range. coveredFrom,
    // when given, gets the first sample the entries cover (at most first).
    bool QueryCovering(int64_t first, int64_t last, int16_t* minOut, int16_t* maxOut,
                       int64_t* coveredFrom = nullptr) const;

private:
    struct Level {
        int64_t block = 0;             // samples per entry
        std::vector<int16_t> entries;  // min, max of each entry side by side
    };
    // Calls visit(level, from, to) for the spans Query folds (level -1: the samples).
    template <class Visit>
    void Walk(int64_t first, int64_t last, Visit&& visit) const;
    const int16_t* m_pSamples = nullptr;
    int64_t m_nCount = 0;
    std::vector<Level> m_levels;
};
