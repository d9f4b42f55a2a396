#include "results/report_inputs.h"

#include <algorithm>
#include <limits>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "cases/case_files.h"
#include "cases/case_record.h"

ReportInputs ReportInputs::FromGlobals() {
    ReportInputs in;
    in.caseFolder = g_strCaseFolder;
    if (!in.caseFolder.isEmpty() && !in.caseFolder.endsWith('/')) in.caseFolder += '/';
    in.record = &g_patientInfo;
    in.events = &g_eventStore;
    in.settings = g_pSettingsSet;
    in.codes = &g_EventMarkCodes;
    in.recordLengthSec = g_caseFiles.GetRecordLength();
    return in;
}

std::vector<EventRecord> ReportInputs::Events(int typeId) const {
    std::vector<EventRecord> out;
    if (events) events->GetEventsOfType(out, typeId);
    return out;
}

std::vector<EventRecord> ReportInputs::Counted(int typeId) const {
    if (!events) return {};
    return InSegments(Events(typeId), CountingSegments(*events));
}

CountedApneas ReportInputs::Apneas() const {
    if (!events) return {};
    const AnalysisSegments segments = CountingSegments(*events);
    return CountApneas(*events, codes ? *codes : EventMarkCodes(), &segments);
}

int ReportInputs::Count(int typeId) const { return events ? events->GetEventCount(typeId) : 0; }

bool ReportInputs::First(int typeId, EventRecord* out) const {
    const EventRecord* e = nullptr;
    if (!events || !events->GetNextEvent(typeId, nullptr, &e) || !e) return false;
    *out = *e;
    return true;
}

std::vector<std::pair<int, int>> ReportInputs::Periods(int64_t recordLengthMs) const {
    std::vector<std::pair<int, int>> out;
    if (events) events->GetAnalysisPeriod(out, 0, ClampToInt32(std::max<int64_t>(0, recordLengthMs)));
    return out;
}

QDateTime ReportInputs::RecordStart() const { return record ? record->m_tRecordStart : QDateTime(); }

int64_t SumOfPeriods(const std::vector<std::pair<int, int>>& periods) {
    int64_t sum = 0;
    for (const auto& p : periods) sum += std::max<int64_t>(0, static_cast<int64_t>(p.second) - p.first);
    return sum;
}

int64_t CoveredByEvents(const std::vector<std::pair<int, int>>& periods, const std::vector<EventRecord>& events) {
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const EventRecord& e : events)
        if (e.End > e.Begin) spans.emplace_back(e.Begin, e.End);
    std::sort(spans.begin(), spans.end());
    // Merge first so that overlapping artefacts are not subtracted twice.
    std::vector<std::pair<int64_t, int64_t>> merged;
    for (const auto& s : spans) {
        if (!merged.empty() && s.first <= merged.back().second)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    int64_t covered = 0;
    for (const auto& p : periods)
        for (const auto& s : merged) covered += std::max<int64_t>(0, std::min<int64_t>(p.second, s.second) - std::max<int64_t>(p.first, s.first));
    return covered;
}

QString ReportTimeText(const QDateTime& start, int64_t ms, bool withDate) {
    const int64_t secs = static_cast<int64_t>(static_cast<double>(ms) * 0.001 + 0.5);
    return start.addSecs(secs).toString(withDate ? QStringLiteral("yyyy/MM/dd HH:mm:ss") : QStringLiteral("HH:mm:ss"));
}

QString ReportLengthText(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    const int64_t h = seconds / 3600, m = (seconds / 60) % 60, s = seconds % 60;
    const QString section = QStringLiteral("Report");
    if (h == 0)
        return QString::number(m) + LoadLangString(QStringLiteral("IDS_MINUTE"), section) + QString::number(s) +
               LoadLangString(QStringLiteral("IDS_SECOND"), section);
    return QString::number(h) + LoadLangString(QStringLiteral("IDS_HOUR"), section) + QString::number(m) +
           LoadLangString(QStringLiteral("IDS_MINUTE"), section);
}

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
