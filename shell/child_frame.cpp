#include "shell/child_frame.h"

#include <QAction>
#include <QMenu>

#include "app/app_globals.h"
#include "app/command_ids.h"
#include "shell/logo_form_view.h"
#include "shell/main_frame.h"
#include "controls/ui/ui_text.h"

namespace {

// Icons of the start toolbar's image list, by image number.
const int kStartImages[] = {172, 159, 164, 160, 165, 166, 167, 162, 168, 169, 170};

bool Is(const QString& project, const char* word) {
    return project.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

CChildFrame::CChildFrame(CMDIFrameHost* mainFrame)
    : CMDIChildFrame(mainFrame, std::make_unique<CLogoDocument>(), new CLogoFormView) {}

bool CChildFrame::OnCreate() {
    BuildMenu();
    SetupStartToolbar();
    SetMenuTexts();
    return true;
}

QList<QPair<int, int>> CChildFrame::StartToolbarButtons(const QString& project) {
    auto image = [](int n) { return kStartImages[n]; };
    if (Is(project, "QEL310")) {
        return {{ID_INIT_SD, image(1)},
                {ID_FILE_IMPORT_DATA, image(2)},
                {ID_SYS_CASEMANAGE, image(10)},
                {ID_GLOBAL_SET, image(6)},
                {ID_APP_HELP, image(3)}};
    }
    return {{ID_FILE_IMPORT_DATA, image(2)},
            {ID_SYS_CASEMANAGE, image(10)},
            {ID_GLOBAL_SET, image(6)},
            {ID_APP_HELP, image(3)}};
}

bool CChildFrame::SetupStartToolbar() {
    GetMainFrame()->SetToolbarButtons(StartToolbarButtons(g_strProject));
    return true;
}

// The menu as the resource has it; SetMenuTexts puts the language's texts in.
void CChildFrame::BuildMenu() {
    QMenu* file = AddMenu(QStringLiteral("文件(&F)"));
    AddCommand(file, ID_SYS_CASEMANAGE, QStringLiteral("病例库管理"));
    AddCommand(file, ID_INIT_SD, QStringLiteral("初始化记录盒"));
    AddCommand(file, ID_FILE_IMPORT_DATA, QStringLiteral("导入病例"));
    file->addSeparator();
    AddCommand(file, ID_APP_EXIT, QStringLiteral("退出(&X)"));
    QMenu* view = AddMenu(QStringLiteral("视图(&V)"));
    QAction* toolbar = AddCommand(view, ID_VIEW_TOOLBAR, QStringLiteral("工具栏(&T)"));
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QMenu* settings = AddMenu(QStringLiteral("设置(&S)"));
    AddCommand(settings, ID_GLOBAL_SET, QStringLiteral("全局设置(&G)"));
    AddCommand(settings, ID_CALIBRATE_POSITION, QStringLiteral("校准体位"));
    AddCommand(settings, ID_DEVICE_SETTINGS, QStringLiteral("设备设置"));
    QMenu* help = AddMenu(QStringLiteral("帮助(&H)"));
    AddCommand(help, ID_APP_HELP, QStringLiteral("帮助"));
    AddCommand(help, ID_APP_ABOUT, QStringLiteral("关于"));
}

bool CChildFrame::SetMenuTexts() {
    const QString menu = QStringLiteral("Menu");
    const char* popups[] = {"IDS_FILE", "IDS_VIEW", "IDS_SETTING", "IDS_HELP"};
    for (int i = 0; i < 4 && i < m_menus.size(); ++i) {
        m_menus[i]->setTitle(UiText(menu, QLatin1String(popups[i])));
    }
    auto set = [this](int id, const char* section, const char* key) {
        if (QAction* a = FindCommand(id)) a->setText(UiText(QLatin1String(section), QLatin1String(key)));
    };
    // The start screen has no model word, and any recorder may be attached
    // there: it offers both, as for the QEL310 that takes both.
    if (Is(g_strProject, "QEL310") || g_strProject.isEmpty()) {
        set(ID_INIT_SD, "Case Manage", "IDS_INIT_SD");
        set(ID_CALIBRATE_POSITION, "Message", "IDS_MESSAGE_68843");
    } else if (Is(g_strProject, "QEL320")) {
        DeleteCommand(ID_INIT_SD);
        set(ID_CALIBRATE_POSITION, "Message", "IDS_MESSAGE_68843");
    } else {
        DeleteCommand(ID_INIT_SD);
        DeleteCommand(ID_CALIBRATE_POSITION);
    }
    set(ID_SYS_CASEMANAGE, "Case Manage", "IDS_CASEMAGE_DIALOG");
    set(ID_FILE_IMPORT_DATA, "Case Manage", "IDS_IMPORT_CASE");
    set(ID_APP_EXIT, "Menu", "ID_ANY_FILE_ARCHIVE");
    set(ID_VIEW_TOOLBAR, "Menu", "IDS_VIEW_TOOLBAR");
    set(ID_APP_ABOUT, "Confirmation", "IDS_ABOUT_TX41");
    set(ID_GLOBAL_SET, "Global Setting", "IDS_GLOBAL_SETTING_DLG");
    set(ID_DEVICE_SETTINGS, "Global Setting", "IDS_CONNECTION");
    set(ID_APP_HELP, "Menu", "IDS_HELP");
    GetMainFrame()->InstallMenu(this);
    return true;
}

bool CChildFrame::ApplyViewLanguageTexts() {
    if (CLangInterFormView* v = GetActiveView()) v->ApplyLanguageTexts();
    UpdateFrameTitle();
    return true;
}
