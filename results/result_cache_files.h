#pragma once

// The result cache files of a case ("res" folder), one record per file, no
// header: the five TX41 records, "Pleth.res", and the QEL forms of
// "patientInf.res", "breath.res", "spo2.res" and "Pulse.res".
//
// Stream-in fills the record in place as far as the bytes go and reports
// whether the whole record was there. The Read*File helpers read into a copy
// and take it only when it is whole: a missing, short or damaged file keeps
// the record as it was (a damaged one is logged).

#include <QString>
#include <array>

#include "results/report_info_tx41.h"
#include "results/result_stream.h"

ResultOutStream& StreamOutPatientInfo(ResultOutStream& out, const PatientInfoResult& r);
ResultOutStream& StreamOutDuration(ResultOutStream& out, const DurationResult& r);
ResultOutStream& StreamOutBreathResult(ResultOutStream& out, const BreathResult& r);
ResultOutStream& StreamOutSpO2Result(ResultOutStream& out, const SpO2Result& r);
ResultOutStream& StreamOutPulseResult(ResultOutStream& out, const PulseResult& r);
ResultOutStream& StreamOutPlethResult(ResultOutStream& out, const ReportExtraValues& r);

ResultInStream& StreamInPatientInfo(ResultInStream& in, PatientInfoResult& r);
ResultInStream& StreamInDuration(ResultInStream& in, DurationResult& r);
ResultInStream& StreamInBreathResult(ResultInStream& in, BreathResult& r);
ResultInStream& StreamInSpO2Result(ResultInStream& in, SpO2Result& r);
ResultInStream& StreamInPulseResult(ResultInStream& in, PulseResult& r);
ResultInStream& StreamInPlethResult(ResultInStream& in, ReportExtraValues& r);

// ---- QEL310/QEL320 forms (texts read up to their first NUL) ----

// Eleven texts and one int, in the reader's slot order (slot 2 is the int).
struct QelPatientInfo {
    QString strCaseID;        // slot 0
    QString strName;          // slot 1
    int32_t nAge = 0;         // slot 2
    QString strSex;           // slot 3
    QString strHeight;        // slot 4, centimetres as digits
    QString strWeight;        // slot 5, kilograms as digits
    QString strRecordStart;   // slot 6
    QString strRecordEnd;     // slot 7
    QString strTotalTime;     // slot 8
    QString strField42;       // slot 9: hospital number
    QString strField43;       // slot 10: bed number
    QString strField61682;    // slot 11: department
};

// The breath record, fields 1..53 in file order (the print view numbers
// them so). Field meanings as this system writes them:
//   1 breaths, 2 breaths per minute, 3 snores, 4 ODI (events per hour),
//   5 apneas (OSA+CSA+MSA), 6 summed apnea time "hh:mm:ss", 7 apnea time in %
//   of the analysis time, 8 apnea index, 9 longest apnea "hh:mm:ss", 10 its
//   begin (time of day), 11 lowest SpO2 during it (255: none),
//   12..14 OSA, CSA, MSA counts, 15..32 OSA/CSA/MSA counts by position row,
//   33 hypopneas, 34 summed hypopnea time, 35 hypopnea time %, 36 hypopnea
//   index, 37 longest hypopnea, 38 its begin, 39 lowest SpO2 during it,
//   40..45 hypopneas by position row, 46 all respiratory events,
//   47 respiratory events per hour in position code 1, 48..53 all
//   respiratory events by position row.
// Position rows, in field order: code 1, codes 3 and 4 together, code 4,
// code 3, code 2, the other codes (0, 5, 6).
struct QelBreathResult {
    std::array<int32_t, 54> n{};   // int fields by number (unused numbers 0)
    std::array<double, 54> d{};    // double fields by number
    std::array<QString, 54> s{};   // text fields by number

    QelBreathResult();
    // 'i' int, 'd' double, 't' text for fields 1..53.
    static char Kind(int field);
};

// Four ints, one double, 35 texts (five SpO2 bands 80-89 .. <50, seven cells
// each: all, code 1, lateral, code 4, code 3, code 2, others; minutes).
//   int 1 time below 90 % of the valid time, int 2 lowest SpO2 %, int 3 mean
//   SpO2 %, int 4 desaturations, double ODI.
struct QelSpO2Result {
    std::array<int32_t, 4> n{};
    double dODI = 0;
    std::array<QString, 35> s{};
};

struct QelPulseResult {
    int32_t nMaxPulse = 0;
    QString strMaxPulseTime;
    int32_t nMinPulse = 0;
    QString strMinPulseTime;
    int32_t nAvgPulse = 0;

    QelPulseResult();
};

ResultOutStream& StreamOutQelPatientInfo(ResultOutStream& out, const QelPatientInfo& r);
ResultOutStream& StreamOutQelBreathResult(ResultOutStream& out, const QelBreathResult& r);
ResultOutStream& StreamOutQelSpO2Result(ResultOutStream& out, const QelSpO2Result& r);
ResultOutStream& StreamOutQelPulseResult(ResultOutStream& out, const QelPulseResult& r);

ResultInStream& StreamInQelPatientInfo(ResultInStream& in, QelPatientInfo& r);
ResultInStream& StreamInQelBreathResult(ResultInStream& in, QelBreathResult& r);
ResultInStream& StreamInQelSpO2Result(ResultInStream& in, QelSpO2Result& r);
ResultInStream& StreamInQelPulseResult(ResultInStream& in, QelPulseResult& r);

// ---- whole files ----

// Writes one record as a whole file; false when it could not be written.
template <typename R>
bool WriteResultRecord(const QString& path, const R& record,
                       ResultOutStream& (*streamOut)(ResultOutStream&, const R&)) {
    ResultOutStream out;
    streamOut(out, record);
    return WriteWholeFile(path, out.Data());
}

// Reads one record: true when the file held a whole record, which then
// replaces *record. A file that opens but is short or damaged is logged.
bool LogDamagedResultFile(const QString& path);
template <typename R>
bool ReadResultRecord(const QString& path, R* record, ResultInStream& (*streamIn)(ResultInStream&, R&)) {
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes)) return false;
    ResultInStream in(bytes);
    R copy = *record;
    streamIn(in, copy);
    if (!in.Ok()) return LogDamagedResultFile(path);
    *record = copy;
    return true;
}
