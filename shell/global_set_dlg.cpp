#include "shell/global_set_dlg.h"
#include "shell/qt_translations.h"

#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/command_ids.h"
#include "app/language_texts.h"
#include "app/utilities.h"
#include "shell/chan_info_dlg.h"
#include "shell/child_frame.h"
#include "shell/flow_property_page.h"
#include "shell/hospital_info_dlg.h"
#include "shell/language_set_dlg.h"
#include "shell/main_frame.h"
#include "shell/mark_set_dlg.h"
#include "shell/qel_psg_app.h"
#include "shell/spo2_property_page.h"
#include "shell/system_options_page.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"
#include "review/ui/wave_child_frame.h"

namespace {
const QString kGlobal = QStringLiteral("Global Setting");

CSettingsPage* PageOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<CSettingsPage*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}
}  // namespace

CGlobalSetDlg::CGlobalSetDlg(const QString& configPath, QWidget* parent)
    : QDialog(parent), m_strConfigPath(configPath) {
    platform::setControlId(this, IDD);
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    m_tree = new QTreeWidget(this);
    platform::setControlId(m_tree, IDC_TREE);
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_frame = new QFrame(this);
    platform::setControlId(m_frame, IDC_FRAME);
    m_frame->setFrameShape(QFrame::StyledPanel);
    auto* pages = new QVBoxLayout(m_frame);
    pages->setContentsMargins(4, 4, 4, 4);
    body->addWidget(m_tree, 0);
    body->addWidget(m_frame, 1);
    outer->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(this);
    m_cancel = new QPushButton(this);
    platform::setControlId(m_ok, 1);
    platform::setControlId(m_cancel, 2);
    m_ok->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &CGlobalSetDlg::OnOK);
    connect(m_cancel, &QPushButton::clicked, this, &CGlobalSetDlg::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { OnSelChanged(); });

    m_pHospital = new CHospitalInfoDlg(m_frame);
    m_pChannels = new CChanInfoDlg(m_frame);
    m_pMarks = new CMarkSetDlg(m_frame);
    m_pLanguage = new CLanguageSetDlg(m_frame);
    m_pSpO2 = new CSpO2PropertyPage(m_frame);
    m_pFlow = new CFlowPropertyPage(m_frame);
    m_pOptions = new SystemOptionsPage(m_frame);
    for (CSettingsPage* page : PagesInSaveOrder()) {
        page->setVisible(false);
        pages->addWidget(page);
    }
    resize(760, 520);
}

CGlobalSetDlg::~CGlobalSetDlg() = default;

std::vector<CSettingsPage*> CGlobalSetDlg::PagesInSaveOrder() const {
    return {m_pHospital, m_pChannels, m_pLanguage, m_pMarks, m_pSpO2, m_pFlow, m_pOptions};
}

void CGlobalSetDlg::SetButtonTexts() {
    m_ok->setText(UiText(QStringLiteral("Mark Edit"), QStringLiteral("1")));
    m_cancel->setText(UiText(QStringLiteral("Mark Edit"), QStringLiteral("IDS_IDCANCEL")));
}

void CGlobalSetDlg::showEvent(QShowEvent* event) {
    OnInitDialog();
    QDialog::showEvent(event);
}

void CGlobalSetDlg::OnInitDialog() {
    if (m_bInitialized) return;
    m_bInitialized = true;
    g_nParamsChanged = 0;
    setWindowTitle(m_strCaption);
    SetButtonTexts();
    m_pHospital->SetConfigFile(m_strConfigPath);
    m_pChannels->SetConfigFile(m_strConfigPath);
    m_pMarks->SetConfigFile(m_strConfigPath);
    m_pLanguage->SetConfigFile(m_strConfigPath);
    m_pSpO2->SetConfigFile(m_strConfigPath);
    m_pFlow->SetConfigFile(m_strConfigPath);
    for (CSettingsPage* page : PagesInSaveOrder()) {
        page->OnInitDialog();
        page->setVisible(false);
    }

    const QString params = QStringLiteral("Param Setting");
    const auto add = [this](QTreeWidgetItem* parent, const QString& text, CSettingsPage* page) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, text);
        item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(page)));
        return item;
    };
    const QSignalBlocker quiet(m_tree);
    add(nullptr, UiText(kGlobal, QStringLiteral("IDS_HOSPITAL_INFO")), m_pHospital);
    add(nullptr, UiText(kGlobal, QStringLiteral("IDS_CHANNEL_SETTING")), m_pChannels);
    add(nullptr, UiText(kGlobal, QStringLiteral("IDS_MARK")), m_pMarks);
    QTreeWidgetItem* param = add(nullptr, UiText(kGlobal, QStringLiteral("IDS_PARAM_SETTING")), nullptr);
    add(param, UiText(params, QStringLiteral("IDS_PROPPAGE_SPO2")), m_pSpO2);
    add(param, UiText(params, QStringLiteral("IDS_PROPPAGE_FLOW")), m_pFlow);
    add(nullptr, UiText(kGlobal, QStringLiteral("IDS_LANGUAGE")), m_pLanguage);
    add(nullptr, UiText(QStringLiteral("Reg App"), QStringLiteral("otherset")), m_pOptions);
    param->setExpanded(true);
    m_tree->resizeColumnToContents(0);
    m_tree->setFixedWidth(m_tree->columnWidth(0) + 48);
    m_tree->setCurrentItem(m_tree->topLevelItem(0));
    ShowPage(m_pHospital);
}

QTreeWidgetItem* CGlobalSetDlg::ItemOf(const CSettingsPage* page) const {
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (PageOf(*it) == page) return *it;
    return nullptr;
}

void CGlobalSetDlg::OnSelChanged() {
    CSettingsPage* page = PageOf(m_tree->currentItem());
    if (page == nullptr) return;  // the parameter entry keeps the page shown
    ShowPage(page);
}

void CGlobalSetDlg::ShowPage(CSettingsPage* page) {
    if (m_pCurrentPage) {
        m_pCurrentPage->setVisible(false);
        m_pCurrentPage->setEnabled(false);
        m_pCurrentPage->UpdateData(true);
        m_pCurrentPage->UpdateData(false);
    }
    page->setVisible(true);
    page->setEnabled(true);
    page->UpdateData(true);
    page->UpdateData(false);
    page->update();
    m_pCurrentPage = page;
}

void CGlobalSetDlg::OnOK() {
    OnInitDialog();
    // Nothing is saved while any value would be refused.
    for (CSettingsPage* page : PagesInSaveOrder()) {
        const QString problem = page->CheckValues();
        if (problem.isEmpty()) continue;
        if (QTreeWidgetItem* item = ItemOf(page)) m_tree->setCurrentItem(item);
        UiMessage(problem, platform::MB_ICONWARNING);
        return;
    }
    QStringList failed;
    for (CSettingsPage* page : PagesInSaveOrder()) {
        if (page->OnOK())
            m_bSaved = true;
        else if (QTreeWidgetItem* item = ItemOf(page))
            failed << item->text(0);
    }
    if (!failed.isEmpty()) {
        // The dialog stays open with what was typed, so nothing is lost.
        UiMessage(UiText(kGlobal, QStringLiteral("IDS_SAVE_FAILED")).arg(failed.join(QStringLiteral(", ")), QDir::toNativeSeparators(GetAppDir())),
                  platform::MB_ICONWARNING);
        return;
    }
    Finish(QDialog::Accepted);
}

void CGlobalSetDlg::reject() {
    // Pages saved before a failed OK stay saved: the open window follows them.
    if (m_bSaved) {
        Finish(QDialog::Rejected);
        return;
    }
    QDialog::reject();
}

void CGlobalSetDlg::Finish(int result) {
    ApplyLanguageChange();
    done(result);
    CQelPsgApp* app = AfxGetApp();
    CMainFrame* main = app ? app->GetMainFrame() : nullptr;
    if (m_bOpenCaseFollows && g_nParamsChanged && main && dynamic_cast<CWaveChildFrame*>(main->GetActiveFrame()))
        PostMainFrameMessage(WM_OPEN_CASE_IN_WAVE, 0, 2);
}

void CGlobalSetDlg::ApplyLanguageChange() {
    if (g_strLanguage == g_strAppliedLanguage) return;
    CQelPsgApp* app = AfxGetApp();
    CMainFrame* main = app ? app->GetMainFrame() : nullptr;
    CMDIChildFrame* frame = main ? main->GetActiveFrame() : nullptr;
    if (auto* start = dynamic_cast<CChildFrame*>(frame)) {
        start->ApplyViewLanguageTexts();
        start->SetMenuTexts();
    } else if (auto* wave = dynamic_cast<CWaveChildFrame*>(frame)) {
        wave->UpdateCaptionText();
        wave->SetMenuTexts();
    }
    if (frame) {
        frame->update();
        for (QWidget* child : frame->findChildren<QWidget*>()) child->update();
    }
    if (main) main->RefreshCommandTexts();
    // Qt's own texts (standard buttons, file dialogs) follow at once too.
    ApplyQtTranslations(g_strLanguage);
    g_strAppliedLanguage = g_strLanguage;
    SetButtonTexts();
}
