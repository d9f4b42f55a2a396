#pragma once

// Scoring of detected events against a ground-truth list: one-to-one matching
// by overlap, sensitivity and positive predictive value per event class,
// apnea type agreement, and the per-hour indices.

#include <QString>
#include <cstdint>
#include <vector>

class EventStore;
struct EventMarkCodes;

namespace scoring {

enum class ApneaKind { None, Obstructive, Central, Mixed };

struct Item {
    int64_t beginMs = 0;
    int64_t endMs = 0;
    ApneaKind kind = ApneaKind::None;
};

// The three event classes that are scored.
struct Events {
    std::vector<Item> apneas;
    std::vector<Item> hypopneas;
    std::vector<Item> desaturations;
};

// One row of a ground-truth file: its type name ("obstructive_apnea",
// "central_apnea", "mixed_apnea", "hypopnea", "desaturation", others ignored),
// its span and, for a desaturation, the index of the event it follows.
struct TruthRow {
    QString type;
    int64_t beginMs = 0;
    int64_t endMs = 0;
    int ref = -1;
};

// The scored truth. With hypopneaNeedsDesat (the airflow parameter
// RelateSpO2), a hypopnea without a desaturation referring to it is not a
// hypopnea under the scoring rule in force and is left out.
Events FromTruth(const std::vector<TruthRow>& rows, bool hypopneaNeedsDesat);

// The analysis events of a store (flag non-zero): Apnea events typed by the
// OSA, CSA or MSA event of the same span, Hypopnea and Desaturation events.
Events FromStore(const EventStore& store, const EventMarkCodes& codes);

struct Match {
    int truth = 0;     // true events
    int detected = 0;  // detected events
    int matched = 0;   // pairs
    double Sensitivity() const { return truth ? double(matched) / truth : 1.0; }
    double Ppv() const { return detected ? double(matched) / detected : 1.0; }
};

// Pairs each true event with at most one detected event of the same class
// that overlaps it (greedy by largest overlap). Out: index pairs.
Match MatchEvents(const std::vector<Item>& truth, const std::vector<Item>& detected,
                  std::vector<std::pair<size_t, size_t>>* pairs = nullptr);

struct Report {
    double hours = 0;
    Match apnea, hypopnea, desaturation;
    int typedMatched = 0;  // matched apneas whose truth has a type
    int typedRight = 0;
    double ahiTruth = 0, ahiDetected = 0;
    double odiTruth = 0, odiDetected = 0;

    double TypeAccuracy() const { return typedMatched ? double(typedRight) / typedMatched : 1.0; }
    static double RelativeError(double detected, double truth) {
        return truth != 0 ? (detected - truth) / truth : (detected == 0 ? 0.0 : 1.0);
    }
};

// Indices are events per hour of `hours`.
Report Score(const Events& truth, const Events& detected, double hours);

// Scores the analysis events of a case's res/all.evt against truth rows
// (codes from g_EventMarkCodes). False, with the reason, when the file cannot
// be read.
bool ScoreEventFile(const QString& allEvtPath, const std::vector<TruthRow>& truth, double hours,
                    bool hypopneaNeedsDesat, Report* out, QString* error = nullptr);

// Lines of "name value" figures, for the maintainer command and the tests.
QString FormatReport(const Report& r);

// How the exception events of a case cover the stretches the truth marks as
// unusable ("probe_dropout", "flow_saturated": each must lie inside one
// event; "movement_artefact": counted when an event overlaps it), and how
// much clean signal (outside all three) the events take.
struct InvalidCoverage {
    int unusable = 0;        // dropouts and saturated stretches
    int unusableInside = 0;  // of them, inside one exception event
    int movements = 0;
    int movementsMarked = 0;
    int events = 0;
    double cleanSeconds = 0;         // of the night
    double cleanCoveredSeconds = 0;  // taken by exception events
    double largestEventCleanSeconds = 0;
    double CleanShare() const { return cleanSeconds > 0 ? cleanCoveredSeconds / cleanSeconds : 0.0; }
};
InvalidCoverage ScoreInvalid(const std::vector<TruthRow>& truth, const std::vector<Item>& exceptions, int64_t nightMs);

// The exception events (any flag: the reviewer's count too) of a store.
std::vector<Item> ExceptionsOf(const EventStore& store, const EventMarkCodes& codes);

// Highest heart rate of the ECG analysis (res/HR.res) beside the highest
// pulse of the oximeter (its MaxPulse event); -1 where the case has none.
struct RateComparison {
    int heartRateHighest = -1;
    int pulseHighest = -1;
};

// Everything the score command prints for a processed case.
struct CaseScore {
    Report report;
    InvalidCoverage invalid;
    RateComparison rates;
};
bool ScoreCase(const QString& caseFolder, const std::vector<TruthRow>& truth, double hours, bool hypopneaNeedsDesat,
               CaseScore* out, QString* error = nullptr);
QString FormatCaseScore(const CaseScore& s);

}  // namespace scoring
