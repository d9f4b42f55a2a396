#pragma once

// USB HID access behind an interface, so that the recorder exchanges can be
// run against a simulated device. The system transport is hidapi: initialised
// once per process, and every call into it is serialised (the library is
// process-wide and not safe to enter from two threads at once).

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class HidDevice {
public:
    virtual ~HidDevice() = default;
    // Sends one output report; data[0] is the report number (0 when the
    // device numbers none). Bytes written, or -1.
    virtual int Write(const unsigned char* data, size_t length) = 0;
    // Reads one input report without a report number into data. Bytes read,
    // 0 when nothing came within timeoutMs, or -1.
    virtual int Read(unsigned char* data, size_t length, int timeoutMs) = 0;
};

class HidTransport {
public:
    virtual ~HidTransport() = default;
    // The first device with these ids, or null.
    virtual std::unique_ptr<HidDevice> Open(uint16_t vendorId, uint16_t productId) = 0;
};

// hidapi over hidraw; lives for the whole process.
HidTransport& SystemHidTransport();

}  // namespace platform
