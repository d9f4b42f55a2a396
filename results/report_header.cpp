#include "results/report_header.h"

#include <QDir>
#include <QFileInfo>

#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "app/utilities.h"
#include "results/report_info_tx41.h"

ReportHeader g_ReportHeader;

namespace {

const QString kSection = QStringLiteral("Report Title");
// Stands for a missing title key: a title the user emptied stays empty.
const QString kNoTitle = QStringLiteral("\x01");

QString StoredTitle(const IniProfileFile& ini) {
    return ReportTitleText(ini.GetString(kSection, QStringLiteral("title"), kNoTitle));
}

}  // namespace

QString ReportTitleText(const QString& stored) {
    const QString current = LoadLangString(QStringLiteral("IDS_REPORT_TITLE"), QStringLiteral("Report"));
    if (stored == kNoTitle) return current;
    if (current.isEmpty()) return stored;
    // The title any language ships with is no choice of the user's: it follows
    // the language the report is printed in.
    const QString own = stored.trimmed();
    const QDir folder(GetAppDir() + QStringLiteral("/language"));
    for (const QString& name : folder.entryList({QStringLiteral("*.lng")}, QDir::Files)) {
        const QString shipped = lang::ReadText(folder.filePath(name), QStringLiteral("Report"), QStringLiteral("IDS_REPORT_TITLE"));
        if (!shipped.isEmpty() && shipped.trimmed() == own) return current;
    }
    return stored;
}

void ResetReportHeader() { g_ReportHeader = ReportHeader(); }

QString ReportHeaderPath(int caseId) {
    return GetAppDir() + QStringLiteral("/Case/%1/DiagnoseResult.ini").arg(caseId);
}

QString DefaultReportTitle() { return StoredTitle(IniProfileFile(ReportHeaderDefaultsPath())); }

QString ReportHeaderDefaultsPath() { return GetAppDir() + QStringLiteral("/SysSetting.ini"); }

void LoadReportHeader(const QString& path, ReportHeader* header) {
    if (!header || path.isEmpty()) return;
    const IniProfileFile ini(path);
    header->strTitle = StoredTitle(ini);
    header->strDiagnose = ini.GetString(kSection, QStringLiteral("Diagnose"), QString());
    header->strPhysician = ini.GetString(kSection, QStringLiteral("Physician"), QString());
    header->strAudit = ini.GetString(kSection, QStringLiteral("Audit"), QString());
    const QDate date(ini.GetInt(kSection, QStringLiteral("ReportYear"), 0),
                     ini.GetInt(kSection, QStringLiteral("ReportMonth"), 0),
                     ini.GetInt(kSection, QStringLiteral("ReportDay"), 0));
    header->dtReportDate = date.isValid() ? QDateTime(date, QTime(0, 0, 0)) : QDateTime();
    header->bAudit = ini.GetInt(kSection, QStringLiteral("bAudit"), 0);
}

bool SaveReportHeader(const QString& path, const ReportHeader& header) {
    if (path.isEmpty()) return false;
    IniProfileFile ini(path);
    const QDate date = header.dtReportDate.date();
    bool ok = true;
    ok &= ini.WriteString(kSection, QStringLiteral("title"), header.strTitle) == 1;
    ok &= ini.WriteString(kSection, QStringLiteral("Physician"), header.strPhysician) == 1;
    ok &= ini.WriteString(kSection, QStringLiteral("Audit"), header.strAudit) == 1;
    ok &= ini.WriteInt(kSection, QStringLiteral("bAudit"), header.bAudit) == 1;
    ok &= ini.WriteString(kSection, QStringLiteral("Diagnose"), header.strDiagnose) == 1;
    ok &= ini.WriteInt(kSection, QStringLiteral("ReportYear"), date.year()) == 1;
    ok &= ini.WriteInt(kSection, QStringLiteral("ReportMonth"), date.month()) == 1;
    ok &= ini.WriteInt(kSection, QStringLiteral("ReportDay"), date.day()) == 1;
    return ok;
}

ReportHeader LoadCaseReportHeader(int caseId) {
    ReportHeader header;
    const QString path = ReportHeaderPath(caseId);
    if (QFileInfo(path).isFile()) {
        LoadReportHeader(path, &header);
        return header;
    }
    const IniProfileFile ini(ReportHeaderDefaultsPath());
    header.strTitle = StoredTitle(ini);
    header.strPhysician = ini.GetString(kSection, QStringLiteral("Physician"), QString());
    header.strAudit = ini.GetString(kSection, QStringLiteral("Audit"), QString());
    header.bAudit = ini.GetInt(kSection, QStringLiteral("bAudit"), 0);
    // The report's clock, which the printed pages read too.
    header.dtReportDate = ReportClockNow();
    return header;
}

bool SaveReportHeaderDefaults(const ReportHeader& header) {
    IniProfileFile ini(ReportHeaderDefaultsPath());
    bool ok = true;
    ok &= ini.WriteString(kSection, QStringLiteral("title"), header.strTitle) == 1;
    ok &= ini.WriteString(kSection, QStringLiteral("Physician"), header.strPhysician) == 1;
    ok &= ini.WriteString(kSection, QStringLiteral("Audit"), header.strAudit) == 1;
    ok &= ini.WriteInt(kSection, QStringLiteral("bAudit"), header.bAudit) == 1;
    return ok;
}

QString AutoDiagnosisText(int ahiClass, double ahi, double odi, int spo2Class, int lowestSpO2) {
    QString text;
    static const char* const kBreath[] = {
        "监测显示整夜睡眠期间，呼吸情况良好；\r\n",
        "监测显示整夜睡眠期间，呼吸暂停低通气指数%1次/小时，提示轻度呼吸症状；\r\n",
        "监测显示整夜睡眠期间，呼吸暂停低通气指数%1次/小时，提示中度呼吸症状；\r\n",
        "监测显示整夜睡眠期间，呼吸暂停低通气指数%1次/小时，提示重度呼吸症状；\r\n"};
    static const char* const kSpO2[] = {"血氧情况良好；\r\n", "最低血氧值%1%，提示轻度低氧血症状；\r\n",
                                        "最低血氧值%1%，提示中度低氧血症状；\r\n",
                                        "最低血氧值%1%，提示重度低氧血症状；\r\n"};
    if (ahiClass == 0) text += QString::fromUtf8(kBreath[0]);
    if (ahiClass >= 1 && ahiClass <= 3) text += QString::fromUtf8(kBreath[ahiClass]).arg(ahi, 0, 'f', 2);
    text += QString::fromUtf8("氧减指数%1次/小时；").arg(odi, 0, 'f', 2);
    if (spo2Class == 0) text += QString::fromUtf8(kSpO2[0]);
    if (spo2Class >= 1 && spo2Class <= 3) text += QString::fromUtf8(kSpO2[spo2Class]).arg(lowestSpO2);
    return text;
}
