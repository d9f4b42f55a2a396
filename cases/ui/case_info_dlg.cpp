#include "cases/ui/case_info_dlg.h"

#include <QPalette>

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/utilities.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/ui/patient_fields.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

namespace {

QLineEdit* ShownText(int id, const QString& text, QWidget* parent) {
    auto* e = new QLineEdit(text, parent);
    e->setReadOnly(true);
    // Shown, not editable: the field takes the window's colour, as a field
    // one cannot type into does.
    QPalette look = e->palette();
    look.setColor(QPalette::Base, look.color(QPalette::Window));
    e->setPalette(look);
    e->setCursorPosition(0);
    platform::setControlId(e, id);
    return e;
}

QDateEdit* ShownDate(int id, const QDateTime& when, QWidget* parent) {
    QDateEdit* d = DatePicker(id, parent);
    d->setDateRange(QDate(1, 1, 1), QDate(9999, 12, 31));
    if (when.isValid()) d->setDate(when.date());
    d->setEnabled(false);
    return d;
}

QTimeEdit* ShownTime(int id, const QDateTime& when, QWidget* parent) {
    auto* t = new QTimeEdit(parent);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    if (when.isValid()) t->setTime(when.time());
    t->setEnabled(false);
    platform::setControlId(t, id);
    return t;
}

}  // namespace

QString RecordingLengthText(const QDateTime& start, const QDateTime& end) {
    if (!start.isValid() || !end.isValid()) return QString();
    const qint64 seconds = start.secsTo(end);
    if (seconds < 0) return QString();
    return DurationTextOfSeconds(seconds);
}

CCaseInfoDlg::CCaseInfoDlg(QWidget* parent) : CCaseInfoDlg(g_patientInfo, parent) {}

CCaseInfoDlg::CCaseInfoDlg(const CCaseRecord& record, QWidget* parent) : QDialog(parent) { OnInitDialog(record); }

void CCaseInfoDlg::OnInitDialog(const CCaseRecord& r) {
    const QString kCase = QStringLiteral("Case Manage");
    setWindowTitle(UiText(kCase, QStringLiteral("IDS_STATIC_PATIENT_INFO")));
    auto* group = new QGroupBox(UiText(kCase, QStringLiteral("IDS_STATIC_PATIENT_INFO")), this);
    platform::setControlId(group, IDC_GROUP);
    auto* grid = new QGridLayout(group);

    auto withUnit = [group](QWidget* field, const QString& unit) {
        auto* box = new QWidget(group);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(field, 1);
        row->addWidget(FixedLabel(0, unit, box));
        return box;
    };
    struct Row {
        int labelId;
        const char* key;
        QWidget* field;
    };
    const Row left[] = {
        {1172, "IDS_LIST_ITEM1", ShownText(IDC_NAME, r.m_strName, group)},
        {1183, "IDS_STATIC_CASE_ID", ShownText(IDC_PATIENT_ID, r.m_strPatientID, group)},
        {1174, "IDS_STATIC_SEX", ShownText(IDC_SEX, SexCodeToLangText(r.m_nSex), group)},
        {1182, "IDS_STATIC_AGE", ShownText(IDC_AGE, QString::asprintf("%d", r.m_nAge), group)},
        {1173, "IDS_STATIC_BIR", ShownDate(IDC_BIRTH, r.m_tBirthDate, group)},
        {1175, "IDS_STATIC_HEIGHT",
         withUnit(ShownText(IDC_HEIGHT, QString::asprintf("%d", r.m_nHeight), group), QStringLiteral("[cm]"))},
        {1184, "IDS_STATIC_WEIGHT",
         withUnit(ShownText(IDC_WEIGHT, QString::asprintf("%d", r.m_nWeight), group), QStringLiteral("[kg]"))},
        {0, "BMI",
         ShownText(IDC_BMI, FormatBmi(static_cast<float>(r.m_nHeight), static_cast<float>(r.m_nWeight)), group)},
    };
    const Row right[] = {
        {1177, "IDS_HOSPITAL_ID", ShownText(IDC_HOSPITAL_NO, r.m_strHospitalNo, group)},
        {1178, "IDS_BED_ID", ShownText(IDC_BED_NO, r.m_strBedNo, group)},
        {1079, "IDS_STATIC_PHYNAME", ShownText(IDC_DIAGNOSE_PHYSICIAN, r.m_strDiagnosePhysician, group)},
        {1080, "IDS_STATIC_RECNAME", ShownText(IDC_RECORD_PHYSICIAN, r.m_strRecordPhysician, group)},
        {1081, "IDS_STATIC_STARTDATE", ShownDate(IDC_START_DATE, r.m_tRecordStart, group)},
        {1083, "IDS_STATIC_STARTTIME", ShownTime(IDC_START_TIME, r.m_tRecordStart, group)},
        {1086, "IDS_STATIC_ENDDATE", ShownDate(IDC_END_DATE, r.m_tRecordEnd, group)},
        {1082, "IDS_STATIC_ENDTIME", ShownTime(IDC_END_TIME, r.m_tRecordEnd, group)},
        {1084, "IDS_STATIC_TOTALTIME",
         ShownText(IDC_TOTAL_TIME, RecordingLengthText(r.m_tRecordStart, r.m_tRecordEnd), group)},
    };
    int line = 0;
    for (const Row& row : left) {
        QLabel* label = row.labelId ? CaseLabel(row.labelId, QLatin1String(row.key), group)
                                    : FixedLabel(0, QLatin1String(row.key), group);
        grid->addWidget(label, line, 0);
        grid->addWidget(row.field, line, 1);
        ++line;
    }
    line = 0;
    for (const Row& row : right) {
        grid->addWidget(CaseLabel(row.labelId, QLatin1String(row.key), group), line, 2);
        grid->addWidget(row.field, line, 3);
        ++line;
    }
    grid->setColumnMinimumWidth(1, 150);
    grid->setColumnMinimumWidth(3, 150);
    grid->setHorizontalSpacing(10);

    auto* ok = new QPushButton(UiText(kCase, QStringLiteral("IDOK")), this);
    platform::setControlId(ok, IDC_OK);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
}
