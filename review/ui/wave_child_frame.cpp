#include "review/ui/wave_child_frame.h"

#include <map>

#include <QAction>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>

#include "analysis/edit_history.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/ui_service.h"
#include "review/open_case_context.h"
#include "review/open_case_steps.h"
#include "review/ui/qel_psg_doc.h"
#include "review/ui/wave_parent_form.h"

namespace {

const QString kCaseWindow = QStringLiteral("Case Window");

struct MenuText {
    int id;
    const char* section;
    const char* key;
};

// The case menu: pop-up title keys, then the items.
struct PopupPlan {
    const char* section;
    const char* key;
    std::vector<MenuText> items;  // id 0 = separator
};

const std::vector<PopupPlan>& CaseMenu() {
    static const std::vector<PopupPlan> menu = {
        {"Menu", "IDS_FILE",
         {{ID_SYS_CASEMANAGE, "Case Manage", "IDS_CASEMAGE_DIALOG"},
          {ID_CLOSE_CASE, "Case Window", "IDS_CLOSE_CASE"},
          {0, nullptr, nullptr},
          {ID_FILE_IMPORT_DATA, "Case Manage", "IDS_IMPORT_CASE"},
          {ID_FILE_SAVE, "Case Window", "IDS_SAVE_EDITS"},
          {ID_PATIENT_INFO, "Case Manage", "IDS_STATIC_PATIENT_INFO"},
          {0, nullptr, nullptr},
          {ID_REPORT_VIEW, "Menu", "IDS_REPORT_VIEW"},
          {ID_REPORT_TEMPLATE, "Case Window", "IDS_REPORT_TEMPLATE"},
          {ID_PRINT_PREVIEW_CASE, "Case Window", "IDS_PRINT_PREVIEW"},
          {0, nullptr, nullptr},
          {ID_APP_EXIT, "Menu", "ID_ANY_FILE_ARCHIVE"}}},
        {"Case Window", "IDS_EDIT",
         {{ID_UNDO, "Menu", "IDS_UNDO"},
          {ID_REDO, "Menu", "IDS_REDO"},
          {0, nullptr, nullptr},
          {ID_REANALYSE, "Case Window", "IDS_REANALYSE"}}},
        {"Menu", "IDS_VIEW",
         {{ID_EVENTLIST_VIEW, "Menu", "IDS_EVENTLIST_VIEW"}, {ID_VIEW_TOOLBAR, "Menu", "IDS_VIEW_TOOLBAR"}}},
        {"Menu", "IDS_SETTING",
         {{ID_GLOBAL_SET, "Global Setting", "IDS_CURRENT_SET"},
          {ID_GLOBAL_SET_PROGRAM, "Global Setting", "IDS_GLOBAL_SETTING_DLG"}}},
        {"Menu", "IDS_HELP", {{ID_APP_HELP, "Menu", "IDS_HELP"}, {ID_APP_ABOUT, "Confirmation", "IDS_ABOUT_TX41"}}},
    };
    return menu;
}

QString Text(const char* section, const char* key) { return UiText(QLatin1String(section), QLatin1String(key)); }

QString SaveFailedText() {
    const QString why = g_openCaseContext.Events().LastSaveError();
    return UiText(kCaseWindow, QStringLiteral("IDS_SAVE_EDITS_FAILED")) + QStringLiteral("\r\n") +
           g_openCaseContext.Events().GetFilePath() + (why.isEmpty() ? QString() : QStringLiteral("\r\n") + why);
}

// The window's edits go in under the case's lock, over what another program
// (a command-line edit, a processing) saved meanwhile. The window waits only
// a few seconds for the lock.
bool SaveCaseEdits() { return g_openCaseContext.Events().SaveEdits(g_strCaseFolder, 5000) == 1; }

}  // namespace

CWaveChildFrame::CWaveChildFrame(CMDIFrameHost* mainFrame)
    : CMDIChildFrame(mainFrame, std::make_unique<CQelPsgDoc>(), new CWaveParentForm),
      m_nFilesGeneration(CaseChannelFilesGeneration()) {
    // The history's positions belong to the case just opened.
    EditHistory& history = g_openCaseContext.History();
    history.Clear();
    // An edit, an undo or a redo leaves edits to save; the history emptied
    // (the case closed or reprocessed) does not.
    m_nHistoryObserver = history.AddObserver([this, &history]() {
        if (history.CanUndo() || history.CanRedo()) m_bUnsaved = true;
    });
}

CWaveChildFrame::~CWaveChildFrame() {
    EditHistory& history = g_openCaseContext.History();
    history.RemoveObserver(m_nHistoryObserver);
    // Closed without the question (another case opened, the program ended):
    // the edits are kept rather than lost.
    if (m_bUnsaved && !SaveCaseEdits())
        UiMessage(SaveFailedText(), platform::MB_ICONWARNING);
    history.Clear();
    CloseCaseChannelFiles(m_nFilesGeneration);
}

bool CWaveChildFrame::SaveEdits() {
    if (!SaveCaseEdits()) {
        UiMessage(SaveFailedText(), platform::MB_ICONWARNING);
        return false;
    }
    m_bUnsaved = false;
    return true;
}

bool CWaveChildFrame::ConfirmClose() {
    if (!m_bUnsaved) return true;
    const int answer = UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_SAVE_EDITS_QUESTION")),
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) return false;
    if (answer == platform::IDNO) {
        DiscardEdits();
        return true;
    }
    return SaveEdits();
}

bool CWaveChildFrame::ConfirmReportEdits() {
    const int answer = UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_REPORT_UNSAVED_EDITS")),
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDYES) return SaveEdits();
    if (answer == platform::IDNO) {
        DiscardEdits();
        return true;
    }
    return false;
}

void CWaveChildFrame::DiscardEdits() {
    // What is on disk stays the case's events; the window may stay open (the
    // case library can be left without choosing another case), so it shows
    // them again.
    EventStore& events = g_openCaseContext.Events();
    if (!events.GetFilePath().isEmpty() && QFileInfo::exists(events.GetFilePath())) events.Load();
    g_openCaseContext.History().Clear();
    m_bUnsaved = false;
    if (CWaveParentForm* f = Form()) f->RedrawWaves();
}

CWaveParentForm* CWaveChildFrame::Form() const { return static_cast<CWaveParentForm*>(GetActiveView()); }

QList<QPair<int, int>> CWaveChildFrame::CaseToolbarButtons() {
    return {{ID_FILE_IMPORT_DATA, IDI_IMPORT}, {ID_UNDO, IDI_UNDO},           {ID_REDO, IDI_REDO},
            {ID_EVENTLIST_VIEW, IDI_EVENT_LIST}, {ID_REPORT_VIEW, IDI_REPORT}, {ID_REANALYSE, IDI_REANALYSE},
            {ID_GLOBAL_SET, IDI_GLOBAL_SET},   {ID_APP_HELP, IDI_HELP}};
}

QString CWaveChildFrame::CaseCaption() {
    return UiText(kCaseWindow, QStringLiteral("IDS_CAPTION"))
        .arg(g_patientInfo.m_nOrderID)
        .arg(g_patientInfo.m_strName, g_strProject);
}

void CWaveChildFrame::BuildMenu() {
    for (const PopupPlan& p : CaseMenu()) {
        QMenu* menu = AddMenu(QString());
        for (const MenuText& item : p.items) {
            if (item.id == 0) {
                menu->addSeparator();
            } else {
                AddCommand(menu, item.id, QString());
            }
        }
    }
}

bool CWaveChildFrame::OnCreate() {
    BuildMenu();
    if (QAction* a = FindCommand(ID_UNDO)) a->setShortcut(QKeySequence::Undo);
    if (QAction* a = FindCommand(ID_REDO)) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    if (QAction* a = FindCommand(ID_FILE_SAVE)) a->setShortcut(QKeySequence::Save);
    GetMainFrame()->SetToolbarButtons(CaseToolbarButtons());
    SetMenuTexts();
    UpdateCaptionText();
    return true;
}

void CWaveChildFrame::SetMenuTexts() {
    const auto& plan = CaseMenu();
    for (size_t i = 0; i < plan.size() && i < static_cast<size_t>(m_menus.size()); ++i) {
        m_menus[static_cast<int>(i)]->setTitle(Text(plan[i].section, plan[i].key));
        for (const MenuText& item : plan[i].items) {
            if (item.id == 0) continue;
            if (QAction* a = FindCommand(item.id)) a->setText(Text(item.section, item.key));
        }
    }
    GetMainFrame()->InstallMenu(this);
}

void CWaveChildFrame::UpdateCaptionText() {
    GetDocument()->SetTitle(CaseCaption());
    UpdateFrameTitle();
    if (CLangInterFormView* v = GetActiveView()) v->ApplyLanguageTexts();
}

void CWaveChildFrame::RefreshPanes() {
    // Reprocessing writes new channel files beside the mapped ones: map the
    // case's files again so the strips never show the old samples.
    // The files keep their names, so the opening (and its number) stays.
    CCaseFiles& files = g_openCaseContext.Files();
    if (!files.GetFolder().isEmpty() && !files.GetFileList().empty() && files.AllFilesExist()) {
        files.CloseMappings();
        files.OpenMappings(0, 0);
    }
    if (CWaveParentForm* f = Form()) f->Refresh();
}

namespace {

std::map<int, CWaveChildFrame::CommandHandler>& CommandHandlers() {
    static std::map<int, CWaveChildFrame::CommandHandler> handlers;
    return handlers;
}

}  // namespace

void CWaveChildFrame::SetCommandHandler(int id, CommandHandler handler) {
    if (handler)
        CommandHandlers()[id] = std::move(handler);
    else
        CommandHandlers().erase(id);
}

bool CWaveChildFrame::OnCommand(int id) {
    switch (id) {
        case ID_FILE_SAVE: SaveEdits(); return true;
        case ID_APP_EXIT:
        case ID_SYS_CASEMANAGE:
        case ID_CLOSE_CASE:
            // Leaving the case (or perhaps, for the library): the edits are asked about first.
            if (!ConfirmClose()) return true;  // the case stays open
            break;
        case ID_REPORT_VIEW:
        case ID_PRINT_PREVIEW_CASE:
            // Reports read the saved events: the user decides what becomes of the edits.
            if (m_bUnsaved && !ConfirmReportEdits()) return true;
            break;
        default: break;
    }
    const auto handler = CommandHandlers().find(id);
    if (handler != CommandHandlers().end()) {
        handler->second(this);
        return true;
    }
    switch (id) {
        case ID_EVENTLIST_VIEW:
            if (CWaveParentForm* f = Form()) f->ToggleEventList();
            return true;
        case ID_UNDO:
            if (UndoEventEdit())
                if (CWaveParentForm* f = Form()) f->RedrawWaves();
            return true;
        case ID_REDO:
            if (RedoEventEdit())
                if (CWaveParentForm* f = Form()) f->RedrawWaves();
            return true;
        case ID_REPORT_VIEW:
        case ID_REPORT_TEMPLATE:
        case ID_PATIENT_INFO:
            // The reports and the case information come with their own windows.
            UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_NOT_AVAILABLE")),
                      platform::MB_ICONINFORMATION);
            return true;
        default: return false;
    }
}
