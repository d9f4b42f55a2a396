#pragma once

// What the report computations read: the open case's folder, record, event
// store (read only), settings set and recording length, and where their
// messages go. FromGlobals() gives the open case of the process.

#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "analysis/event_record.h"
#include "results/counted_events.h"

class CCaseRecord;
class CSettingsSet;
class EventStore;
struct EventMarkCodes;

struct ReportInputs {
    QString caseFolder;  // ends with '/'
    const CCaseRecord* record = nullptr;
    const EventStore* events = nullptr;
    const CSettingsSet* settings = nullptr;
    const EventMarkCodes* codes = nullptr;
    int32_t recordLengthSec = 0;  // of the case files
    // A message for the user (the computation goes on or stops as its rule says).
    std::function<void(const QString&)> message;

    static ReportInputs FromGlobals();

    void Tell(const QString& text) const {
        if (message) message(text);
    }
    // Every event of the type, wherever it lies (marks, artefacts, exceptions).
    std::vector<EventRecord> Events(int typeId) const;
    int Count(int typeId) const;
    // The events of the type that a figure counts: those inside the analysis
    // segments (see counted_events.h).
    std::vector<EventRecord> Counted(int typeId) const;
    // The apneas a figure counts, each once, inside the analysis segments.
    CountedApneas Apneas() const;
    // The first event of the type; false when there is none.
    bool First(int typeId, EventRecord* out) const;
    // The analysis segments for a recording length in ms.
    std::vector<std::pair<int, int>> Periods(int64_t recordLengthMs) const;
    int64_t RecordLengthMs() const { return static_cast<int64_t>(recordLengthSec) * 1000; }
    QDateTime RecordStart() const;
};

// Summed length of the segments, ms.
int64_t SumOfPeriods(const std::vector<std::pair<int, int>>& periods);
// The part of the segments that the events cover (overlaps counted once), ms.
int64_t CoveredByEvents(const std::vector<std::pair<int, int>>& periods, const std::vector<EventRecord>& events);

// The recording start plus round(ms / 1000) seconds, "HH:mm:ss" (or with the date).
QString ReportTimeText(const QDateTime& start, int64_t ms, bool withDate = false);
// "<H><hour word><M><minute word>", or "<M><minute word><S><second word>"
// under one hour; hours may exceed 23. Negative spans count as 0.
QString ReportLengthText(int64_t seconds);

// Saturating conversion for the 32-bit fields of the files.
int32_t ClampToInt32(int64_t v);
