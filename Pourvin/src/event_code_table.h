#pragma once

// The library's table of the 22 event codes: 1 to 22 by default, each taken
// over from a numeric global of the same name in mark.lua.

#include <QString>

#include <array>

namespace pourvin {

enum EventCode : int {
    kSleepBegin, kSleepEnd, kExceptionSeg, kApnea, kHypopnea, kDesaturation, kMaxPulse, kMinPulse,
    kSnore, kOSA, kCSA, kMSA, kThoraxApnea, kAbdomApnea, kHRAcc, kHRDec, kArrhythmia, kS0, kS1, kS2,
    kMinSpO2, kArtefactFlow, kEventCodeCount
};

class EventCodeTable {
public:
    static const char* const kNames[kEventCodeCount];

    EventCodeTable();
    int operator[](EventCode code) const { return m_codes[code]; }

    // Runs the script: a missing, precompiled, failing or runaway script
    // leaves every default; false then, with the reason.
    bool Load(const QString& scriptPath, QString* why = nullptr);

private:
    std::array<int, kEventCodeCount> m_codes{};
};

// The table of the library, loaded once from the program folder's mark.lua
// at its first use and read-only afterwards.
const EventCodeTable& LibraryEventCodes();

}  // namespace pourvin
