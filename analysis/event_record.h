#pragma once

// One event: 20 bytes, five little-endian 32-bit integers, exactly as the
// per-analysis .evt files and res/all.evt store it.

#include <cstdint>

struct EventRecord {
    int32_t TypeID = 0;  // MarkID of its event type
    int32_t Flag = 0;    // non-zero: made by an analysis
    int32_t Begin = 0;   // ms from the recording start
    int32_t End = 0;     // ms; never before Begin
    int32_t Param = 0;   // the analysis' own value (e.g. the lowest SpO2)

    bool operator==(const EventRecord&) const = default;
};

static_assert(sizeof(EventRecord) == 20, "an event record is stored as 20 bytes");
