#include "print/qel_patient_section.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/event_store.h"
#include "app/language_texts.h"

using namespace platform;

int LeadingInteger(const QString& text) {
    int i = 0;
    const int n = static_cast<int>(text.size());
    while (i < n && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t'))) ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) negative = text[i++] == QLatin1Char('-');
    int64_t value = 0;
    for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + (text[i].unicode() - '0');
        if (value > std::numeric_limits<int>::max()) value = std::numeric_limits<int>::max();
    }
    return static_cast<int>(negative ? -value : value);
}

double QelBodyMassIndex(const QString& height, const QString& weight) {
    const int64_t h = LeadingInteger(height);
    const int w = LeadingInteger(weight);
    const int64_t square = h * h;
    if (square == 0) return 0.0;
    // The square is scaled in single precision, the division is double.
    const float d = static_cast<float>(square) * 0.0001f;
    return static_cast<double>(w) / static_cast<double>(d);
}

QString QelBmiText(const QString& height, const QString& weight, bool oneDecimal) {
    const double bmi = QelBodyMassIndex(height, weight);
    if (oneDecimal) return QString::asprintf("%.1f", bmi);
    // Rounded, as the case library's one decimal is: 25.95 is 26, not 25.
    const double whole = std::round(bmi);
    const double limit = std::numeric_limits<int>::max();
    return QString::number(static_cast<int>(std::clamp(whole, -limit, limit)));
}

QString InvalidDataTimeText(const std::vector<EventRecord>& events) {
    // Exception stretches of different sources may overlap: their union.
    std::vector<std::pair<int64_t, int64_t>> spans;
    for (const EventRecord& e : events)
        if (e.End > e.Begin) spans.emplace_back(e.Begin, e.End);
    std::sort(spans.begin(), spans.end());
    int64_t sumMs = 0, reached = std::numeric_limits<int64_t>::min();
    for (const auto& s : spans) {
        const int64_t from = std::max(s.first, reached);
        if (s.second > from) sumMs += s.second - from;
        reached = std::max(reached, s.second);
    }
    const int64_t seconds = static_cast<int64_t>(std::trunc(static_cast<double>(sumMs) * 0.001 + 0.5));
    const int64_t inDay = ((seconds % 86400) + 86400) % 86400;
    return QString::asprintf("%02d:%02d:%02d", static_cast<int>(inDay / 3600), static_cast<int>(inDay / 60 % 60),
                             static_cast<int>(inDay % 60));
}

QelPageItems LayoutQelPatientSection(const QelPatientInfo& p, const CRect& box, int lineHeight,
                                     const QString& invalidTime, bool bmiOneDecimal) {
    auto text = [](const char* key, const char* section) {
        return LoadLangString(QString::fromLatin1(key), QString::fromLatin1(section));
    };
    const char* cm = "Case Manage";
    const int l = box.left, t = box.top, r = box.right, b = box.bottom;
    const float cw = static_cast<float>((r - l) / 3);
    auto xAt = [&](float k) { return static_cast<int>(static_cast<float>(l) + k * cw); };
    auto yRow = [&](int n) {
        return n == 1 ? t + lineHeight / 2 : static_cast<int>(t + (n - 0.5) * lineHeight);
    };
    // A card without age, height or weight stores 0: blank, not a measurement.
    auto measure = [](const QString& value, const char* unit) {
        const QString v = value.trimmed();
        return v.isEmpty() || v == QLatin1String("0") ? QString() : v + QLatin1String(unit);
    };
    const bool bmiKnown = QelBodyMassIndex(p.strHeight, p.strWeight) > 0;
    QelPageItems items;
    items.Line(l, t, r, t);
    const int y1 = yRow(1);
    items.Text(xAt(0), y1, QelLabelled(text("IDS_LIST_ITEM1", cm), p.strName));
    items.Text(xAt(0.75f), y1, QelLabelled(text("IDS_STATIC_CASE_ID", cm), p.strCaseID));
    items.Text(xAt(1.5f), y1, QelLabelled(text("IDS_STATIC_AGE", cm), p.nAge > 0 ? QString::number(p.nAge) : QString()));
    items.Text(xAt(2.25f), y1, QelLabelled(text("IDS_STATIC_SEX", cm), p.strSex));
    const int y2 = yRow(2);
    items.Text(xAt(0), y2, QelLabelled(text("IDS_STATIC_HEIGHT", cm), measure(p.strHeight, "cm")));
    items.Text(xAt(1), y2, QelLabelled(text("IDS_STATIC_WEIGHT", cm), measure(p.strWeight, "kg")));
    items.Text(xAt(2), y2, QLatin1String("BMI:") + (bmiKnown ? QelBmiText(p.strHeight, p.strWeight, bmiOneDecimal) : QString()));
    const int y3 = yRow(3);
    items.Text(xAt(0), y3, QelLabelled(text("IDS_RECORD_STARTTIME", cm), p.strRecordStart));
    items.Text(xAt(1), y3, QelLabelled(text("IDS_RECORD_ENDTIME", cm), p.strRecordEnd));
    items.Text(xAt(2), y3, QelLabelled(text("IDS_STATIC_TOTALTIME", cm), p.strTotalTime));
    const int y4 = yRow(4);
    items.Text(xAt(0), y4, QelLabelled(text("IDS_REPORT42", "Report"), p.strField42));
    items.Text(xAt(1), y4, QelLabelled(text("IDS_REPORT43", "Report"), p.strField43));
    items.Text(xAt(2), y4, QelLabelled(text("IDS_INVALID_TIME", cm), invalidTime));
    items.Text(xAt(0), yRow(5), QelLabelled(text("IDS_STRING61682", "Report"), p.strField61682));
    items.Line(l, b + lineHeight, r, b + lineHeight);
    return items;
}

bool DrawQelPatientSection(CDC* dc, const CRect& box, const QString& caseFolder, const EventStore& store,
                           int exceptionCode, bool bmiOneDecimal, QelPatientInfo* record) {
    if (!dc || !record) return false;
    const QString path = ResultFilePath(caseFolder, QStringLiteral("patientInf.res"));
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly)) return false;  // the box stays blank
    probe.close();
    ReadResultRecord(path, record, StreamInQelPatientInfo);
    std::vector<EventRecord> invalid;
    store.GetEventsOfType(invalid, exceptionCode);
    const TEXTMETRIC tm = dc->GetTextMetrics();
    const int lineHeight = tm.tmHeight + tm.tmExternalLeading;
    PaintQelItems(dc, LayoutQelPatientSection(*record, box, lineHeight, InvalidDataTimeText(invalid), bmiOneDecimal),
                  nullptr);
    return true;
}
