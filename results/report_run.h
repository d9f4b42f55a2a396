#pragma once

// What the report view command does before a print view or the report host
// takes over, by the model word (compared without regard to case):
//   TX41: the five result cache files and "Pleth.res";
//   QEL310, QEL320, TX46: "<case>Rpt.res", the result files their reports
//   read (below), for TX46 "res/all.evt", and "Cnf.start" in the program folder;
//   any other word: nothing.
// Added files: QEL310/QEL320 "patientInf.res", "breath.res", "spo2.res" in
// their QEL forms and "Pulse.res"; TX46 "patientInf.res",
// "DurationTime.res", "spo2.res" in the TX41 forms and the raw blocks
// "breath.res", "pos.res", "pulse.res".

#include <QString>
#include <QStringList>

#include "results/report_inputs.h"

class CReportDataBuilder;
class CReportResultWriter;
struct QelBreathResult;
struct QelPatientInfo;
struct QelPulseResult;
struct QelSpO2Result;

enum class ReportRoad { Tx41, ReportHost, None };

ReportRoad ReportRoadOf(const QString& model);

struct ReportRunResult {
    ReportRoad road = ReportRoad::None;
    QStringList written;  // every file written
    QStringList failed;   // files that could not be written
    QString cnfStart;     // the case configuration file, when written
};

// Computes and writes the files of the model's road.
ReportRunResult RunReportResults(const QString& model, const ReportInputs& in, const QString& programFolder);

// The files the model's print view reads, before it prints or previews: the
// report road's files, and for PSG (no report road of its own, but the
// QEL320 view) the QEL320 view files only. The road stays ReportRoadOf(model).
ReportRunResult RunPrintResults(const QString& model, const ReportInputs& in, const QString& programFolder);

// "Cnf.start": sections START, PATINF, CHANINF and AnaSection. false when it
// could not be written.
bool WriteCnfStart(const QString& path, const ReportInputs& in, const CReportDataBuilder& builder,
                   const QString& programFolder);

// The QEL records from one computation of both objects.
QelPatientInfo MakeQelPatientInfo(const ReportInputs& in, const CReportResultWriter& w);
QelBreathResult MakeQelBreathResult(const ReportInputs& in, const CReportResultWriter& w, const CReportDataBuilder& b);
QelSpO2Result MakeQelSpO2Result(const CReportResultWriter& w, const CReportDataBuilder& b);
// dayAndTime: the times in the heart-rate line's "DDdHH:mm:ss" form.
QelPulseResult MakeQelPulseResult(const ReportInputs& in, const CReportResultWriter& w, bool dayAndTime);

// "H:MM:SS" of a length in ms (hours may exceed 23).
QString SpanText(int64_t ms);
