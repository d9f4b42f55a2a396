#include "results/report_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>
#include <cmath>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/error_log.h"
#include "app/hospital_info.h"
#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "platform/fs/safe_save.h"
#include "results/report_data_builder.h"
#include "results/report_result_writer.h"
#include "results/result_cache_files.h"

namespace {

// The position rows of the QEL breath and SpO2 tables: code 1, lateral
// (codes 3 and 4), code 4, code 3, code 2, the other codes.
const std::vector<std::vector<int>> kQelRows = {{1}, {3, 4}, {4}, {3}, {2}, {0, 5, 6}};

template <typename A>
double SumColumns(const A& byCode, const std::vector<int>& codes) {
    double s = 0;
    for (int c : codes) s += byCode[static_cast<size_t>(c)];
    return s;
}

void Record(ReportRunResult* r, const QString& path, bool ok) { (ok ? r->written : r->failed) << path; }

}  // namespace

ReportRoad ReportRoadOf(const QString& model) {
    if (model.compare(QLatin1String("TX41"), Qt::CaseInsensitive) == 0) return ReportRoad::Tx41;
    for (const char* w : {"QEL310", "QEL320", "TX46"})
        if (model.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) return ReportRoad::ReportHost;
    return ReportRoad::None;
}

QString SpanText(int64_t ms) {
    const int64_t s = std::max<int64_t>(0, static_cast<int64_t>(static_cast<double>(ms) * 0.001 + 0.5));
    return QStringLiteral("%1:%2:%3").arg(s / 3600, 2, 10, QChar('0')).arg((s / 60) % 60, 2, 10, QChar('0')).arg(s % 60, 2, 10, QChar('0'));
}

QelPatientInfo MakeQelPatientInfo(const ReportInputs& /*in*/, const CReportResultWriter& w) {
    QelPatientInfo q;
    const PatientInfoResult& p = w.Record().PatientInfo;
    const DurationResult& d = w.Record().Duration;
    q.nAge = p.nAge;
    q.strHeight = QString::number(p.nHeight);
    q.strWeight = QString::number(p.nWeight);
    // Printed under "Patient ID": the patient's own ID, not the database number.
    q.strCaseID = p.strPatientID;
    q.strName = p.strName;
    q.strSex = p.strSex;
    q.strRecordStart = d.strRecordStart;
    q.strRecordEnd = d.strRecordEnd;
    q.strTotalTime = d.strRecordLength;
    q.strField42 = p.strHospitalNo;
    q.strField43 = p.strBedNo;
    q.strField61682 = p.strDepartment;
    return q;
}

QelBreathResult MakeQelBreathResult(const ReportInputs& in, const CReportResultWriter& w, const CReportDataBuilder& b) {
    QelBreathResult q;
    const BreathResult& br = w.Record().Breath;
    const BreathStatBlock& bs = b.Record().breath;
    const auto& byPos = b.BreathByPosition();
    const EventMarkCodes codes = in.codes ? *in.codes : EventMarkCodes();
    q.n[1] = br.nBreathCount;
    q.n[2] = br.nBreathRate;
    q.n[3] = static_cast<int32_t>(in.Counted(codes.Snore).size());
    q.d[4] = w.Record().SpO2.fODI;
    q.n[5] = br.nApneaCount;
    q.s[6] = SpanText(br.nApneaTotalMs);
    q.d[7] = br.fApneaPercent;
    q.d[8] = br.fApneaIndex;
    if (br.nApneaCount > 0) {
        q.s[9] = SpanText(br.nMaxApneaMs);
        q.s[10] = br.strMaxApneaTime;
        q.n[11] = br.nMaxApneaMinSpO2;
    }
    q.n[12] = bs.rec[1].count;
    q.n[13] = bs.rec[2].count;
    q.n[14] = bs.rec[3].count;
    for (size_t row = 0; row < kQelRows.size(); ++row) {
        for (size_t k = 0; k < 3; ++k)
            q.n[15 + 3 * row + k] = static_cast<int32_t>(SumColumns(byPos[k + 1], kQelRows[row]));
        q.n[40 + row] = static_cast<int32_t>(SumColumns(byPos[4], kQelRows[row]));
        // The row's Total is the sum of its cells.
        q.n[48 + row] = q.n[40 + row] + q.n[15 + 3 * row] + q.n[16 + 3 * row] + q.n[17 + 3 * row];
    }
    q.n[33] = br.nHypopneaCount;
    q.s[34] = SpanText(br.nHypopneaTotalMs);
    q.d[35] = br.fHypopneaPercent;
    q.d[36] = br.fHypopneaIndex;
    if (br.nHypopneaCount > 0) {
        q.s[37] = SpanText(br.nMaxHypopneaMs);
        q.s[38] = br.strMaxHypopneaTime;
        q.n[39] = br.nMaxHypopneaMinSpO2;
    }
    q.n[46] = q.n[12] + q.n[13] + q.n[14] + q.n[33];
    q.d[47] = b.Record().summary.respPerHourPos1;
    return q;
}

QelSpO2Result MakeQelSpO2Result(const CReportResultWriter& w, const CReportDataBuilder& b) {
    QelSpO2Result q;
    const SpO2Result& s = w.Record().SpO2;
    q.n = {static_cast<int32_t>(std::lround(b.ShareBelow90())), s.nLowestSpO2, s.nMeanSpO2, s.nDesatCount};
    q.dODI = s.fODI;
    const auto& bands = b.LowBandMinutes();
    for (size_t band = 0; band < 5; ++band) {
        const auto& m = bands[band];
        double all = 0;
        for (double v : m) all += v;
        const double cells[7] = {all,
                                 SumColumns(m, kQelRows[0]),
                                 SumColumns(m, kQelRows[1]),
                                 SumColumns(m, kQelRows[2]),
                                 SumColumns(m, kQelRows[3]),
                                 SumColumns(m, kQelRows[4]),
                                 SumColumns(m, kQelRows[5])};
        for (size_t c = 0; c < 7; ++c) q.s[band * 7 + c] = QString::number(cells[c], 'f', 1);
    }
    return q;
}

QelPulseResult MakeQelPulseResult(const ReportInputs& in, const CReportResultWriter& w, bool dayAndTime) {
    const PulseResult& p = w.Record().Pulse;
    QelPulseResult q;
    q.nMaxPulse = p.nMaxPulse;
    q.strMaxPulseTime = p.strMaxPulseTime;
    q.nMinPulse = p.nMinPulse;
    q.strMinPulseTime = p.strMinPulseTime;
    q.nAvgPulse = p.nAvgPulse;
    if (dayAndTime) {
        // The heart-rate line's form: day of the month, then the clock time.
        auto at = [&](int64_t ms) {
            const QDateTime t = in.RecordStart().addSecs(static_cast<qint64>(static_cast<double>(ms) * 0.001 + 0.5));
            return t.isValid() ? QString::asprintf("%02dd", t.date().day()) + t.time().toString(QStringLiteral("HH:mm:ss"))
                               : QString();
        };
        q.strMaxPulseTime = at(w.PulseMaxMs());
        q.strMinPulseTime = at(w.PulseMinMs());
    }
    return q;
}

bool WriteCnfStart(const QString& path, const ReportInputs& in, const CReportDataBuilder& builder,
                   const QString& programFolder) {
    // Made whole under a temporary name and renamed over the old file last:
    // no key of an earlier case is left, and a reader or a kill never meets
    // half a file.
    platform::RemoveSaveTemporaries(QFileInfo(path).absolutePath(), false, QFileInfo(path).fileName());
    const QString temp = platform::TemporaryFor(path);
    IniProfileFile ini(temp, true);
    if (!QFileInfo::exists(temp)) {
        WriteErrorLog(WithCause(QStringLiteral("Cannot write ") + path, IniProfileFile::LastWriteError()));
        return false;
    }
    HospitalInfo hospital;
    hospital.ReadHospitalInfo(programFolder + QStringLiteral("/config/sysconfig.xml"));
    const QString start = QStringLiteral("START"), pat = QStringLiteral("PATINF"), chan = QStringLiteral("CHANINF"),
                  ana = QStringLiteral("AnaSection");
    bool ok = ini.WriteString(start, QStringLiteral("CasePath"), in.caseFolder) != 0;
    ok = ini.WriteString(start, QStringLiteral("RootPath"), programFolder + '/') != 0 && ok;
    ok = ini.WriteString(start, QStringLiteral("Language"), g_strLanguage.left(14)) != 0 && ok;
    ok = ini.WriteString(start, QStringLiteral("Title"), in.record ? in.record->m_strName : QString()) != 0 && ok;
    ok = ini.WriteString(pat, QStringLiteral("Department"), hospital.Department) != 0 && ok;
    ok = ini.WriteString(pat, QStringLiteral("Hospital"), hospital.Name) != 0 && ok;
    ok = ini.WriteString(pat, QStringLiteral("HospitalID"), in.record ? in.record->m_strHospitalNo : QString()) != 0 && ok;
    ok = ini.WriteString(pat, QStringLiteral("BedID"), in.record ? in.record->m_strBedNo : QString()) != 0 && ok;
    ok = ini.WriteInt(chan, QStringLiteral("SpO2_Samples"), builder.SpO2Rate()) != 0 && ok;
    ok = ini.WriteInt(chan, QStringLiteral("Pulse_Samples"), builder.PulseRate()) != 0 && ok;
    ok = ini.WriteInt(chan, QStringLiteral("Pos_Samples"), builder.PosRate()) != 0 && ok;
    const auto& segments = builder.Segments();
    ok = ini.WriteInt(ana, QStringLiteral("Num"), static_cast<int>(segments.size())) != 0 && ok;
    for (size_t i = 0; i < segments.size(); ++i) {
        ok = ini.WriteInt(ana, QStringLiteral("beg%1").arg(i + 1), segments[i].first) != 0 && ok;
        ok = ini.WriteInt(ana, QStringLiteral("end%1").arg(i + 1), segments[i].second) != 0 && ok;
    }
    QString why = ok ? QString() : IniProfileFile::LastWriteError();
    if (ok && platform::ReplaceWithTemporary(temp, path, &why)) return true;
    QFile::remove(temp);
    WriteErrorLog(WithCause(QStringLiteral("The report start file was not saved"), why));
    return false;
}

namespace {

// Writer and builder read some inputs both: each failure is told once.
ReportInputs TellingOnce(const ReportInputs& given) {
    ReportInputs in = given;
    auto told = std::make_shared<QStringList>();
    in.message = [told, tell = given.message](const QString& text) {
        if (told->contains(text)) return;
        told->append(text);
        if (tell) tell(text);
    };
    return in;
}

// The QEL view files: patient, breath and SpO2 for both QEL views, and the
// pulse record that only the QEL310 view reads.
void WriteQelViewFiles(const QString& model, const ReportInputs& in, const CCaseRecord& record,
                       CReportResultWriter& writer, const CReportDataBuilder& builder, ReportRunResult* result) {
    auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = ResultFilePath(in.caseFolder, name);
        Record(result, path, WriteWholeFile(path, bytes));
    };
    writer.ComputePatientInfo(record);
    writer.ComputeDuration();
    writer.ComputeSpO2();
    writer.ComputeBreath();
    writer.ComputePulse();
    ResultOutStream patient, breath, spo2;
    StreamOutQelPatientInfo(patient, MakeQelPatientInfo(in, writer));
    write(QStringLiteral("patientInf.res"), patient.Data());
    StreamOutQelBreathResult(breath, MakeQelBreathResult(in, writer, builder));
    write(QStringLiteral("breath.res"), breath.Data());
    StreamOutQelSpO2Result(spo2, MakeQelSpO2Result(writer, builder));
    write(QStringLiteral("spo2.res"), spo2.Data());
    // The QEL320 view's heart-rate line reads it too: the ECG analysis'
    // extremes can lie inside a movement artefact.
    const bool qel310 = model.compare(QLatin1String("QEL310"), Qt::CaseInsensitive) == 0;
    ResultOutStream pulse;
    StreamOutQelPulseResult(pulse, MakeQelPulseResult(in, writer, !qel310));
    write(QStringLiteral("Pulse.res"), pulse.Data());
}

bool IsPsg(const QString& model) { return model.compare(QLatin1String("PSG"), Qt::CaseInsensitive) == 0; }

}  // namespace

ReportRunResult RunReportResults(const QString& model, const ReportInputs& given, const QString& programFolder) {
    ReportRunResult result;
    const ReportInputs in = TellingOnce(given);
    result.road = ReportRoadOf(model);
    if (result.road == ReportRoad::None) return result;
    QDir().mkpath(in.caseFolder + QStringLiteral("res"));
    CCaseRecord none;
    const CCaseRecord& record = in.record ? *in.record : none;

    CReportResultWriter writer(in);
    // A result file that cannot be written would leave the report showing an
    // older night's figures or none: it is named among the failures.
    auto track = [&](const QStringList& before) {
        for (const QString& p : writer.Written())
            if (!before.contains(p)) result.written << p;
        for (const QString& p : writer.Failed())
            if (!result.failed.contains(p)) result.failed << p;
    };
    if (result.road == ReportRoad::Tx41) {
        writer.WritePatientInfo(record);
        writer.WriteDurationResult();
        writer.WriteSpO2Result();
        writer.WriteBreathResult();
        writer.WritePulseResult();
        writer.WritePlethResult();
        track({});
        return result;
    }

    CReportDataBuilder builder(in);
    builder.Compute(record);
    const QString rpt = in.caseFolder + QStringLiteral("Rpt.res");
    Record(&result, rpt, builder.WriteResultFile(rpt));

    auto write = [&](const QString& name, const QByteArray& bytes) {
        const QString path = ResultFilePath(in.caseFolder, name);
        Record(&result, path, WriteWholeFile(path, bytes));
    };
    const bool tx46 = model.compare(QLatin1String("TX46"), Qt::CaseInsensitive) == 0;
    if (tx46) {
        writer.WritePatientInfo(record);
        writer.WriteDurationResult();
        writer.WriteSpO2Result();  // "spo2.res" of the TX46 report: the TX41 layout
        track({});
        BreathStatBlock breath = builder.Record().breath;
        const auto& byPos = builder.BreathByPosition();
        for (size_t r = 0; r < 6; ++r) breath.rec[r].inPos = {byPos[r][2], byPos[r][3], byPos[r][4], byPos[r][6]};
        write(QStringLiteral("breath.res"), BlockBytes(breath));
        PosStatBlock pos = builder.Record().pos;
        pos.positionChanges = builder.PositionChanges();
        const int analysisMs = builder.Record().summary.analysisMinutes > 0
                                   ? static_cast<int>(builder.Record().summary.analysisMinutes * 60000.0)
                                   : 0;
        pos.changesPerHour = analysisMs > 0 ? pos.positionChanges * 3600000.0 / analysisMs : 0.0;
        write(QStringLiteral("pos.res"), BlockBytes(pos));
        write(QStringLiteral("pulse.res"), BlockBytes(builder.Record().pulse));
        const QString events = in.caseFolder + QStringLiteral("res/all.evt");
        // Under the case's lock, never over events another program saved meanwhile.
        const bool own = in.events && QFileInfo(in.events->GetFilePath()) == QFileInfo(events);
        Record(&result, events,
               in.events && (own ? in.events->SaveUnlessStale(in.caseFolder) : in.events->Save(events)) == 1);
    } else {
        WriteQelViewFiles(model, in, record, writer, builder, &result);
    }
    const QString cnf = programFolder + QStringLiteral("/Cnf.start");
    const bool cnfOk = WriteCnfStart(cnf, in, builder, programFolder);
    Record(&result, cnf, cnfOk);
    if (cnfOk) result.cnfStart = cnf;
    return result;
}

ReportRunResult RunPrintResults(const QString& model, const ReportInputs& given, const QString& programFolder) {
    if (!IsPsg(model)) return RunReportResults(model, given, programFolder);
    // PSG prints through the QEL320 view, which reads these files, though its
    // report command writes nothing: neither Rpt.res nor Cnf.start here.
    ReportRunResult result;
    const ReportInputs in = TellingOnce(given);
    QDir().mkpath(in.caseFolder + QStringLiteral("res"));
    CCaseRecord none;
    const CCaseRecord& record = in.record ? *in.record : none;
    CReportResultWriter writer(in);
    CReportDataBuilder builder(in);
    builder.Compute(record);
    WriteQelViewFiles(model, in, record, writer, builder, &result);
    return result;
}
