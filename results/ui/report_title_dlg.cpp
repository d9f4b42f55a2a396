#include "results/ui/report_title_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ui/limited_edit.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"
#include "results/ui/glossary_dlg.h"

namespace {

// Characters and bytes of the three limited fields.
constexpr int kPhysicianChars = 18, kPhysicianBytes = 40;
constexpr int kTitleChars = 64, kTitleBytes = 128;
constexpr int kDiagnoseChars = 1023, kDiagnoseBytes = 2048;
constexpr int kDiagnoseLimit = 2048;

// Stored texts break lines with CR LF; the edit control with LF.
QString ForEdit(QString text) { return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }
QString FromEdit(QString text) { return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n")); }

QLabel* Label(int id, QWidget* parent) {
    auto* l = new QLabel(parent);
    platform::setControlId(l, id);
    return l;
}

}  // namespace

CReportTitleDlg::CReportTitleDlg(int caseId, const QString& casePhysician, QWidget* parent)
    : QDialog(parent), m_nCaseId(caseId), m_strCasePhysician(casePhysician) {
    using platform::setControlId;
    setWindowTitle(QString::fromUtf8("详细信息"));
    m_title = new QLineEdit(this);
    setControlId(m_title, IDC_TITLE);
    m_title->setMaxLength(128);
    m_diagnose = new QPlainTextEdit(this);
    setControlId(m_diagnose, IDC_DIAGNOSE);
    m_diagnose->setMinimumSize(420, 180);
    m_glossary = new QPushButton(QString::fromUtf8("诊断术语库"), this);
    setControlId(m_glossary, IDC_GLOSSARY);
    m_physician = new QLineEdit(this);
    setControlId(m_physician, IDC_PHYSICIAN);
    m_physician->setMaxLength(40);
    m_audit = new QLineEdit(this);
    setControlId(m_audit, IDC_AUDIT);
    m_audit->setMaxLength(40);
    m_auditCheck = new QCheckBox(QString::fromUtf8("审核医生："), this);
    setControlId(m_auditCheck, IDC_AUDIT_CHECK);
    m_date = new QDateEdit(this);
    setControlId(m_date, IDC_DATE);
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_date->setDate(QDate::currentDate());
    m_status = new QComboBox(this);
    setControlId(m_status, IDC_STATUS);
    m_auto = new QPushButton(QString::fromUtf8("辅助结论"), this);
    setControlId(m_auto, IDC_AUTO);

    auto* titleLabel = Label(IDC_TITLE_LABEL, this);
    titleLabel->setText(QString::fromUtf8("报告名称："));
    auto* dateLabel = Label(IDC_DATE_LABEL, this);
    dateLabel->setText(QString::fromUtf8("日期："));
    auto* physicianLabel = Label(IDC_PHYSICIAN_LABEL, this);
    physicianLabel->setText(QString::fromUtf8("诊断医生："));
    auto* statusLabel = Label(IDC_STATUS_LABEL, this);
    statusLabel->setText(QString::fromUtf8("报告状态："));

    auto* group = new QGroupBox(QString::fromUtf8("诊断结果"), this);
    setControlId(group, IDC_GROUP);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(m_diagnose);
    auto* groupButtons = new QHBoxLayout;
    groupButtons->addWidget(m_auto);
    groupButtons->addStretch();
    groupButtons->addWidget(m_glossary);
    groupLayout->addLayout(groupButtons);

    auto* form = new QFormLayout;
    form->addRow(titleLabel, m_title);
    auto* people = new QHBoxLayout;
    people->addWidget(physicianLabel);
    people->addWidget(m_physician, 1);
    people->addSpacing(12);
    people->addWidget(m_auditCheck);
    people->addWidget(m_audit, 1);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(m_date);
    dateRow->addSpacing(12);
    dateRow->addWidget(statusLabel);
    dateRow->addWidget(m_status);
    dateRow->addStretch();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    setControlId(buttons->button(QDialogButtonBox::Ok), platform::IDOK);
    setControlId(buttons->button(QDialogButtonBox::Cancel), platform::IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &CReportTitleDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group, 1);
    layout->addLayout(people);
    layout->addLayout(dateRow);
    layout->addWidget(buttons);

    connect(m_auditCheck, &QCheckBox::toggled, m_audit, &QWidget::setEnabled);
    connect(m_glossary, &QPushButton::clicked, this, [this]() { OnGlossary(); });
    connect(m_auto, &QPushButton::clicked, this, [this]() { OnAutoDiagnosis(); });

    // Opening: the case's header, or the defaults for a case without one.
    g_ReportHeader = LoadCaseReportHeader(m_nCaseId);
    statusLabel->hide();
    m_status->hide();
    m_auto->hide();
    AttachLengthLimit(m_title, kTitleChars, kTitleBytes);
    AttachLengthLimit(m_diagnose, kDiagnoseChars, kDiagnoseBytes);
    AttachLengthLimit(m_physician, kPhysicianChars, kPhysicianBytes);
    m_title->setText(g_ReportHeader.strTitle);
    m_diagnose->setPlainText(ForEdit(g_ReportHeader.strDiagnose));
    m_physician->setText(g_ReportHeader.strPhysician.isEmpty() ? m_strCasePhysician : g_ReportHeader.strPhysician);
    m_audit->setText(g_ReportHeader.strAudit);
    m_auditCheck->setChecked(g_ReportHeader.bAudit == 1);
    m_audit->setEnabled(g_ReportHeader.bAudit == 1);
    if (g_ReportHeader.dtReportDate.isValid()) m_date->setDate(g_ReportHeader.dtReportDate.date());
    ApplyLanguageTexts();
}

void CReportTitleDlg::ApplyLanguageTexts() {
    const QString report = QStringLiteral("Report");
    const QString cm = QStringLiteral("Case Manage");
    setWindowTitle(UiText(report, QStringLiteral("IDS_OTHERDLG")));
    platform::control<QLabel>(this, IDC_TITLE_LABEL)->setText(UiText(report, QStringLiteral("IDS_REPORTNAME")));
    platform::control<QGroupBox>(this, IDC_GROUP)->setTitle(UiText(report, QStringLiteral("IDS_REPORT39")));
    platform::control<QLabel>(this, IDC_PHYSICIAN_LABEL)->setText(UiText(report, QStringLiteral("IDS_STATIC_SPENAME")));
    platform::control<QLabel>(this, IDC_DATE_LABEL)->setText(UiText(report, QStringLiteral("IDS_REPORT41")));
    m_glossary->setText(UiText(QStringLiteral("Mark Manage"), QStringLiteral("IDS_GLOSSARY_MANA")));
    platform::control<QPushButton>(this, platform::IDOK)->setText(UiText(cm, QStringLiteral("IDOK")));
    platform::control<QPushButton>(this, platform::IDCANCEL)->setText(UiText(cm, QStringLiteral("IDS_IDCANCEL")));
    m_auditCheck->setText(UiText(cm, QStringLiteral("IDS_STATIC_PHYNAME2")));
}

void CReportTitleDlg::OnGlossary() {
    CGlossaryDlg dlg(this);
    platform::Ui().ExecDialog(dlg);
    const QString chosen = dlg.GetSelectedText();
    if (chosen.isEmpty()) return;
    m_diagnose->setPlainText((m_diagnose->toPlainText() + ForEdit(chosen)).left(kDiagnoseLimit));
}

void CReportTitleDlg::OnAutoDiagnosis() {
    AutoDiagnosisValues v;
    if (!m_autoSource || !m_autoSource(&v)) {
        m_diagnose->clear();
        return;
    }
    m_diagnose->setPlainText(ForEdit(AutoDiagnosisText(v.nAHIClass, v.fAHI, v.fODI, v.nSpO2Class, v.nLowestSpO2)));
}

void CReportTitleDlg::accept() {
    ReportHeader h;
    h.strTitle = m_title->text().trimmed();
    h.strPhysician = m_physician->text().trimmed();
    h.strAudit = m_audit->text().trimmed();
    h.strDiagnose = FromEdit(m_diagnose->toPlainText());
    h.dtReportDate = QDateTime(m_date->date(), QTime(0, 0));
    h.bAudit = m_auditCheck->isChecked() ? 1 : 0;
    // A header that could not be stored is said so, and the dialog stays open:
    // a report must never print a diagnosis that is not on disk.
    if (!SaveReportHeader(ReportHeaderPath(m_nCaseId), h)) {
        UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_REPORT_HEADER_SAVE_FAILED")) +
                      QStringLiteral("\n") + ReportHeaderPath(m_nCaseId),
                  platform::MB_ICONERROR);
        return;
    }
    if (!SaveReportHeaderDefaults(h))
        UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_REPORT_DEFAULTS_SAVE_FAILED")) +
                      QStringLiteral("\n") + ReportHeaderDefaultsPath(),
                  platform::MB_ICONWARNING);
    g_ReportHeader = h;
    QDialog::accept();
}
