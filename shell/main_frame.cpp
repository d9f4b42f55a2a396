#include "shell/main_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QRegularExpression>
#include <QStatusBar>
#include <QThread>
#include <QToolBar>

#include "analysis/case_processor.h"
#include "analysis/edit_history.h"
#include "app/app_globals.h"
#include "app/channel_settings.h"
#include "app/command_ids.h"
#include "app/settings_set.h"
#include "shell/child_frame.h"
#include "shell/icons.h"
#include "shell/qel_psg_app.h"
#include "shell/shell_services.h"
#include "app/utilities.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "cases/ui/case_delete_dlg.h"
#include "controls/ui/mdi_child_frame.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/ui_service.h"
#include "print/ui/print_frame.h"
#include "review/open_case_context.h"
#include "review/open_case_steps.h"
#include "review/ui/wave_child_frame.h"

namespace {

struct TextKey {
    int id;
    const char* section;
    const char* key;
};

const TextKey kPrompts[] = {
    {32771, "Menu", "ID_GLOBAL_SET"},        {32772, "Menu", "ID_SYS_CASEMANAGE"},
    {32773, "Menu", "ID_FILE_IMPORT_DATA"},  {32774, "Global Setting", "IDS_FILTER_SET"},
    {32780, "Menu", "ID_INIT_SD"},           {32790, "Menu", "ID_APP_HELP"},
    {32792, "Menu", "ID_ANY_FILE_ARCHIVE"},  {32793, "Menu", "IDS_REPORT_VIEW"},
    {32794, "Case Manage", "IDS_STATIC_PATIENT_INFO"},
    {32842, "Menu", "IDS_EVENTLIST_VIEW"},   {32849, "Menu", "ID_MENUITEM32848"},
    {32859, "Menu", "IDC_UNDO"},             {32860, "Menu", "IDC_REDO"},
    {57664, "Confirmation", "IDS_ABOUT_TX41"}, {57665, "Menu", "ID_APP_EXIT"},
    {59392, "Menu", "ID_VIEW_TOOLBAR"},
};

const TextKey kTips[] = {
    {32772, "Case Manage", "IDS_CASEMAGE_DIALOG"}, {32773, "Case Manage", "IDS_IMPORT_CASE"},
    {32780, "Case Manage", "IDS_INIT_SD"},         {32790, "Menu", "IDS_HELP"},
    {32792, "Menu", "ID_ANY_FILE_ARCHIVE"},        {32793, "Menu", "IDS_REPORT_VIEW"},
    {32842, "Menu", "IDS_EVENTLIST_VIEW"},         {32859, "Menu", "IDS_UNDO"},
    {32860, "Menu", "IDS_REDO"},
};

const QString kMessage = QStringLiteral("Message");
const QString kCaseWindow = QStringLiteral("Case Window");

}  // namespace

QEvent::Type CFrameMessageEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

bool PostMainFrameMessage(int message, long long wParam, long long lParam) {
    CQelPsgApp* app = AfxGetApp();
    if (!app || !app->GetMainFrame()) return false;
    QCoreApplication::postEvent(app->GetMainFrame(), new CFrameMessageEvent(message, wParam, lParam));
    return true;
}

CMainFrame::CMainFrame() {
    // The caption stays what start-up sets; the documents don't add to it.
    setWindowTitle(ProductName());
    setWindowIcon(LoadAppIcon(IDI_MAIN));
    m_pMdiArea = new QMdiArea(this);
    m_pMdiArea->setViewMode(QMdiArea::SubWindowView);
    setCentralWidget(m_pMdiArea);
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("toolbar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    m_pToolBar->setMovable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    UpdateMinimumSize();
    statusBar();  // the command prompts show here
    m_nHistoryObserver = g_openCaseContext.History().AddObserver([this]() {
        // A processing worker may forget the history: the actions change on
        // the interface thread.
        if (QThread::currentThread() == thread()) {
            UpdateEditCommands();
        } else {
            QMetaObject::invokeMethod(this, [this]() { UpdateEditCommands(); }, Qt::QueuedConnection);
        }
    });
    SetEditRefusedHandler([]() {
        UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_EDIT_REFUSED")), platform::MB_ICONWARNING);
    });
}

CMainFrame::~CMainFrame() {
    g_openCaseContext.History().RemoveObserver(m_nHistoryObserver);
    SetEditRefusedHandler(nullptr);
    delete m_pPrintFrame;
}

void CMainFrame::UpdateEditCommands() {
    std::erase_if(m_editActions, [](const QPointer<QAction>& a) { return a.isNull(); });
    const EditHistory& history = g_openCaseContext.History();
    for (const QPointer<QAction>& a : m_editActions)
        a->setEnabled(a->data().toInt() == ID_UNDO ? history.CanUndo() : history.CanRedo());
}

int CMainFrame::OnCreate() {
    m_pPrintFrame = new CPrintFrame;
    m_pPrintFrame->setWindowTitle(ProductName() + QStringLiteral(" - [Report]"));
    m_pPrintFrame->setWindowIcon(LoadAppIcon(IDI_MAIN));
    m_pPrintFrame->hide();
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    SetToolbarButtons({{ID_FILE_NEW, 0}, {ID_FILE_OPEN, 0}, {ID_FILE_SAVE, 0}});
    return 0;
}

CMDIChildFrame* CMainFrame::GetActiveFrame() const {
    const QList<QMdiSubWindow*> list = m_pMdiArea->subWindowList();
    for (QMdiSubWindow* w : list) {
        if (auto* f = dynamic_cast<CMDIChildFrame*>(w)) return f;
    }
    return nullptr;
}

void CMainFrame::InstallMenu(CMDIChildFrame* frame) {
    if (frame != GetActiveFrame()) return;
    QMenuBar* bar = menuBar();
    bar->clear();
    for (QMenu* m : frame->Menus()) bar->addMenu(m);
    UpdateMinimumSize();
}

// 805 x 610 below the menu bar, as the frame's non-client part holds the menu.
void CMainFrame::UpdateMinimumSize() { setMinimumSize(805, 610 + menuBar()->sizeHint().height()); }

void CMainFrame::SetToolbarButtons(const QList<QPair<int, int>>& buttons) {
    const QList<QAction*> old = m_pToolBar->actions();
    m_pToolBar->clear();
    qDeleteAll(old);
    for (const auto& b : buttons) {
        QAction* a = MakeCommandAction(b.first, QString(), m_pToolBar);
        if (b.second) a->setIcon(LoadAppIcon(b.second));
        m_pToolBar->addAction(a);
    }
}

QAction* CMainFrame::MakeCommandAction(int id, const QString& text, QObject* parent) {
    auto* a = new QAction(text, parent);
    a->setData(id);
    QString prompt;
    if (GetMessageString(id, prompt)) a->setStatusTip(prompt);
    QString tip;
    if (GetToolTipText(id, tip)) a->setToolTip(tip.left(79));
    connect(a, &QAction::triggered, this, [this, id]() { OnCommand(id); });
    if (id == ID_UNDO || id == ID_REDO) {
        m_editActions.emplace_back(a);
        UpdateEditCommands();
    }
    return a;
}

void CMainFrame::RefreshCommandTexts() {
    for (QAction* a : findChildren<QAction*>()) {
        const int id = a->data().toInt();
        if (!id) continue;
        QString text;
        if (GetMessageString(id, text)) a->setStatusTip(text);
        if (GetToolTipText(id, text)) a->setToolTip(text.left(79));
    }
}

void CMainFrame::OnCommand(int id) {
    if (CMDIChildFrame* f = GetActiveFrame(); f && f->OnCommand(id)) return;
    switch (id) {
        case ID_REANALYSE: OnReanalyse(); return;
        case ID_PRINT_PREVIEW_CASE: ShowPrintPreview(); return;
        case ID_VIEW_TOOLBAR: m_pToolBar->setVisible(!m_pToolBar->isVisible()); return;
        default: break;
    }
    if (CQelPsgApp* app = AfxGetApp()) app->OnCommand(id);
}

bool CMainFrame::GetMessageString(int id, QString& text) const {
    if (!m_bLanguagePrompts) return false;
    for (const TextKey& k : kPrompts) {
        if (k.id == id) {
            text = UiText(QLatin1String(k.section), QLatin1String(k.key));
            return true;
        }
    }
    return false;
}

bool CMainFrame::GetToolTipText(int id, QString& text) const {
    if (id == ID_GLOBAL_SET) {
        text = UiText(QStringLiteral("Global Setting"), g_patientInfo.m_nOrderID == 0
                                                            ? QStringLiteral("IDS_GLOBAL_SETTING_DLG")
                                                            : QStringLiteral("IDS_CURRENT_SET"));
        return true;
    }
    for (const TextKey& k : kTips) {
        if (k.id == id) {
            // A menu text's mnemonic mark is no part of a tooltip.
            text = UiText(QLatin1String(k.section), QLatin1String(k.key));
            text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
            text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
            return true;
        }
    }
    return false;
}

void CMainFrame::closeEvent(QCloseEvent* e) {
    if (CMDIChildFrame* frame = GetActiveFrame(); frame && !frame->QueryClose()) {
        e->ignore();
        return;
    }
    QMainWindow::closeEvent(e);
}

bool CMainFrame::event(QEvent* e) {
    if (e->type() == CFrameMessageEvent::EventType()) {
        auto* m = static_cast<CFrameMessageEvent*>(e);
        if (m->m_nMessage == WM_OPEN_CASE) OnOpenCase();
        if (m->m_nMessage == WM_OPEN_CASE_IN_WAVE) OnOpenCaseInWave(m->m_lParam);
        return true;
    }
    return QMainWindow::event(e);
}

bool CMainFrame::RunProgressDialog() { return ProcessOpenCase() != kCaseProcessCancelled; }

int CMainFrame::ProcessOpenCase() {
    CCaseDeleteDlg dlg(this);
    if (platform::Ui().ExecDialog(dlg) == QDialog::Accepted) {
        WarnIfProcessingFailed(dlg.ProcessResult());
        return dlg.ProcessResult();
    }
    if (dlg.ReopenStartScreen()) {
        if (CQelPsgApp* app = AfxGetApp()) app->OpenStartDocument(1);
    }
    return kCaseProcessCancelled;
}

// A processing that stopped on an error leaves the case without (some of) its
// events: the user must not take the event list for the whole night.
void CMainFrame::WarnIfProcessingFailed(int result) {
    if (result != kCaseProcessFailed) return;
    UiMessage(UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_PROCESSING_FAILED")), platform::MB_ICONWARNING);
}

void CMainFrame::RefreshWavePanes() {
    if (CMDIChildFrame* frame = GetActiveFrame()) frame->RefreshPanes();
}

long long CMainFrame::OnOpenCase() {
    // Another case takes the place of the one shown (an imported card opened
    // straight away): its edits are saved or dropped on the user's word, not
    // saved behind the user's back. The other case's record is already in
    // hand, so there is no way back here, only Yes or No.
    if (auto* shown = dynamic_cast<CWaveChildFrame*>(GetActiveFrame()); shown && shown->HasUnsavedEdits()) {
        const int answer = UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_SAVE_EDITS_QUESTION")),
                                     platform::MB_YESNO | platform::MB_ICONQUESTION);
        if (answer == platform::IDYES) shown->SaveEdits();
        else shown->DiscardEdits();
    }
    OpenCaseRequest request;
    request.caseFolder = CaseFolderOf(g_patientInfo.m_nOrderID);
    request.recordStart = g_patientInfo.m_tRecordStart;
    request.recordEnd = g_patientInfo.m_tRecordEnd;
    request.importedModel = g_patientInfo.m_strModelWord;
    OpenCaseHooks hooks;
    hooks.process = [this](const QString&) { return ProcessOpenCase(); };
    hooks.onGlobalConfiguration = [](const QString&) { UiMessage(UiText(kMessage, QStringLiteral("IDS_XMLERROR"))); };
    const OpenCaseResult result = g_openCaseContext.Open(request, hooks);

    if (result.eventsUnreadable) {
        // The case still opens, but an event list that is empty because the
        // file could not be read must not pass for a night without events.
        UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_EVENTS_UNREADABLE")) + QStringLiteral("\r\n") + result.eventFile,
                  platform::MB_ICONWARNING);
    }
    if (!result.Opened()) {
        TellOpenCaseStop(result);
        return 0;
    }
    if (CQelPsgApp* app = AfxGetApp()) app->OpenStartDocument(2);
    RefreshCommandTexts();
    return 0;
}

// Says why the case did not open, naming the file and the channel, and leaves
// the start screen to work from.
void CMainFrame::TellOpenCaseStop(const OpenCaseResult& result) {
    const QString onLine = QStringLiteral("\r\n") + result.file;
    switch (result.status) {
        case OpenCaseStatus::Opened:
        case OpenCaseStatus::ProcessingStopped: break;
        case OpenCaseStatus::InvalidRecordTime:
            // Nothing else changed: whatever was shown stays.
            UiMessage(QStringLiteral(".dt file's record time is invalid."));
            return;
        case OpenCaseStatus::NoRecording:
            UiMessage(QStringLiteral(".dt file is not exist.\r\n%1").arg(result.file));
            if (CQelPsgApp* app = AfxGetApp()) app->OpenStartDocument(1);
            return;
        case OpenCaseStatus::RecordingUnreadable:
            UiMessage(UiText(kMessage, QStringLiteral("IDS_DATA_READERROR")) + onLine, platform::MB_ICONWARNING);
            break;
        case OpenCaseStatus::NoConfiguration:
            UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_NO_CONFIGURATION")) + onLine, platform::MB_ICONWARNING);
            break;
        case OpenCaseStatus::BadRecordDuration:
            UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_BAD_RECORD_DURATION")) + onLine, platform::MB_ICONWARNING);
            break;
        case OpenCaseStatus::NoModelForChannels:
            UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_NO_MODEL_FOR_CHANNELS"))
                              .arg(QString::number(result.signalCount), result.channel) +
                          onLine,
                      platform::MB_ICONWARNING);
            break;
        case OpenCaseStatus::ChannelsNotRecorded:
            UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_CHANNELS_NOT_RECORDED")).arg(g_strProject, result.channel) +
                          onLine,
                      platform::MB_ICONWARNING);
            break;
        case OpenCaseStatus::NoChannels:
            UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_NO_CASE_CHANNELS")) + onLine, platform::MB_ICONWARNING);
            break;
        case OpenCaseStatus::ChannelFileMissing:
            UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_CHANNEL_FILE_MISSING")).arg(result.channel) + onLine,
                      platform::MB_ICONWARNING);
            break;
        case OpenCaseStatus::ChannelFileUnreadable:
            UiMessage(UiText(kCaseWindow, QStringLiteral("IDS_CHANNEL_FILE_UNREADABLE")).arg(result.channel) + onLine,
                      platform::MB_ICONWARNING);
            break;
    }
    // A case window still up would show another case than the one just tried.
    if (dynamic_cast<CChildFrame*>(GetActiveFrame()) == nullptr) {
        if (CQelPsgApp* app = AfxGetApp()) app->OpenStartDocument(1);
    }
}

long long CMainFrame::OnOpenCaseInWave(long long mode) {
    if (OpenCaseContext::LoadCaseConfiguration(g_strCaseFolder + QStringLiteral("sysconfig.xml"), false) ==
        CaseConfigSource::Global)
        UiMessage(UiText(kMessage, QStringLiteral("IDS_XMLERROR")));
    ClearUndoHistory();
    if (mode == 0) {
        const int answer = UiMessage(UiText(kMessage, QStringLiteral("IDS_MESSAGE9")),
                                     platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2,
                                     UiText(kMessage, QStringLiteral("IDS_MESSAGE4")));
        if (answer == platform::IDCANCEL) return 0;
        if (answer == platform::IDYES) ClearEvents(3);
        if (answer == platform::IDNO) {
            ReanalyseKeepingOwnEvents();
            return 0;
        }
    } else if (mode == 2) {
        ReanalyseKeepingOwnEvents();
        return 0;
    }
    RunProgressDialog();
    RefreshWavePanes();
    return 0;
}

void CMainFrame::OnReanalyse() {
    const int answer = UiMessage(UiText(kMessage, QStringLiteral("IDS_MESSAGE9")),
                                 platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2,
                                 UiText(kMessage, QStringLiteral("IDS_MESSAGE4")));
    if (answer != platform::IDYES && answer != platform::IDNO) return;
    ClearUndoHistory();
    if (answer == platform::IDNO) return ReanalyseKeepingOwnEvents();
    ClearEvents(3);
    RunProgressDialog();
    RefreshWavePanes();
}

// The user's own events stay, and so do the user's deletions of analysis
// events: the new pass does not bring back what the user took away.
void CMainFrame::ReanalyseKeepingOwnEvents() {
    const std::vector<EventRecord> deleted = DeletedAnalysisEvents(g_strCaseFolder + QStringLiteral("res"));
    ClearEvents(1);
    if (RunProgressDialog()) DropDeletedAnalysisEvents(deleted);
    RefreshWavePanes();
}

int CMainFrame::ShowPrintPreview() {
    // The print views are not built yet: an empty maximised print window
    // would leave the user no way back.
    UiMessage(UiText(kMessage, QStringLiteral("IDS_NOT_AVAILABLE")), platform::MB_ICONINFORMATION);
    return 0;
}
