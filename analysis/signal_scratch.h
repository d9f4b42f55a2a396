#pragma once

// Working arrays as long as the night. Where the thread has a scratch folder
// and the large arrays on the heap already hold the budget, a large one lives
// in a nameless file there, mapped: its pages are file pages the system can
// write out and drop, so the analyses' heap does not grow with the length of
// the night. The file has no name, so nothing is
// left behind, whatever way the program ends. Without a scratch folder, or
// where the file cannot be made, the array is on the heap; the values are
// the same either way.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace vsig {

// The scratch folder of the calling thread while it lives (the previous one
// again after it). An empty folder: the heap.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string folder);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    static const std::string& Current();

private:
    std::string m_previous;
};

// Untyped storage of a Track: mapped from a scratch file or on the heap,
// zero-filled either way.
class ScratchBlock {
public:
    ScratchBlock() = default;
    explicit ScratchBlock(size_t bytes);
    ~ScratchBlock() { Release(); }
    ScratchBlock(const ScratchBlock&) = delete;
    ScratchBlock& operator=(const ScratchBlock&) = delete;
    ScratchBlock(ScratchBlock&& o) noexcept { Take(o); }
    ScratchBlock& operator=(ScratchBlock&& o) noexcept {
        if (this != &o) {
            Release();
            Take(o);
        }
        return *this;
    }
    void* data() const { return m_data; }
    bool mapped() const { return m_mapped; }

    // Arrays of at least this many bytes are mapped from a scratch file once
    // the large ones in memory (all threads) hold kHeapBudget.
    static constexpr size_t kMappedFrom = 64 * 1024;
    static constexpr size_t kHeapBudget = 4u << 20;

private:
    void Release();
    void Take(ScratchBlock& o) {
        m_data = std::exchange(o.m_data, nullptr);
        m_bytes = std::exchange(o.m_bytes, 0);
        m_mapped = std::exchange(o.m_mapped, false);
        m_counted = std::exchange(o.m_counted, false);
    }
    void* m_data = nullptr;
    size_t m_bytes = 0;
    bool m_mapped = false;
    bool m_counted = false;  // in the memory budget (mapped from the system)
};

// A fixed-length array of plain values (length set when made or by assign).
template <typename T>
class Track {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Track() = default;
    explicit Track(size_t n) { assign(n, T{}); }
    Track(size_t n, T fill) { assign(n, fill); }
    Track(const T* from, size_t n) {
        assign(n, T{});
        if (n) std::memcpy(data(), from, n * sizeof(T));
    }
    Track(const Track& o) : Track(o.data(), o.size()) {}
    Track& operator=(const Track& o) {
        if (this != &o) *this = Track(o);
        return *this;
    }
    Track(Track&&) noexcept = default;
    Track& operator=(Track&&) noexcept = default;

    // n values, each `fill`; what was held is gone.
    void assign(size_t n, T fill) {
        m_block = ScratchBlock();
        m_size = 0;
        if (n == 0) return;
        m_block = ScratchBlock(n * sizeof(T));
        m_size = n;
        T* p = data();
        bool zero = true;
        const unsigned char* b = reinterpret_cast<const unsigned char*>(&fill);
        for (size_t i = 0; i < sizeof(T); ++i) zero = zero && b[i] == 0;
        // The block starts zero-filled: a zero fill touches no page.
        if (!zero)
            for (size_t i = 0; i < n; ++i) p[i] = fill;
    }

    T* data() { return static_cast<T*>(m_block.data()); }
    const T* data() const { return static_cast<const T*>(m_block.data()); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T& operator[](size_t i) { return data()[i]; }
    const T& operator[](size_t i) const { return data()[i]; }
    T* begin() { return data(); }
    T* end() { return data() + m_size; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + m_size; }
    bool mapped() const { return m_block.mapped(); }

private:
    ScratchBlock m_block;
    size_t m_size = 0;
};

}  // namespace vsig
