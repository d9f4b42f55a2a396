#include "results/report_export.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <mutex>

#include "Sheltra/export_excel_func.h"
#include "app/app_globals.h"
#include "app/error_log.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "platform/fs/safe_save.h"
#include "results/result_cache_files.h"

std::atomic<int> g_nExportStatus{0};
std::atomic<int> g_nExportDots{0};

namespace {

QString Text(const char* section, const char* key) { return LoadLangString(QLatin1String(key), QLatin1String(section)); }

struct Span {
    int h, m, s;
};

// Hours from the span in days, as the date arithmetic gives them.
Span SplitSpan(int ms) {
    const int seconds = ms / 1000;
    const double days = seconds / 86400.0;
    const int h = int(std::trunc(days * 24 + 1.0 / 172800));
    const int rest = seconds - h * 3600;
    return {h, rest >= 0 ? rest / 60 : 0, rest >= 0 ? rest % 60 : 0};
}

}  // namespace

QString ExportLongDuration(int ms) {
    const Span t = SplitSpan(ms);
    const QString hw = Text("Report", "IDS_HOUR"), mw = Text("Report", "IDS_MINUTE"), sw = Text("Report", "IDS_SECOND");
    if (t.h > 0) return QStringLiteral("%1%2%3%4%5%6").arg(t.h).arg(hw).arg(t.m).arg(mw).arg(t.s).arg(sw);
    if (t.m > 0) return QStringLiteral("%1%2%3%4").arg(t.m).arg(mw).arg(t.s).arg(sw);
    return QStringLiteral("%1%2").arg(t.s).arg(sw);
}

QString ExportDashedDuration(int ms) {
    const Span t = SplitSpan(ms);
    return t.h == 0 && t.m == 0 && t.s == 0 ? QStringLiteral("---") : ExportLongDuration(ms);
}

QString ExportMinuteDuration(int ms) {
    const Span t = SplitSpan(ms);
    const QString hw = Text("Report", "IDS_HOUR"), mw = Text("Report", "IDS_MINUTE"), sw = Text("Report", "IDS_SECOND");
    if (t.h > 0) return QStringLiteral("%1%2%3%4%5%6").arg(t.h).arg(hw).arg(t.m).arg(mw).arg(t.s).arg(sw);
    return QStringLiteral("%1%2%3%4").arg(t.m).arg(mw).arg(t.s).arg(sw);
}

std::vector<ExportCell> ExportCaptionTexts() {
    static const struct {
        int row, column;
        const char *section, *key, *suffix;
    } kCaptions[] = {
        {2, 1, "Case Manage", "IDS_STATIC_PATIENT_INFO", ""}, {3, 2, "Case Manage", "IDS_LIST_ITEM1", ""},
        {4, 2, nullptr, "ID", ""},                             {5, 2, "Case Manage", "IDS_STATIC_SEX", ""},
        {6, 2, "Case Manage", "IDS_STATIC_AGE", ""},           {3, 7, "Case Manage", "IDS_DEPART_ID", ""},
        {4, 7, "Case Manage", "IDS_HOSPITAL_ID", ""},          {5, 7, "Case Manage", "IDS_BED_ID", ""},
        {3, 11, "Case Manage", "IDS_STATIC_HEIGHT", "(cm)"},   {4, 11, "Case Manage", "IDS_STATIC_WEIGHT", "(kg)"},
        {5, 11, nullptr, "BMI", ""},                           {7, 1, "Report", "IDS_STRING61727", ""},
        {8, 3, "Case Manage", "IDS_STATIC_STARTDATE", ""},     {9, 4, "Case Manage", "IDS_STATIC_STARTTIME", ""},
        {9, 7, "Case Manage", "IDS_STATIC_ENDTIME", ""},       {9, 10, "Case Manage", "IDS_STATIC_TIMEDUR", ""},
        {10, 2, "Case Manage", "IDS_STRRECITIME", ""},         {11, 2, "Report", "IDS_SLEEPTIME", ""},
        {13, 1, "Report", "IDS_STRING61728", ""},              {14, 2, "Report", "IDS_REPORT1", ""},
        {15, 4, "Report", "IDS_STRDUR", ""},                   {15, 6, "Report", "IDS_REPORT5", ""},
        {15, 8, "Report", "IDS_REPORT6", ""},                  {16, 2, "Report", "IDS_STRING61715", ""},
        {17, 2, "Report", "IDS_STRING61716", ""},              {18, 4, "Report", "IDS_STRING61717", ""},
        {18, 5, "Report", "IDS_STRING61718", ""},              {18, 7, "Report", "IDS_REPORT10", ""},
        {18, 9, "Report", "IDS_STRING61719", ""},              {19, 2, "Report", "IDS_STRING61720", ""},
        {20, 2, "Report", "IDS_STRING61721", ""},              {21, 2, "Report", "IDS_REPORT13", ""},
        {21, 6, "Report", "IDS_REPORT14", ""},                 {23, 1, "Report", "IDS_STRING61729", ""},
        {24, 2, "Report", "IDS_STRING61725", ""},              {25, 5, "Report", "IDS_STRING61722", ""},
        {25, 7, "Report", "IDS_STRING61723", ""},              {26, 2, "Report", "IDS_REPORT33", ""},
        {27, 2, "Report", "IDS_REPORT44", ""},                 {28, 2, "Report", "IDS_STRING61732", ""},
        {29, 2, "Report", "IDS_STRING61726", ""},              {30, 2, "Report", "IDS_STRING61737", ""},
        {31, 2, "Report", "IDS_STRING61738", ""},              {32, 2, "Report", "IDS_STRING61734", ""},
        {33, 2, "Report", "IDS_STRING61739", ""},              {34, 2, "Report", "IDS_STRING61735", ""},
        {35, 2, "Report", "IDS_STRING61740", ""},              {36, 2, "Report", "IDS_STRING61741", ""},
        {38, 1, "Param Setting", "IDS_STRING_HRPARAM", ""},    {39, 2, "Report", "IDS_REPORT35", ""},
        {39, 4, "Report", "IDS_REPORT36", ""},                 {39, 6, "Report", "IDS_REPORT37", ""},
        {39, 8, "Report", "IDS_REPORT38", ""},                 {39, 10, "Report", "IDS_REPORT37", ""},
        {39, 12, "Report", "IDS_REPORT32", ""},                {41, 1, "Report", "IDS_REPORT39", ""},
        {43, 5, "Case Manage", "IDS_STATIC_PHYNAME2", ""},     {43, 9, "Report", "IDS_REPORT41", ""},
    };
    std::vector<ExportCell> cells;
    for (const auto& c : kCaptions) {
        const QString text = c.section ? Text(c.section, c.key) + QLatin1String(c.suffix) : QLatin1String(c.key);
        cells.push_back({c.row, c.column, text});
    }
    return cells;
}

std::vector<ExportCell> ExportValueCells(const tPRINT_REPORT_INFO_TX41& r) {
    const QString auditor = r.Diagnosis.strAuditor;
    return {
        {14, 2, QString::asprintf("AHI=%.2f", double(r.Breath.fAHI))},
        {24, 2, QStringLiteral("%1=%2%").arg(Text("Report", "IDS_STRING61725")).arg(r.SpO2.nLowestSpO2)},
        {43, 2, auditor.isEmpty() ? QString() : Text("Case Manage", "IDS_STATIC_PHYNAME2")},
        {43, 3, auditor},
        {27, 7, ExportLongDuration(r.SpO2.nDesatTotalMs)},
        {30, 7, ExportDashedDuration(r.SpO2.nMsBelow90)},
        {31, 7, ExportDashedDuration(r.SpO2.nMsBelow80)},
        {36, 7, ExportMinuteDuration(r.SpO2.nS0TotalMs)},
    };
}

ExportRequest MakeExportRequest(const QString& target, const tPRINT_REPORT_INFO_TX41& record, const QString& caseFolder,
                                const QString& pictureFolder) {
    ExportRequest r;
    r.target = target;
    r.templatePath = GetAppDir() + QStringLiteral("/Report.xlsx");
    QString picture;
    if (FindFirstMatchingFile(QDir(caseFolder).filePath(QStringLiteral("pic.*")), picture)) r.picture = picture;
    if (!pictureFolder.isEmpty()) {
        r.breathPicture = QDir(pictureFolder).filePath(QStringLiteral("breath.bmp"));
        r.spo2Picture = QDir(pictureFolder).filePath(QStringLiteral("spo2.bmp"));
    }
    r.captions = ExportCaptionTexts();
    r.record = record;
    r.cells = ExportValueCells(record);
    return r;
}

namespace {

// A template is a few kilobytes; a bigger file is not read whole.
constexpr qint64 kMaxTemplateBytes = 64 << 20;

std::mutex& ExportErrorMutex() {
    static std::mutex m;
    return m;
}

QString& ExportError() {
    static QString text;
    return text;
}

void SetExportError(const QString& text) {
    std::lock_guard<std::mutex> hold(ExportErrorMutex());
    ExportError() = text;
    if (!text.isEmpty()) WriteErrorLog(QStringLiteral("The spreadsheet export failed: %1").arg(text));
}

// Temporaries of an export that was killed, beside its target.
void RemoveExportTemporaries(const QString& target) {
    const QFileInfo info(target);
    platform::RemoveSaveTemporaries(info.absolutePath(), false, info.fileName());
}

}  // namespace

QString LastExportError() {
    std::lock_guard<std::mutex> hold(ExportErrorMutex());
    return ExportError();
}

int ExportSpreadsheet(const ExportRequest& request, QString* why) {
    try {
        g_nExportStatus = 0;
        SetExportError(QString());
        // Why the workbook could not be made or saved: logged, kept for the
        // dialog and handed to the caller.
        const auto failed = [why](const QString& text) {
            SetExportError(text);
            if (why) *why = text;
        };
        // The workbook is made under a temporary name beside the target and
        // renamed over it last: until then an earlier export stays whole, and
        // a kill leaves only the temporary, which the next export clears.
        const QString temp = platform::TemporaryFor(request.target);
        struct RemoveTemp {
            QString path;
            ~RemoveTemp() { QFile::remove(path); }
        } removeTemp{temp};
        RemoveExportTemporaries(request.target);
        QByteArray workbook;
        QString reason;
        QFile source(request.templatePath);
        if (!source.open(QIODevice::ReadOnly) || (workbook = source.read(kMaxTemplateBytes + 1)).size() > kMaxTemplateBytes ||
            !platform::SaveWholeFile(temp, workbook, &reason)) {
            failed(reason.isEmpty() ? QStringLiteral("cannot read the template %1").arg(request.templatePath) : reason);
            g_nExportStatus = 3;
            return -1;
        }
        CExportExcelFunc excel;
        const int init = excel.InitExcel(temp);
        if (init == 0 || init == -1) {
            WriteErrorLog(QStringLiteral("The report spreadsheet was not made: ") + excel.LastError());
            if (why) *why = excel.LastError();
            g_nExportStatus = 2;
            return 0;
        }
        excel.FillRowColInfo(2, 1, QString());
        bool captions = true;
        for (const ExportCell& c : request.captions) captions = excel.FillRowColInfo(c.row, c.column, c.text) == 1 && captions;
        if (!captions) g_nExportStatus = 4;
        const tPRINT_REPORT_INFO_TX41 record = request.record;
        for (const ExportCell& c : request.cells) excel.FillRowColInfo(c.row, c.column, c.text);
        const int info = excel.SetExcelInfo(record, request.picture, request.breathPicture, request.spo2Picture);
        if (info == 0 || info == -1) g_nExportStatus = 5;
        // The closing blank lands in the last picture's range; with no picture
        // placed it would erase the title in A1, so it is skipped then.
        const bool anyPicture = !request.picture.isEmpty() || QFile::exists(request.breathPicture) ||
                                QFile::exists(request.spo2Picture);
        if (anyPicture && excel.FillRowColInfo(1, 1, QStringLiteral(" ")) == 0) g_nExportStatus = 6;
        if (excel.DistroyExcel() == 0) {
            failed(excel.LastSaveError());
            g_nExportStatus = 2;
        } else if (!platform::ReplaceWithTemporary(temp, request.target, &reason)) {
            failed(reason);
            g_nExportStatus = 2;
        } else {
            int expected = 0;
            g_nExportStatus.compare_exchange_strong(expected, 1);
        }
        return 0;
    } catch (...) {
        // A status still at 0 would leave the dialog waiting: say it failed.
        int expected = 0;
        g_nExportStatus.compare_exchange_strong(expected, 2);
        return 1;
    }
}

bool LoadTx41ReportRecord(const QString& caseFolder, const ReportHeader& header, tPRINT_REPORT_INFO_TX41* record) {
    const QString res = QDir(caseFolder).filePath(QStringLiteral("res/"));
    bool ok = true;
    ok &= ReadResultRecord(res + QStringLiteral("patientInf.res"), &record->PatientInfo, StreamInPatientInfo);
    ok &= ReadResultRecord(res + QStringLiteral("DurationTime.res"), &record->Duration, StreamInDuration);
    ok &= ReadResultRecord(res + QStringLiteral("Flow.res"), &record->Breath, StreamInBreathResult);
    ok &= ReadResultRecord(res + QStringLiteral("Spo2.res"), &record->SpO2, StreamInSpO2Result);
    ok &= ReadResultRecord(res + QStringLiteral("Pulse.res"), &record->Pulse, StreamInPulseResult);
    record->Diagnosis.strTitle = header.strTitle;
    record->Diagnosis.strDiagnosis = header.strDiagnose;
    record->Diagnosis.strPhysician = header.strPhysician;
    record->Diagnosis.strAuditor = header.bAudit == 1 ? header.strAudit : QString();
    record->Diagnosis.strReportDate =
        header.dtReportDate.isValid() ? header.dtReportDate.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    return ok;
}
