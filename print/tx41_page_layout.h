#pragma once

// Where each block of the TX41 report's first page goes: fractions of the
// page's drawing rectangle, in integer device units.

#include <array>

#include "platform/gdi/gdi_types.h"

struct Tx41PageOneLayout {
    platform::CRect title;
    std::array<platform::CRect, 6> titleBars;  // patient, times, respiration, SpO2, pulse, diagnosis
    platform::CRect patient;
    platform::CRect photo;
    platform::CRect startDate;
    platform::CRect recordingTime;
    platform::CRect ahiBar;
    platform::CRect longestEvent;
    platform::CRect eventStatistics;
    platform::CRect breath;
    platform::CRect breathPanel;
    platform::CRect lowestSpO2Bar;
    platform::CRect spo2Table;
    platform::CRect spo2Distribution;
    platform::CRect spo2Bands;
    platform::CRect pulse;
    platform::CRect auditSignature;
    platform::CRect physicianSignature;
    platform::CRect reportDate;
    platform::CRect diagnosis;
};

Tx41PageOneLayout LayOutTx41PageOne(const platform::CRect& page);

// The page number's box and the comment line's start, on every page.
platform::CRect Tx41PageNumberRect(const platform::CRect& page);
QPoint Tx41CommentOrigin(const platform::CRect& page);
