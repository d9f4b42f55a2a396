#include <hidapi.h>

#include <mutex>

#include "platform/hid/hid_transport.h"

namespace platform {

namespace {

// One lock for every hidapi call of the process.
std::mutex& HidLock() {
    static std::mutex lock;
    return lock;
}

class HidapiDevice final : public HidDevice {
public:
    explicit HidapiDevice(hid_device* device) : m_device(device) {}
    ~HidapiDevice() override {
        std::lock_guard<std::mutex> guard(HidLock());
        hid_close(m_device);
    }

    int Write(const unsigned char* data, size_t length) override {
        std::lock_guard<std::mutex> guard(HidLock());
        return hid_write(m_device, data, length);
    }

    int Read(unsigned char* data, size_t length, int timeoutMs) override {
        std::lock_guard<std::mutex> guard(HidLock());
        return hid_read_timeout(m_device, data, length, timeoutMs);
    }

private:
    hid_device* m_device;
};

class HidapiTransport final : public HidTransport {
public:
    std::unique_ptr<HidDevice> Open(uint16_t vendorId, uint16_t productId) override {
        std::lock_guard<std::mutex> guard(HidLock());
        // Initialised once, on first use, and never closed while the process
        // runs: closing it under a thread that is inside a call would break it.
        if (!m_initialised) {
            if (hid_init() != 0) return nullptr;
            m_initialised = true;
        }
        hid_device* device = hid_open(vendorId, productId, nullptr);
        if (!device) return nullptr;
        return std::make_unique<HidapiDevice>(device);
    }

private:
    bool m_initialised = false;
};

}  // namespace

HidTransport& SystemHidTransport() {
    static HidapiTransport transport;
    return transport;
}

}  // namespace platform
