#include "shell/system_options_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "app/ini_profile_file.h"
#include "app/utilities.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

namespace {
const QString kSection = QStringLiteral("Globalset");
const QString kRegApp = QStringLiteral("Reg App");
}  // namespace

QString SystemSettingsIniPath() { return GetAppDir() + QStringLiteral("/SysSetting.ini"); }

SystemOptionsPage::SystemOptionsPage(QWidget* parent) : CConfigDlg(IDD, parent) {
    auto* outer = new QVBoxLayout(this);
    m_group = new QGroupBox(this);
    platform::setControlId(m_group, IDC_GROUP);
    auto* box = new QVBoxLayout(m_group);
    m_freeLogin = new QCheckBox(m_group);
    m_testmode = new QCheckBox(m_group);
    m_showRR = new QCheckBox(m_group);
    platform::setControlId(m_freeLogin, IDC_FREELOGIN);
    platform::setControlId(m_testmode, IDC_TESTMODE);
    platform::setControlId(m_showRR, IDC_SHOWRR);
    box->addWidget(m_freeLogin);
    box->addWidget(m_testmode);
    box->addWidget(m_showRR);
    outer->addWidget(m_group);
    outer->addStretch(1);
    AddReturnButton(outer);
    connect(m_testmode, &QCheckBox::clicked, this, [this] { OnTestMode(); });
    connect(m_showRR, &QCheckBox::clicked, this, [this] { OnShowRR(); });
}

void SystemOptionsPage::OnInitDialog() {
    IniProfileFile ini(SystemSettingsIniPath());
    testmode = ini.GetInt(kSection, QStringLiteral("testmode"), 0);
    showRR = ini.GetInt(kSection, QStringLiteral("showRR"), 0);
    freeLogin = ini.GetInt(kSection, QStringLiteral("freeLogin"), 0);
    ApplyCoupling();
    m_group->setTitle(UiText(kRegApp, QStringLiteral("otherset")));
    m_freeLogin->setText(UiText(kRegApp, QStringLiteral("freepassword")));
    m_testmode->setText(UiText(kRegApp, QStringLiteral("testmode")));
    m_showRR->setText(UiText(kRegApp, QStringLiteral("showpp")));
    UpdateData(false);
}

void SystemOptionsPage::ApplyCoupling() {
    if (testmode == 0) showRR = 0;
    m_showRR->setEnabled(testmode != 0);
}

void SystemOptionsPage::DoDataExchange(bool save) {
    if (save) {
        testmode = m_testmode->isChecked() ? 1 : 0;
        showRR = m_showRR->isChecked() ? 1 : 0;
        freeLogin = m_freeLogin->isChecked() ? 1 : 0;
    } else {
        m_testmode->setChecked(testmode != 0);
        m_showRR->setChecked(showRR != 0);
        m_freeLogin->setChecked(freeLogin != 0);
    }
}

void SystemOptionsPage::OnTestMode() {
    UpdateData(true);
    ApplyCoupling();
    UpdateData(false);
}

void SystemOptionsPage::OnShowRR() {
    UpdateData(true);
    if (showRR == 1) testmode = 1;
    ApplyCoupling();
    UpdateData(false);
}

bool SystemOptionsPage::OnOK() {
    UpdateData(true);
    IniProfileFile ini(SystemSettingsIniPath());
    const bool a = ini.WriteInt(kSection, QStringLiteral("testmode"), testmode) == 1;
    const bool b = ini.WriteInt(kSection, QStringLiteral("showRR"), showRR) == 1;
    const bool c = ini.WriteInt(kSection, QStringLiteral("freeLogin"), freeLogin) == 1;
    return a && b && c;
}
