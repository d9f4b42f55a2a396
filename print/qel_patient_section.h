#pragma once

// The patient block of the QEL report's first page: five lines of labels and
// values (patient, body measures with the body mass index, recording times,
// hospital fields and the time of invalid data), between a rule above and a
// rule one line below the box.

#include <QString>
#include <vector>

#include "analysis/event_record.h"
#include "platform/gdi/dc.h"
#include "print/qel_page_items.h"
#include "results/result_cache_files.h"

class EventStore;

// The leading decimal integer of a text (blanks and a sign before it
// allowed); 0 when no digit comes first. Saturates instead of overflowing.
int LeadingInteger(const QString& text);

// Body mass index from the leading digits of the height (cm) and weight (kg)
// texts; 0 without a height. Whole number, or one decimal.
double QelBodyMassIndex(const QString& height, const QString& weight);
QString QelBmiText(const QString& height, const QString& weight, bool oneDecimal);

// The summed length of the events as "hh:mm:ss", rounded to the nearest
// second; whole days are not shown.
QString InvalidDataTimeText(const std::vector<EventRecord>& events);

// The texts and rules of the section in the box, from the record, with a line
// height of the page font.
QelPageItems LayoutQelPatientSection(const QelPatientInfo& patient, const platform::CRect& box, int lineHeight,
                                     const QString& invalidTime, bool bmiOneDecimal);

// Reads "<case folder>res/patientInf.res" into *record and draws the section
// in the DC's current font and pen. A file that does not open leaves the
// record and the box untouched (false).
bool DrawQelPatientSection(platform::CDC* dc, const platform::CRect& box, const QString& caseFolder,
                           const EventStore& store, int exceptionCode, bool bmiOneDecimal, QelPatientInfo* record);
