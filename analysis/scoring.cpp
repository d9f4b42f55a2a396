#include "analysis/scoring.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"

namespace scoring {

Events FromTruth(const std::vector<TruthRow>& rows, bool hypopneaNeedsDesat) {
    Events out;
    std::vector<uint8_t> hasDesat(rows.size(), 0);
    for (const TruthRow& r : rows)
        if (r.type == QLatin1String("desaturation") && r.ref >= 0 && size_t(r.ref) < rows.size()) hasDesat[r.ref] = 1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const TruthRow& r = rows[i];
        Item it{r.beginMs, r.endMs, ApneaKind::None};
        if (r.type == QLatin1String("obstructive_apnea")) {
            it.kind = ApneaKind::Obstructive;
            out.apneas.push_back(it);
        } else if (r.type == QLatin1String("central_apnea")) {
            it.kind = ApneaKind::Central;
            out.apneas.push_back(it);
        } else if (r.type == QLatin1String("mixed_apnea")) {
            it.kind = ApneaKind::Mixed;
            out.apneas.push_back(it);
        } else if (r.type == QLatin1String("hypopnea")) {
            if (!hypopneaNeedsDesat || hasDesat[i]) out.hypopneas.push_back(it);
        } else if (r.type == QLatin1String("desaturation")) {
            out.desaturations.push_back(it);
        }
    }
    return out;
}

Events FromStore(const EventStore& store, const EventMarkCodes& codes) {
    Events out;
    auto analysisEvents = [&](int type) {
        std::vector<EventRecord> all, mine;
        store.GetEventsOfType(all, type);
        for (const EventRecord& e : all)
            if (e.Flag != 0) mine.push_back(e);
        return mine;
    };
    std::map<std::pair<int, int>, ApneaKind> kinds;
    const std::pair<int, ApneaKind> typed[] = {
        {codes.OSA, ApneaKind::Obstructive}, {codes.CSA, ApneaKind::Central}, {codes.MSA, ApneaKind::Mixed}};
    for (const auto& [code, kind] : typed)
        for (const EventRecord& e : analysisEvents(code)) kinds[{e.Begin, e.End}] = kind;
    for (const EventRecord& e : analysisEvents(codes.Apnea)) {
        const auto it = kinds.find({e.Begin, e.End});
        out.apneas.push_back({e.Begin, e.End, it == kinds.end() ? ApneaKind::None : it->second});
    }
    for (const EventRecord& e : analysisEvents(codes.Hypopnea)) out.hypopneas.push_back({e.Begin, e.End, ApneaKind::None});
    for (const EventRecord& e : analysisEvents(codes.Desaturation))
        out.desaturations.push_back({e.Begin, e.End, ApneaKind::None});
    return out;
}

Match MatchEvents(const std::vector<Item>& truth, const std::vector<Item>& detected,
                  std::vector<std::pair<size_t, size_t>>* pairs) {
    Match m;
    m.truth = int(truth.size());
    m.detected = int(detected.size());
    // Every overlapping pair, largest overlap first.
    std::vector<std::tuple<int64_t, size_t, size_t>> cand;
    std::vector<size_t> order(detected.size());
    for (size_t j = 0; j < order.size(); ++j) order[j] = j;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return detected[a].beginMs < detected[b].beginMs; });
    for (size_t i = 0; i < truth.size(); ++i) {
        auto it = std::lower_bound(order.begin(), order.end(), truth[i].beginMs - 3600000,
                                   [&](size_t j, int64_t v) { return detected[j].beginMs < v; });
        for (; it != order.end() && detected[*it].beginMs < truth[i].endMs; ++it) {
            const Item& d = detected[*it];
            const int64_t ov = std::min(truth[i].endMs, d.endMs) - std::max(truth[i].beginMs, d.beginMs);
            if (ov > 0 || (ov == 0 && truth[i].beginMs == truth[i].endMs && d.beginMs <= truth[i].beginMs &&
                           d.endMs >= truth[i].endMs))
                cand.emplace_back(ov, i, *it);
        }
    }
    std::stable_sort(cand.begin(), cand.end(), [](const auto& a, const auto& b) { return std::get<0>(a) > std::get<0>(b); });
    std::vector<uint8_t> usedT(truth.size(), 0), usedD(detected.size(), 0);
    for (const auto& [ov, i, j] : cand) {
        if (usedT[i] || usedD[j]) continue;
        usedT[i] = usedD[j] = 1;
        ++m.matched;
        if (pairs) pairs->emplace_back(i, j);
    }
    return m;
}

Report Score(const Events& truth, const Events& detected, double hours) {
    Report r;
    r.hours = hours;
    std::vector<std::pair<size_t, size_t>> pairs;
    r.apnea = MatchEvents(truth.apneas, detected.apneas, &pairs);
    for (const auto& [i, j] : pairs) {
        if (truth.apneas[i].kind == ApneaKind::None) continue;
        ++r.typedMatched;
        if (truth.apneas[i].kind == detected.apneas[j].kind) ++r.typedRight;
    }
    r.hypopnea = MatchEvents(truth.hypopneas, detected.hypopneas);
    r.desaturation = MatchEvents(truth.desaturations, detected.desaturations);
    if (hours > 0) {
        r.ahiTruth = (truth.apneas.size() + truth.hypopneas.size()) / hours;
        r.ahiDetected = (detected.apneas.size() + detected.hypopneas.size()) / hours;
        r.odiTruth = truth.desaturations.size() / hours;
        r.odiDetected = detected.desaturations.size() / hours;
    }
    return r;
}

namespace {

// The events of an event file; false, with the reason, when it cannot be read.
bool ReadEventFile(const QString& path, EventStore* store, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QString why;
    if (!store->Deserialize(f.readAll(), &why)) {
        if (error) *error = QStringLiteral("%1 is damaged: %2").arg(path, why);
        return false;
    }
    return true;
}

}  // namespace

bool ScoreEventFile(const QString& allEvtPath, const std::vector<TruthRow>& truth, double hours,
                    bool hypopneaNeedsDesat, Report* out, QString* error) {
    EventStore store;
    if (!ReadEventFile(allEvtPath, &store, error)) return false;
    *out = Score(FromTruth(truth, hypopneaNeedsDesat), FromStore(store, g_EventMarkCodes), hours);
    return true;
}

QString FormatReport(const Report& r) {
    auto f = [](double v) { return QString::number(v, 'f', 3); };
    QString s;
    s += QStringLiteral("hours %1\n").arg(f(r.hours));
    auto line = [&](const char* name, const Match& m) {
        s += QStringLiteral("%1 truth %2 detected %3 matched %4 sensitivity %5 ppv %6\n")
                 .arg(QLatin1String(name))
                 .arg(m.truth)
                 .arg(m.detected)
                 .arg(m.matched)
                 .arg(f(m.Sensitivity()), f(m.Ppv()));
    };
    line("apnea", r.apnea);
    line("hypopnea", r.hypopnea);
    line("desaturation", r.desaturation);
    s += QStringLiteral("apnea_type matched %1 right %2 accuracy %3\n")
             .arg(r.typedMatched)
             .arg(r.typedRight)
             .arg(f(r.TypeAccuracy()));
    s += QStringLiteral("AHI truth %1 detected %2 error %3\n")
             .arg(f(r.ahiTruth), f(r.ahiDetected), f(Report::RelativeError(r.ahiDetected, r.ahiTruth)));
    s += QStringLiteral("ODI truth %1 detected %2 error %3\n")
             .arg(f(r.odiTruth), f(r.odiDetected), f(Report::RelativeError(r.odiDetected, r.odiTruth)));
    return s;
}

namespace {

std::vector<std::pair<int64_t, int64_t>> Union(std::vector<std::pair<int64_t, int64_t>> spans) {
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<int64_t, int64_t>> out;
    for (const auto& s : spans) {
        if (s.second <= s.first) continue;
        if (!out.empty() && s.first <= out.back().second)
            out.back().second = std::max(out.back().second, s.second);
        else
            out.push_back(s);
    }
    return out;
}

int64_t Overlap(const std::pair<int64_t, int64_t>& span, const std::vector<std::pair<int64_t, int64_t>>& sorted) {
    int64_t c = 0;
    for (const auto& s : sorted) {
        if (s.second <= span.first) continue;
        if (s.first >= span.second) break;
        c += std::min(span.second, s.second) - std::max(span.first, s.first);
    }
    return c;
}

}  // namespace

InvalidCoverage ScoreInvalid(const std::vector<TruthRow>& truth, const std::vector<Item>& exceptions, int64_t nightMs) {
    InvalidCoverage c;
    c.events = int(exceptions.size());
    std::vector<std::pair<int64_t, int64_t>> bad;
    for (const TruthRow& r : truth) {
        const bool unusable = r.type == QLatin1String("probe_dropout") || r.type == QLatin1String("flow_saturated");
        const bool movement = r.type == QLatin1String("movement_artefact");
        if (!unusable && !movement) continue;
        bad.push_back({r.beginMs, r.endMs});
        if (unusable) {
            ++c.unusable;
            for (const Item& e : exceptions)
                if (e.beginMs <= r.beginMs && e.endMs >= r.endMs) {
                    ++c.unusableInside;
                    break;
                }
        } else {
            ++c.movements;
            for (const Item& e : exceptions)
                if (e.beginMs < r.endMs && r.beginMs < e.endMs) {
                    ++c.movementsMarked;
                    break;
                }
        }
    }
    bad = Union(bad);
    int64_t badMs = 0;
    for (const auto& b : bad) badMs += std::min(b.second, nightMs) - std::min(b.first, nightMs);
    c.cleanSeconds = double(nightMs - badMs) / 1000.0;
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const Item& e : exceptions) {
        const std::pair<int64_t, int64_t> s{e.beginMs, std::min(e.endMs, nightMs)};
        const int64_t len = std::max<int64_t>(0, s.second - s.first);
        c.largestEventCleanSeconds = std::max(c.largestEventCleanSeconds, double(len - Overlap(s, bad)) / 1000.0);
        spans.push_back(s);
    }
    for (const auto& s : Union(spans)) c.cleanCoveredSeconds += double((s.second - s.first) - Overlap(s, bad)) / 1000.0;
    return c;
}

std::vector<Item> ExceptionsOf(const EventStore& store, const EventMarkCodes& codes) {
    std::vector<EventRecord> all;
    store.GetEventsOfType(all, codes.ExceptionSeg);
    std::vector<Item> out;
    for (const EventRecord& e : all) out.push_back({e.Begin, e.End, ApneaKind::None});
    return out;
}

bool ScoreCase(const QString& caseFolder, const std::vector<TruthRow>& truth, double hours, bool hypopneaNeedsDesat,
               CaseScore* out, QString* error) {
    EventStore store;
    if (!ReadEventFile(QDir(caseFolder).filePath(QStringLiteral("res/all.evt")), &store, error)) return false;
    *out = CaseScore();
    out->report = Score(FromTruth(truth, hypopneaNeedsDesat), FromStore(store, g_EventMarkCodes), hours);
    out->invalid = ScoreInvalid(truth, ExceptionsOf(store, g_EventMarkCodes), int64_t(std::llround(hours * 3600000.0)));
    const EventRecord* maxPulse = nullptr;
    if (store.GetNextEvent(g_EventMarkCodes.MaxPulse, nullptr, &maxPulse)) out->rates.pulseHighest = maxPulse->Param;
    QFile hr(QDir(caseFolder).filePath(QStringLiteral("res/HR.res")));
    if (hr.open(QIODevice::ReadOnly)) {
        const QByteArray b = hr.read(44);
        if (b.size() >= 20) {
            uint32_t v = 0;
            for (int k = 0; k < 4; ++k) v |= uint32_t(uint8_t(b[16 + k])) << (8 * k);  // the fifth word: the highest rate
            out->rates.heartRateHighest = int32_t(v);
        }
    }
    return true;
}

QString FormatCaseScore(const CaseScore& s) {
    auto f = [](double v) { return QString::number(v, 'f', 3); };
    QString t = FormatReport(s.report);
    const InvalidCoverage& c = s.invalid;
    t += QStringLiteral("invalid events %1 unusable %2 inside %3 movements %4 marked %5\n")
             .arg(c.events)
             .arg(c.unusable)
             .arg(c.unusableInside)
             .arg(c.movements)
             .arg(c.movementsMarked);
    t += QStringLiteral("invalid_clean seconds %1 covered %2 share %3 largest_event %4\n")
             .arg(f(c.cleanSeconds), f(c.cleanCoveredSeconds), f(c.CleanShare()), f(c.largestEventCleanSeconds));
    t += QStringLiteral("heart_rate highest %1 pulse_highest %2 difference %3\n")
             .arg(s.rates.heartRateHighest)
             .arg(s.rates.pulseHighest)
             .arg(s.rates.heartRateHighest >= 0 && s.rates.pulseHighest >= 0
                      ? QString::number(s.rates.heartRateHighest - s.rates.pulseHighest)
                      : QStringLiteral("none"));
    return t;
}

}  // namespace scoring
