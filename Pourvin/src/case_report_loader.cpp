#include "Pourvin/src/case_report_loader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <exception>
#include <new>

#include "Folvane/src/library_records.h"
#include "Folvane/src/property_records.h"
#include "Folvane/src/report_control.h"
#include "Pourvin/src/event_code_table.h"
#include "Pourvin/src/ini_reader.h"
#include "Pourvin/src/pourvin_globals.h"
#include "Pourvin/src/template_choice.h"
#include "Pourvin/src/time_axis.h"
#include "engine/i_report_library.h"
#include "platform/fs/regular_file.h"

namespace pourvin {

namespace {

using folvane::ContentRecord;
using folvane::CtrlRef;
using folvane::LineFigure;
using folvane::RulerRecord;
using folvane::RulerSide;

std::function<QDateTime()>& Clock() {
    static std::function<QDateTime()> clock;
    return clock;
}

// A channel file is read up to this length (a night at any rate is far shorter).
constexpr qint64 kMaxChannelBytes = qint64(1) << 30;
constexpr qint64 kMaxCaseFileBytes = qint64(256) << 20;

// A channel file read forward in blocks: a trend asks one sample a second,
// so a night of any length takes one block of memory rather than the file.
class BlockSamples {
public:
    explicit BlockSamples(const QString& path) {
        if (!platform::OpenRegularFile(m_file, path, &m_error)) return;
        m_opened = true;
        m_count = std::min(m_file.size(), kMaxChannelBytes) / 2;
    }
    bool Opened() const { return m_opened; }
    bool Failed() const { return m_failed; }
    const QString& Error() const { return m_error; }
    std::int64_t Count() const { return m_count; }

    std::int16_t operator()(std::int64_t i) {
        if (m_failed || i < 0 || i >= m_count) return 0;
        if (i < m_first || i >= m_first + m_block.size() / 2) {
            m_first = i;
            if (!m_file.seek(i * 2)) return Fail();
            m_block = m_file.read(std::min<qint64>(kBlockBytes, (m_count - i) * 2));
            if (m_block.size() < 2) return Fail();
        }
        std::int16_t v;
        std::memcpy(&v, m_block.constData() + (i - m_first) * 2, 2);
        return v;
    }

private:
    static constexpr qint64 kBlockBytes = 64 * 1024;
    std::int16_t Fail() {
        m_failed = true;
        m_error = QStringLiteral("reading %1 failed: %2").arg(m_file.fileName(), m_file.errorString());
        return 0;
    }
    QFile m_file;
    QByteArray m_block;
    std::int64_t m_first = 0, m_count = 0;
    bool m_opened = false, m_failed = false;
    QString m_error;
};

QByteArray ReadWhole(const QString& path, qint64 limit, bool* opened) {
    QFile f;
    *opened = platform::OpenRegularFile(f, path);
    return *opened ? platform::ReadAtMost(f, limit) : QByteArray();
}

// The file of a name in a folder, its case ignored (channel names differ in
// case between recorders); "" when there is none.
QString FindFile(const QString& folder, const QStringList& names) {
    const QStringList present = QDir(folder).entryList(QDir::Files);
    for (const QString& name : names)
        for (const QString& p : present)
            if (p.compare(name, Qt::CaseInsensitive) == 0) return folder + '/' + p;
    return QString();
}

QDateTime HeadTime(const ReportDataRecord& r, int first) {
    const int y = r.HeadInt(first), mo = r.HeadInt(first + 1), d = r.HeadInt(first + 2);
    const int h = r.HeadInt(first + 3), mi = r.HeadInt(first + 4), s = r.HeadInt(first + 5);
    const QDate date(y, mo, d);
    const QTime time(h, mi, s);
    if (y < 100 || y > 9999 || !date.isValid() || !time.isValid()) return QDateTime();
    return QDateTime(date, time, Qt::UTC);
}

// "%.1f" as the C library writes it in the C locale, whatever the process locale.
QString F1(double v) {
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, 1);
    return r.ec == std::errc() ? QString::fromLatin1(buffer, r.ptr - buffer) : QStringLiteral("0.0");
}
QString Percent(double v) { return F1(v) + '%'; }
QString Int(int v) { return QString::number(v); }

// A count stored as a double, cut to a whole number: a damaged file's NaN or
// 1e308 is held to the int range instead of overflowing the conversion.
int Whole(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// A fresh line figure in the layer and dependence the template's charts use.
LineFigure LineWithId(int id) {
    LineFigure f;
    f.Data.Base.CtrlID.ID = id;
    return f;
}

CtrlRef ChartRef(int id) { return CtrlRef{4, id, QString(), -1}; }

// The breathing rate at B440+432. The report data writer stores it as a 32-bit
// integer, which read as a float is a tiny denormal that prints as 0; a word
// that is a normal float is read as one (plus 0.5, truncated).
int BreathsPerMinute(const QByteArray& b440) {
    const float f = FloatAt(b440, 432);
    if (std::isnormal(f) && std::fabs(f) < 1e6f) return static_cast<int>(f + 0.5f);
    return IntAt(b440, 432);
}

}  // namespace

QString CaseFolderInside(const QString& base, const QString& casePath, QString* why) {
    auto refuse = [why](const QString& text) {
        if (why != nullptr) *why = text;
        return QString();
    };
    if (casePath.trimmed().isEmpty()) return refuse(QStringLiteral("no case folder was handed over"));
    QString path = casePath.trimmed();
    path.replace('\\', '/');
    const QString root = QFileInfo(base + QStringLiteral("/Case")).canonicalFilePath();
    const QString folder = QFileInfo(path).canonicalFilePath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return refuse(QStringLiteral("the case folder %1 does not exist").arg(path));
    if (root.isEmpty() || !folder.startsWith(root + '/'))
        return refuse(QStringLiteral("the case folder %1 is not one of the program's cases; it is not read").arg(path));
    return folder;
}

CaseReportLoader::CaseReportLoader() : m_marks(kMarkSeriesCount) {
    m_sleepBegin.Flag = 1;
    m_sleepEnd.Flag = 1;
}

CaseReportLoader::~CaseReportLoader() = default;

void CaseReportLoader::SetClock(std::function<QDateTime()> clock) { Clock() = std::move(clock); }

void CaseReportLoader::Problem(const QString& text) {
    m_state.problems << text;
    Trace(QStringLiteral("Pourvin: ") + text);
}

QDateTime CaseReportLoader::RecordingBegin() const { return HeadTime(m_rpt, 0); }
QDateTime CaseReportLoader::RecordingEnd() const { return HeadTime(m_rpt, 6); }

void CaseReportLoader::ReadCnfStart(const QString& base) {
    const QString path = base + QStringLiteral("/Cnf.start");
    m_state.cnfStartFound = QFileInfo::exists(path);
    if (!m_state.cnfStartFound) Problem(QStringLiteral("no case was handed over (%1 is missing)").arg(path));
    const IniReader ini(path);
    const QString chan = QStringLiteral("CHANINF");
    m_spo2Rate = ini.ReadInt(chan, QStringLiteral("SpO2_Samples"), 60);
    m_pulseRate = ini.ReadInt(chan, QStringLiteral("Pulse_Samples"), 60);
    m_posRate = ini.ReadInt(chan, QStringLiteral("Pos_Samples"), 1);
    const QString ana = QStringLiteral("AnaSection");
    // A period needs two keys at least: the count cannot ask for more.
    const int num = std::clamp(ini.ReadInt(ana, QStringLiteral("Num"), 0), 0, 100000);
    m_periods.clear();
    for (int i = 1; i <= num; ++i)
        m_periods.emplace_back(ini.ReadInt(ana, QStringLiteral("beg%1").arg(i), 0),
                               ini.ReadInt(ana, QStringLiteral("end%1").arg(i), 0));
    const QString pat = QStringLiteral("PATINF");
    m_department = ini.ReadString(pat, QStringLiteral("Department"), QString());
    m_hospital = ini.ReadString(pat, QStringLiteral("Hospital"), QString());
    m_hospitalId = ini.ReadString(pat, QStringLiteral("HospitalID"), QString());
    m_bedId = ini.ReadString(pat, QStringLiteral("BedID"), QString());
    const QString casePath = ini.ReadString(QStringLiteral("START"), QStringLiteral("CasePath"), QString());
    QString why;
    m_caseFolder = CaseFolderInside(base, casePath, &why);
    m_state.caseFolderUsable = !m_caseFolder.isEmpty();
    if (!m_state.caseFolderUsable && m_state.cnfStartFound) Problem(why);

    // The language name only ever names a file of the language folder.
    QString language = ini.ReadString(QStringLiteral("START"), QStringLiteral("Language"), QStringLiteral("English")).left(14);
    static const QRegularExpression plainName(QStringLiteral("^[^/\\\\.:]+$"));
    if (!plainName.match(language).hasMatch()) language = QStringLiteral("English");
    m_languagePath = base + QStringLiteral("/RptLanguage/") + language + QStringLiteral(".rlng");
    if (!QFileInfo::exists(m_languagePath) && language != QLatin1String("English")) {
        Problem(QStringLiteral("no report language file %1; English is used").arg(m_languagePath));
        m_languagePath = base + QStringLiteral("/RptLanguage/English.rlng");
    }
}

void CaseReportLoader::ReadCaseFiles() {
    Trace(QStringLiteral("m_rpt_res.Load(strRptRES)"));
    m_rpt.Clear();
    if (!m_state.caseFolderUsable) return;
    bool opened = false;
    const QString rptPath = FindFile(m_caseFolder, {QStringLiteral("Rpt.res")});
    const QByteArray rpt = ReadWhole(rptPath.isEmpty() ? m_caseFolder + QStringLiteral("/Rpt.res") : rptPath,
                                     kMaxCaseFileBytes, &opened);
    if (!opened) {
        Problem(QStringLiteral("the case has no report data file (%1/Rpt.res)").arg(m_caseFolder));
    } else {
        QString problem;
        m_state.reportDataRead = m_rpt.Read(rpt, &problem);
        if (!m_state.reportDataRead) Problem(problem);
        // The step is traced; the patient's name and id stay out of the console.
        Trace(QStringLiteral("stru.strID="));
    }

    const QString evt = FindFile(m_caseFolder + QStringLiteral("/res"), {QStringLiteral("all.evt")});
    if (evt.isEmpty()) return;  // the series keep what they held
    const QByteArray bytes = ReadWhole(evt, kMaxCaseFileBytes, &opened);
    QString problem;
    if (!ReadEventTypes(bytes, &m_types, &problem)) Problem(problem + QStringLiteral(" (") + evt + ')');
    m_spo2.clear();
    m_pulse.clear();
    for (auto& series : m_marks) series.clear();
    BuildSeries();
}

void CaseReportLoader::BuildSeries() {
    const EventCodeTable& codes = m_codes != nullptr ? *m_codes : LibraryEventCodes();
    m_sleepBegin = EventRecord{0, 1, 0, 0, 0};
    m_sleepEnd = EventRecord{0, 1, 0, 0, 0};
    bool haveBegin = false, haveEnd = false;
    for (const EventTypeRecord& t : m_types) {
        for (const EventRecord& e : t.Events) {
            if (t.MarkID == codes[kSleepBegin] && !haveBegin) {
                m_sleepBegin = e;
                haveBegin = true;
            }
            if (t.MarkID == codes[kSleepEnd] && !haveEnd) {
                m_sleepEnd = e;
                haveEnd = true;
            }
        }
    }
    const std::int64_t start = m_sleepBegin.EndMs;
    for (const EventTypeRecord& t : m_types) {
        for (const EventRecord& e : t.Events) {
            const double x = static_cast<double>(e.BeginMs / 1000 - start / 1000);
            const double d = static_cast<double>((static_cast<std::int64_t>(e.EndMs) - e.BeginMs) / 1000);
            if (t.MarkID == codes[kDesaturation]) m_marks[kDesatMarks].push_back({{x, 140.0}, {x, 160.0}});
            if (t.MarkID == codes[kHypopnea]) m_marks[kHypopneaMarks].push_back({{x, 0.0}, {x, d}});
            if (t.MarkID == codes[kOSA]) m_marks[kOsaMarks].push_back({{x, 0.0}, {x, d}});
            if (t.MarkID == codes[kCSA]) m_marks[kCsaMarks].push_back({{x, 0.0}, {x, d}});
            if (t.MarkID == codes[kMSA]) m_marks[kMsaMarks].push_back({{x, 0.0}, {x, d}});
        }
    }
}

void CaseReportLoader::LoadTrends() {
    if (!m_state.caseFolderUsable) return;
    const std::int64_t start = m_sleepBegin.EndMs, end = m_sleepEnd.BeginMs;
    const QString flt = m_caseFolder + QStringLiteral("/flt");
    struct Channel {
        const char* trace;
        const char* what;
        QStringList names;
        int rate;
    };
    const Channel channels[] = {
        {"LoadPosData", "body position", {QStringLiteral("Pos.flt"), QStringLiteral("Position.flt")}, m_posRate},
        {"LoadSpO2Data", "SpO2", {QStringLiteral("SpO2.flt")}, m_spo2Rate},
        {"LoadPRData", "pulse rate", {QStringLiteral("Pulse.flt"), QStringLiteral("PR.flt")}, m_pulseRate},
    };
    for (size_t c = 0; c < 3; ++c) {
        Trace(QLatin1String(channels[c].trace));
        const QString path = FindFile(flt, channels[c].names);
        if (path.isEmpty()) continue;
        const auto lost = [&](const QString& why) {
            if (c == 0) m_pos.clear();
            if (c == 1) m_spo2.clear();
            if (c == 2) m_pulse.clear();
            Problem(QStringLiteral("the %1 trend cannot be drawn: %2").arg(QLatin1String(channels[c].what), why));
        };
        try {
            if (channels[c].rate <= 0) {
                Problem(QStringLiteral("%1 has no sampling rate; its trend is left out").arg(path));
                continue;
            }
            BlockSamples file(path);
            if (!file.Opened()) {
                lost(file.Error());
                continue;
            }
            const SampleAt sample = [&file](std::int64_t i) { return file(i); };
            if (c == 0) m_pos = PositionPoints(sample, file.Count(), channels[c].rate, start, end);
            if (c == 1) m_spo2 = RangeTrend(sample, file.Count(), channels[c].rate, start, end, 30, 100);
            if (c == 2) m_pulse = RangeTrend(sample, file.Count(), channels[c].rate, start, end, 30, 200);
            if (file.Failed()) lost(file.Error());
        } catch (const std::bad_alloc&) {
            lost(QStringLiteral("out of memory reading %1").arg(path));
        } catch (const std::exception& e) {
            lost(QString::fromLocal8Bit(e.what()));
        }
    }
}

const IniReader& CaseReportLoader::Language() const {
    if (!m_language || m_language->Path() != m_languagePath) m_language = std::make_shared<const IniReader>(m_languagePath);
    return *m_language;
}

void CaseReportLoader::ApplyLanguage() {
    if (m_pLib == nullptr) return;
    const IniReader& ini = Language();
    for (const QString& section : ini.Sections(4096)) {
        const int group = section.toInt();
        for (const QString& key : ini.Keys(section, 4096)) {
            const qsizetype dot = key.indexOf('.');
            const int id = dot < 0 ? 0 : key.left(dot).toInt();
            const int child = (dot < 0 ? key : key.mid(dot + 1)).toInt();
            ContentRecord rec;
            rec.Font.Mask = 0x04;
            rec.Font.Style = 1;
            rec.Data.Mask = 0x02;
            rec.Data.Text = ini.RawValue(section, key, 1024);
            const CtrlRef ref{group, id, QString(), child};
            m_pLib->SetContent(&ref, &rec);
        }
    }
}

bool CaseReportLoader::LoadRpt(IReportLibrary* fieldLibrary, IReportLibrary* templateLibrary) {
    try {
        Trace(QStringLiteral("LoadRpt"));
        m_pLib = fieldLibrary;
        m_state = LoadReportState();
        const QString base = BaseFolder();
        ReadCnfStart(base);
        ReadCaseFiles();
        LoadTrends();
        const QString templatePath = base + QStringLiteral("/RptTemplate/Report_TX46.rptf");
        Trace(templatePath);
        if (templateLibrary != nullptr) {
            templateLibrary->SetTemplatePath(templatePath);
            // The case window's template choice decides what the report shows.
            folvane::PageFilter filter = ReportPageFilter(base + QStringLiteral("/RptTemplate/RptTempSel.set"));
            templateLibrary->SetPageFilter(&filter);
            templateLibrary->LoadTemplate();
            if (templateLibrary->GetPageCount() <= 0) Problem(QStringLiteral("the report template %1 could not be loaded").arg(templatePath));
        }
        Trace(m_languagePath);
        ApplyLanguage();
        return true;
    } catch (const std::exception& e) {
        Problem(QStringLiteral("loading the case stopped: %1").arg(QString::fromLocal8Bit(e.what())));
        return false;
    }
}

QString CaseReportLoader::Word(const QString& key, const QString& defaultValue) const {
    try {
        return Language().ReadString(QStringLiteral("Total"), key, defaultValue);
    } catch (const std::exception&) {
        return defaultValue;
    }
}

int CaseReportLoader::SetFieldText(int group, int id, int child, const QString& text, int alignH, int alignV) {
    if (m_pLib == nullptr) return 1;
    ContentRecord rec;
    rec.Font.Mask = 0;
    rec.Font.PenBrush.Mask = 0x01;
    rec.Font.PenBrush.Type = 0;
    rec.TAlign.Mask = 0x03;
    rec.TAlign.AlignH = alignH;
    rec.TAlign.AlignV = alignV;
    rec.Data.Mask = 0x02;
    rec.Data.Text = text;
    const CtrlRef ref{group, id, QString(), child};
    m_pLib->SetContent(&ref, &rec);
    return 1;
}

bool CaseReportLoader::FillReport() {
    try {
        const QDateTime now = Clock() ? Clock()() : QDateTime::currentDateTime();
        const QString date = QString::asprintf("%02d.%02d.%04d %02d:%02d", now.date().day(), now.date().month(),
                                               now.date().year(), now.time().hour(), now.time().minute());
        for (int group = 1; group <= 4; ++group) {
            SetFieldText(group, 30, 1, m_rpt.strings[0], 0, 2);
            SetFieldText(group, 30, 7, date, 0, 2);
        }
    } catch (const std::exception&) {
        return false;
    }
    FillData1();
    FillData2();
    FillData3();
    FillData4();
    return true;
}

int CaseReportLoader::FillData1() {
    Trace(QStringLiteral("FillData1"));
    try {
        const int g = 1;
        SetFieldText(g, 10, 1, m_hospital, 1, 2);
        const QDateTime begin = RecordingBegin(), end = RecordingEnd();
        auto stamp = [](const QDateTime& t) {
            return QString::asprintf("%d.%d.%d %02d:%02d:%02d", t.date().year(), t.date().month(), t.date().day(),
                                     t.time().hour(), t.time().minute(), t.time().second());
        };
        // Times that cannot be read leave their own cells empty; the patient
        // and the results are filled all the same.
        if (!begin.isValid()) Trace(QStringLiteral("begtime.GetStatus() != COleDateTime::valid"));
        else SetFieldText(g, 2, 12, stamp(begin), 2, 2);
        if (!end.isValid()) Trace(QStringLiteral("endTime.GetStatus() != COleDateTime::valid"));
        else SetFieldText(g, 2, 18, stamp(end), 2, 2);
        if (begin.isValid() && end.isValid() && end < begin) {
            // An end before the begin is no recording length.
            Trace(QStringLiteral("span.GetStatus() != COleDateTimeSpan::valid"));
        } else if (begin.isValid() && end.isValid()) {
            const qint64 span = begin.secsTo(end);
            // Whole hours, so a recording of a day or more keeps its length.
            const qint64 hours = span / 3600, minutes = span / 60 % 60, seconds = span % 60;
            const QString length =
                hours != 0 ? QStringLiteral("%1%2%3%4").arg(hours).arg(Word("Hour", "h")).arg(minutes).arg(Word("Minute", "m"))
                           : QStringLiteral("%1%2%3%4").arg(minutes).arg(Word("Minute", "m")).arg(seconds).arg(Word("Second", "s"));
            SetFieldText(g, 2, 6, length, 2, 2);
        }

        const QString sex = m_rpt.ints[0] == 1 ? Word("Male", "Male") : m_rpt.ints[0] == 2 ? Word("Female", "Female") : QString();
        const std::pair<int, QString> patient[] = {
            {3, m_rpt.strings[0]},
            // An unknown birth date (year 0) stays blank.
            {5, m_rpt.ints[1] > 0 ? QString::asprintf("%d/%d/%d", m_rpt.ints[1], m_rpt.ints[2], m_rpt.ints[3]) : QString()},
            {9, m_rpt.strings[1]},
            // An age, height, weight or BMI the card does not give stays blank.
            {11, m_rpt.ints[4] > 0 ? Int(m_rpt.ints[4]) : QString()},
            {15, m_department},
            {17, sex},
            {21, m_hospitalId},
            {23, m_rpt.ints[5] > 0 ? QString::asprintf("%d cm", m_rpt.ints[5]) : QString()},
            {27, m_bedId},
            {29, m_rpt.ints[6] > 0 ? QString::asprintf("%d kg", m_rpt.ints[6]) : QString()},
            {35, m_rpt.patientDouble > 0 ? F1(m_rpt.patientDouble) : QString()},
        };
        for (const auto& [cell, text] : patient) SetFieldText(g, 3, cell, text, 0, 2);

        const QByteArray& b144 = m_rpt.At(ReportDataRecord::B144);
        const QByteArray& b440 = m_rpt.At(ReportDataRecord::B440);
        const QByteArray& b456 = m_rpt.At(ReportDataRecord::B456);
        const QString times = Word("Times", "Times"), perHour = Word("Timeshour", "Times/h"), mins = Word("Minutes", "Minutes");
        auto count = [&](int off) { return QStringLiteral("%1 %2").arg(IntAt(b144, off)).arg(times); };
        auto rate = [&](int off) { return F1(DoubleAt(b144, off)) + ' ' + perHour; };
        auto minutesAt = [&](int off) { return F1(DoubleAt(b144, off)) + ' ' + mins; };
        const std::pair<int, QString> summary[] = {
            {6, Int(BreathsPerMinute(b440))},
            {11, count(8)},        {12, rate(16)},
            {16, count(24)},       {17, rate(32)},
            {21, count(40)},       {22, rate(48)},
            {29, minutesAt(56)},   {30, Percent(DoubleAt(b144, 64))},
            {34, minutesAt(72)},   {35, Percent(DoubleAt(b144, 80))},
            {39, minutesAt(88)},   {40, Percent(DoubleAt(b144, 96))},
            {47, Percent(DoubleAt(b144, 120))},
            {52, count(128)},      {53, rate(136)},
            {57, Percent(DoubleAt(b456, 8))},
        };
        for (const auto& [cell, text] : summary) SetFieldText(g, 5, cell, text, 1, 2);

        const int firstCell[6] = {8, 17, 26, 35, 42, 49};
        for (int row = 0; row < 6; ++row) {
            const int o = row * 72;
            // The column is the share of the analysis time the events take:
            // their count times their mean length over the analysis time.
            const double analysisSec = DoubleAt(b144, 0) * 60.0;
            const double timeShare =
                analysisSec > 0 ? IntAt(b440, o) * DoubleAt(b440, o + 48) * 100.0 / analysisSec : 0.0;
            const QString cells[7] = {Int(IntAt(b440, o)),        Percent(timeShare),             F1(DoubleAt(b440, o + 16)),
                                      Int(IntAt(b440, o + 24)),   Int(IntAt(b440, o + 44)),       F1(DoubleAt(b440, o + 48)),
                                      F1(DoubleAt(b440, o + 56))};
            for (int k = 0; k < 7; ++k) {
                if (row == 5 && k == 1) continue;  // the last row's share stays as the template has it
                const int cell = row == 5 && k > 1 ? 49 + k : firstCell[row] + k;
                SetFieldText(g, 7, cell, cells[k], 1, 2);
            }
        }
        return 1;
    } catch (const std::exception&) {
        Trace(QStringLiteral("FillData1 catch error"));
        return 0;
    }
}

int CaseReportLoader::FillData2() {
    Trace(QStringLiteral("FillData2"));
    try {
        const int g = 2;
        const QByteArray& b172 = m_rpt.At(ReportDataRecord::B172);
        for (int i = 0; i < 42; ++i) SetFieldText(g, 2, 9 + (i / 6) * 7 + i % 6, Int(IntAt(b172, 4 + 4 * i)), 1, 2);
        const QByteArray& b320 = m_rpt.At(ReportDataRecord::B320);
        auto posRow = [&](int row, int cell) {
            const int o = row * 40;
            SetFieldText(g, 4, cell, F1(DoubleAt(b320, o)), 1, 2);
            SetFieldText(g, 4, cell + 1, F1(DoubleAt(b320, o + 8)), 1, 2);
            SetFieldText(g, 4, cell + 2, Int(IntAt(b320, o + 16)), 1, 2);
            SetFieldText(g, 4, cell + 3, F1(DoubleAt(b320, o + 32)), 1, 2);
        };
        for (int row = 0; row < 6; ++row) posRow(row, 7 + row * 5);
        posRow(7, 42);
        const QByteArray& b456 = m_rpt.At(ReportDataRecord::B456);
        const QString mins = Word("Minutes", "Minutes");
        auto minutesAt = [&](int off) { return F1(DoubleAt(b456, off)) + ' ' + mins; };
        const std::pair<int, QString> spo2[] = {
            {2, Percent(DoubleAt(b456, 0))},  {4, minutesAt(24)}, {5, Percent(DoubleAt(b456, 32))},
            {7, Percent(DoubleAt(b456, 8))},  {9, minutesAt(40)}, {10, Percent(DoubleAt(b456, 48))},
            {14, minutesAt(56)},              {15, Percent(DoubleAt(b456, 64))},
        };
        for (const auto& [cell, text] : spo2) SetFieldText(g, 6, cell, text, 1, 2);
        for (int i = 0; i < 48; ++i) SetFieldText(g, 7, 16 + (i / 6) * 7 + i % 6, F1(DoubleAt(b456, 72 + 8 * i)), 1, 2);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

int CaseReportLoader::FillData3() {
    Trace(QStringLiteral("FillData3"));
    try {
        const int g = 3;
        const QByteArray& b200 = m_rpt.At(ReportDataRecord::B200);
        for (int row = 0; row < 5; ++row) {
            const int o = row * 24, cell = 7 + row * 5;
            SetFieldText(g, 2, cell, Int(IntAt(b200, o)), 1, 2);
            SetFieldText(g, 2, cell + 1, Int(IntAt(b200, o + 4)), 1, 2);
            SetFieldText(g, 2, cell + 2, F1(DoubleAt(b200, o + 8)), 1, 2);
            SetFieldText(g, 2, cell + 3, F1(DoubleAt(b200, o + 16)), 1, 2);
        }
        for (int i = 0; i < 5; ++i) {
            SetFieldText(g, 3, 8 + i, Int(IntAt(b200, 120 + 16 * i)), 1, 2);
            SetFieldText(g, 3, 14 + i, F1(DoubleAt(b200, 120 + 16 * i + 8)), 1, 2);
        }
        const QByteArray& b96 = m_rpt.At(ReportDataRecord::B96);
        for (int r = 0; r < 3; ++r) {
            const int o = r * 32, cell = 7 + r * 5;
            SetFieldText(g, 5, cell, F1(DoubleAt(b96, o)), 1, 2);
            SetFieldText(g, 5, cell + 1, F1(DoubleAt(b96, o + 8)), 1, 2);
            SetFieldText(g, 5, cell + 2, Int(Whole(DoubleAt(b96, o + 16))), 1, 2);
            SetFieldText(g, 5, cell + 3, Int(Whole(DoubleAt(b96, o + 24))), 1, 2);
        }
        SetFieldText(g, 7, 3, m_rpt.strings[7], 1, 2);
        SetFieldText(g, 7, 5, m_rpt.strings[8], 1, 2);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

namespace {

// A ruler side with its scale, its tick lines and its labels (flags 0x0F).
RulerSide MakeSide(double small, double large, double start, double span, int lines, const QStringList& labels,
                   int alignH, int alignV) {
    RulerSide s;
    s.Mask = 0x0F;
    s.SmallVal = small;
    s.LargeVal = large;
    s.DrawLine = 1;
    s.LineStartVal = start;
    s.LineSpan = span;
    s.LineLen = 1.0;
    s.LineMaxNum = lines;
    s.DrawComm = 1;
    s.CommFlag = 2;
    s.CommStartIdx = 0;
    s.CommSpan = 1;
    s.CommMaxNum = static_cast<int>(labels.size());
    s.DesimalNum = 0;
    s.RulerTAlign.Mask = 0x0F;
    s.RulerTAlign.AlignH = alignH;
    s.RulerTAlign.AlignV = alignV;
    s.ExComment.assign(labels.begin(), labels.end());
    return s;
}

}  // namespace

RulerSide CaseReportLoader::TimeSide(const TimeAxis& axis, bool belowChart) const {
    const QDateTime begin = RecordingBegin(), end = RecordingEnd();
    const double length = begin.isValid() && end.isValid() && begin < end ? static_cast<double>(begin.secsTo(end)) : 0.0;
    // A label lies on the side of its anchor that its vertical alignment
    // gives: bottom-aligned above a top axis, top-aligned below a bottom one,
    // so neither covers its ticks or the chart's edge.
    const int alignV = belowChart ? 0 : 2;
    return MakeSide(0.0, length, axis.firstTick, axis.step, axis.tickCount, axis.labels, 1, alignV);
}

int CaseReportLoader::WriteOffsets(int id, const RulerSide& side) {
    LineFigure grid = LineWithId(kGridLineId);
    grid.Data.Mask = 0x02;
    for (int i = 0; i < side.CommMaxNum; ++i) grid.Data.OffSetList.push_back({side.LineStartVal + i * side.LineSpan, 0.0});
    const CtrlRef ref = ChartRef(id);
    return m_pLib->SetDrawLine(&ref, &grid);
}

// Each segment becomes a new line in the style of the template line `styleId`.
int CaseReportLoader::WriteSegments(int id, const std::vector<Segment>& segments, int styleId) {
    if (segments.empty()) return 0;
    const CtrlRef ref = ChartRef(id);
    LineFigure style = LineWithId(styleId);
    if (m_pLib->GetDrawLine(&ref, &style) != 0) style = LineFigure();
    for (const Segment& seg : segments) {
        LineFigure line = style;
        line.Data.Base.CtrlID = folvane::CtrlHeader();
        line.Data.Base.CtrlID.ID = 0;
        line.Data.PtList.clear();
        line.Data.OffSetList.clear();
        for (const Point& p : seg) line.Data.PtList.push_back({p.first, p.second});
        m_pLib->AddDrawLine(&ref, &line);
    }
    return 0;
}

int CaseReportLoader::FillData4() {
    Trace(QStringLiteral("FillData4"));
    try {
        if (m_pLib == nullptr) return 0;
        const TimeAxis axis = BuildTimeAxis(RecordingBegin(), RecordingEnd());
        RulerRecord first, second;
        QStringList positions;
        for (const char* w : {"Supine", "Prone", "Right", "Left", "Headstand", "Upright"})
            positions << Word(QLatin1String(w), QLatin1String(w));
        first.RulerL = MakeSide(0.0, 7.0, 1.0, 1.0, 6, positions, 2, 1);
        first.RulerT = TimeSide(axis, false);
        second.RulerB = TimeSide(axis, true);

        // The position chart.
        const CtrlRef posRef = ChartRef(2);
        WriteOffsets(2, first.RulerT);
        m_pLib->SetRuler(&posRef, &first);
        LineFigure poly = LineWithId(kPositionLineId);
        poly.Data.Mask = 0x01;
        for (const Point& p : m_pos) poly.Data.PtList.push_back({p.first, p.second});
        m_pLib->SetDrawLine(&posRef, &poly);

        const std::vector<Segment>* marks[] = {&m_marks[kDesatMarks], nullptr, &m_marks[kOsaMarks], &m_marks[kCsaMarks],
                                               &m_marks[kMsaMarks]};
        for (int id = 3; id <= 7; ++id) {
            const CtrlRef ref = ChartRef(id);
            m_pLib->SetRuler(&ref, &second);
            WriteOffsets(id, second.RulerB);
            if (id == 3) WriteSegments(3, m_spo2, kTrendStyleId);
            if (id == 4) WriteSegments(4, m_pulse, kTrendStyleId);
            if (marks[id - 3] != nullptr) WriteSegments(id, *marks[id - 3], kMarkStyleId);
        }
        second.RulerB = TimeSide(axis, true);
        const CtrlRef hypRef = ChartRef(8);
        m_pLib->SetRuler(&hypRef, &second);
        WriteOffsets(8, second.RulerB);
        WriteSegments(8, m_marks[kHypopneaMarks], kMarkStyleId);
        return 1;
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace pourvin
