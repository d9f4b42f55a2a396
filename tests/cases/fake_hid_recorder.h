#pragma once

// A simulated USB recorder behind the HID transport: it answers each report
// by its command byte.

#include <algorithm>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "cases/recorder_hid_link.h"

namespace vtest {

using Bytes = std::vector<uint8_t>;

// A simulated USB recorder: answers each report by its command byte.
class FakeRecorder {
public:
    std::map<uint8_t, Bytes> answers;  // command byte (report byte 1) -> reply
    std::vector<Bytes> written;
    std::deque<Bytes> pending;
    int failWriteAt = -1;  // index of the write that fails
    std::mutex mutex;

    void Standard() { answers = {{0x81, {0xF1}}, {0x83, {0xF3, 0x00, 0x73}}, {0x84, {0xF4, 0x00, 0x74}}}; }
    void Second() { answers = {{0x81, {0x82}}, {0x84, {0x00}}, {0x83, {0x8A, 0x83, 0x01}}}; }
    std::vector<uint8_t> Commands() {
        std::vector<uint8_t> c;
        for (const auto& r : written) c.push_back(r[1]);
        return c;
    }
};

class FakeDevice : public platform::HidDevice {
public:
    explicit FakeDevice(FakeRecorder* r) : m_r(r) {}
    int Write(const unsigned char* data, size_t length) override {
        std::lock_guard<std::mutex> g(m_r->mutex);
        if (static_cast<int>(m_r->written.size()) == m_r->failWriteAt) {
            m_r->written.emplace_back(data, data + length);
            return -1;
        }
        m_r->written.emplace_back(data, data + length);
        auto it = m_r->answers.find(data[1]);
        if (it != m_r->answers.end()) m_r->pending.push_back(it->second);
        return static_cast<int>(length);
    }
    int Read(unsigned char* data, size_t length, int) override {
        std::lock_guard<std::mutex> g(m_r->mutex);
        if (m_r->pending.empty()) return 0;
        const Bytes reply = m_r->pending.front();
        m_r->pending.pop_front();
        const size_t n = std::min(length, reply.size());
        std::copy(reply.begin(), reply.begin() + static_cast<long>(n), data);
        return static_cast<int>(n);
    }

private:
    FakeRecorder* m_r;
};

class FakeTransport : public platform::HidTransport {
public:
    FakeRecorder* recorder = nullptr;  // null: nothing attached
    uint16_t openedVendor = 0, openedProduct = 0;
    std::atomic<int> opens {0};
    std::unique_ptr<platform::HidDevice> Open(uint16_t vendorId, uint16_t productId) override {
        openedVendor = vendorId;
        openedProduct = productId;
        ++opens;
        if (!recorder) return nullptr;
        return std::make_unique<FakeDevice>(recorder);
    }
};

}  // namespace vtest
