#include "shell/qel_psg_app.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QVBoxLayout>

#include "analysis/event_codes.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "app/error_log.h"
#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "shell/application_dialogs.h"
#include "shell/icons.h"
#include "shell/login_dlg.h"
#include "shell/logo_form_view.h"
#include "shell/main_frame.h"
#include "shell/qt_translations.h"
#include "shell/shell_services.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "cases/edf_file.h"
#include "cases/edf_to_raw_converter.h"
#include "cases/import_data.h"
#include "cases/db_connection.h"
#include "cases/orphan_case_folders.h"
#include "cases/recorder_hid_link.h"
#include "controls/ui/doc_template_registry.h"
#include "controls/ui/mdi_child_frame.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

CQelPsgApp* g_pApp = nullptr;

const QString kMessage = QStringLiteral("Message");

class CAboutDlg : public QDialog {
public:
    enum { IDD = 100, IDC_ICON = 1092, IDC_VERSION = 1090, IDC_COPYRIGHT = 1091 };
    CAboutDlg() {
        setWindowTitle(UiText(QStringLiteral("Confirmation"), QStringLiteral("IDS_ABOUT_TX41")) +
                       QLatin1Char(' ') + ProductName());
        auto* layout = new QVBoxLayout(this);
        auto* icon = new QLabel(this);
        icon->setPixmap(LoadAppIcon(IDI_MAIN).pixmap(48, 48));
        platform::setControlId(icon, IDC_ICON);
        auto* version = new QLabel(ProductName() + QLatin1Char(' ') + VersionString() +
                                       QStringLiteral("\n发布版本：V3\n完整版本：V3.0.0.0"),
                                   this);
        platform::setControlId(version, IDC_VERSION);
        auto* copyright = new QLabel(UiText(QStringLiteral("Confirmation"), QStringLiteral("IDS_COPYRIGHT")), this);
        platform::setControlId(copyright, IDC_COPYRIGHT);
        auto* box = new QDialogButtonBox(this);
        QPushButton* ok = box->addButton(UiText(QStringLiteral("Case Manage"), QStringLiteral("IDOK")),
                                         QDialogButtonBox::AcceptRole);
        platform::setControlId(ok, platform::IDOK);
        connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
        layout->addWidget(icon);
        layout->addWidget(version);
        layout->addWidget(copyright);
        layout->addWidget(box);
    }
};

}  // namespace

QString ProductName() { return QStringLiteral("Vantorix"); }
QString VersionString() { return QStringLiteral("V3(3.0.0.0)"); }

bool IsProject(const char* word) { return g_strProject == QLatin1String(word); }
bool IsProjectNoCase(const char* word) {
    return g_strProject.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

CQelPsgApp* AfxGetApp() { return g_pApp; }

CQelPsgApp::CQelPsgApp() { g_pApp = this; }

CQelPsgApp::~CQelPsgApp() {
    delete m_pMainFrame;
    if (g_pApp == this) g_pApp = nullptr;
}

// Case folders a killed import or delete left without a row: empty ones go,
// the user decides about those that hold a recording.
void CQelPsgApp::OfferOrphanCaseFolders() {
    const OrphanCaseFolders found = SweepOrphanCaseFolders(g_dbConnection, GetCaseRoot());
    for (const QString& folder : found.removed) WriteErrorLog(QStringLiteral("Removed the case folder %1: no case row, no recording.").arg(folder));
    if (found.withRecording.isEmpty()) return;
    const QString text = UiText(kMessage, QStringLiteral("IDS_MESSAGE_ORPHANCASES")) + QStringLiteral("\n\n") +
                         found.withRecording.join(QLatin1Char('\n'));
    if (UiMessage(text, platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES) return;
    const QStringList kept = RemoveOrphanCaseFolders(g_dbConnection, GetCaseRoot(), found.withRecording);
    if (!kept.isEmpty())
        UiMessage(UiText(kMessage, QStringLiteral("IDS_MESSAGE_ORPHANKEPT")) + QStringLiteral("\n\n") + kept.join(QLatin1Char('\n')),
                  platform::MB_ICONWARNING);
}

bool CQelPsgApp::InitInstance() {
    m_strAppName = ProductName() + VersionString();
    platform::SetDefaultCaption(m_strAppName);
    QApplication::setApplicationDisplayName(QString());

    // The language the windows speak, from the configuration file.
    LoadLanguageChoice(GetAppDir() + QStringLiteral("/config/sysconfig.xml"));
    ApplyQtTranslations(g_strAppliedLanguage);
    const QString iniPath = GetAppDir() + QStringLiteral("/SysSetting.ini");
    int freeLogin = 0;
    {
        IniProfileFile::CreateIfMissing(iniPath);
        IniProfileFile ini(iniPath);
        freeLogin = ini.GetInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 0);
    }
    if (freeLogin != 1) {
        LoginDlg login(iniPath);
        if (platform::Ui().ExecDialog(login) != QDialog::Accepted) return true;
    }

    g_strConfigPath = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    QString error;
    if (!CreateAndLoadSettings(&error)) {
        const QString text = QStringLiteral("System error.config file are missing.");
        UiMessage(text);
        WriteErrorLog(text);
        return true;
    }
    m_bSettingsCreated = true;
    LinkEventStore();
    // Codes overridden in mark.lua; a script that fails keeps the defaults (logged).
    LoadEventMarkCodes();
    // Messages of the case processing come from its worker thread.
    SetProcessMessageHandler([](const QString& text) {
        QMetaObject::invokeMethod(qApp, [text]() { UiMessage(text, platform::MB_ICONWARNING); }, Qt::QueuedConnection);
    });

    if (!OpenCaseDatabase(&error)) {
        UiMessage(UiText(kMessage, QStringLiteral("IDS_MESSAGE34")) + error, platform::MB_ICONERROR);
        return true;
    }
    m_bDatabaseOpen = true;
    OfferOrphanCaseFolders();

    RegisterImportClasses();
    RegisterApplicationDialogs(*this);

    m_pMainFrame = new CMainFrame;
    if (m_pMainFrame->OnCreate() != 0) {
        delete m_pMainFrame;
        m_pMainFrame = nullptr;
        return false;
    }
    m_pMainFrame->setWindowTitle(m_strAppName);
    OpenStartDocument(1);
    m_pMainFrame->showMaximized();
    return true;
}

int CQelPsgApp::ExitInstance() {
    // A running pass ends before the windows it reports to go.
    m_pDetection.reset();
    if (m_pMainFrame) {
        m_pMainFrame->MdiArea()->closeAllSubWindows();
        delete m_pMainFrame;
        m_pMainFrame = nullptr;
    }
    m_strAppName.clear();
    SetProcessMessageHandler(nullptr);
    if (m_bSettingsCreated) DeleteSettings();
    m_bSettingsCreated = false;
    if (m_bDatabaseOpen) CloseCaseDatabase();
    m_bDatabaseOpen = false;
    CloseHelpWindow();
    ApplyQtTranslations(QString());
    return 0;
}

CMDIChildFrame* CQelPsgApp::CreateDocumentFrame(int n) {
    return CDocTemplateRegistry::Create(n, m_pMainFrame);
}

int CQelPsgApp::OpenStartDocument(int n) {
    if (n == 1) g_strProject.clear();
    g_nLastTemplate = n;
    if (!m_pMainFrame) return 1;
    QMdiArea* area = m_pMainFrame->MdiArea();
    // Close every document without asking. The frames go later: the call may
    // come from inside one of them.
    for (QMdiSubWindow* w : area->subWindowList()) {
        area->removeSubWindow(w);
        w->hide();
        w->deleteLater();
    }
    CMDIChildFrame* frame = CreateDocumentFrame(n);
    if (!frame) return 1;
    frame->GetDocument()->OnNewDocument();
    area->addSubWindow(frame);
    if (!frame->OnCreate()) {
        area->removeSubWindow(frame);
        frame->deleteLater();
        return 1;
    }
    frame->UpdateFrameTitle();
    frame->showMaximized();
    m_pMainFrame->InstallMenu(frame);
    frame->GetActiveView()->OnInitialUpdate();
    frame->UpdateFrameTitle();
    return 1;
}

namespace {

HidLinkOptions& RecorderLinkOptions() {
    static HidLinkOptions options;
    return options;
}

}  // namespace

void CQelPsgApp::SetRecorderLinkOptions(const HidLinkOptions& options) { RecorderLinkOptions() = options; }

void CQelPsgApp::StartRecorderDetection() {
    if (m_pDetection || !m_pMainFrame) return;
    m_pDetection = std::make_unique<RecorderDetection>(RecorderLinkOptions());
    m_pDetection->SetClockSetHandler(m_pMainFrame, [this]() {
        // Only the start screen offers the import of a recorder that arrived.
        if (g_nLastTemplate == 1) OnImportCase();
    });
    m_pDetection->Detect();
    m_pDetection->StartMonitoring();
}

void CQelPsgApp::DialogMissing() {
    UiMessage(UiText(kMessage, QStringLiteral("IDS_NOT_AVAILABLE")), platform::MB_ICONINFORMATION);
}

void CQelPsgApp::OnAppAbout() {
    CAboutDlg dlg;
    platform::Ui().ExecDialog(dlg);
}

void CQelPsgApp::OnGlobalSettings() {
    const QString title = g_patientInfo.m_nOrderID == 0
                              ? UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_GLOBAL_SETTING_DLG"))
                              : UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_CURRENT_SET"));
    if (!m_dialogs.globalSettings) return DialogMissing();
    if (m_dialogs.globalSettings(title)) ReloadSettings(g_strConfigPath);
}

void CQelPsgApp::OnProgramSettings() {
    const QString global = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    if (g_strConfigPath.isEmpty() || QFileInfo(g_strConfigPath) == QFileInfo(global)) return OnGlobalSettings();
    if (!m_dialogs.programSettings) return DialogMissing();
    // The open case keeps its own copy: its settings set is not reloaded.
    m_dialogs.programSettings(UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_GLOBAL_SETTING_DLG")));
}

void CQelPsgApp::OnCloseCase() {
    OpenStartDocument(1);
    ResetPatientInfo();
    g_strCaseFolder.clear();
    // The start screen works with the program's settings, not the case's copy.
    g_strConfigPath = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    ReloadSettings(g_strConfigPath);
    if (m_pMainFrame) m_pMainFrame->RefreshCommandTexts();
}

void CQelPsgApp::OnCaseLibrary() {
    g_strCaseFolder = CaseFolderOf(g_patientInfo.m_nOrderID);
    if (!m_dialogs.caseLibrary) return DialogMissing();
    m_dialogs.caseLibrary();
}

void CQelPsgApp::OnImportCase() {
    // Nobody is asked for a file that could not be imported anyway.
    if (!m_dialogs.importCase) return DialogMissing();
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("Data Files (*.hd;*.bin;*.dt)|*.hd;*.bin;*.dt||");
    const QString path = platform::Ui().GetOpenFileName(m_pMainFrame, request);
    if (path.isNull()) return;  // cancelled
    if (path.isEmpty()) {
        UiMessage(UiText(kMessage, QStringLiteral("IDS_MESSAGE57")));
        return;
    }
    // The model the card is imported as. It becomes the model word only once
    // the card is accepted, and never while a case is open: that case keeps
    // its own word, whatever becomes of the import.
    // A DT or HD card goes through the generic importer, as from the start
    // screen, whatever model the open case has.
    QString model = ImportModelOfCard(path);
    const int type = GetRecordingFileType(path);
    if (type == 1) {
        // The model the card's content identifies; TX41 when it identifies none.
        const QString proposed = ProposedBinModel(path);
        model = proposed.isEmpty() ? QStringLiteral("TX41") : proposed;
    } else if (type == 2) {
        // As the command line: any sound recording is imported; which model's
        // channels it has is decided when the case opens.
        CEdfFile edf;
        const QString fault = edf.Open(path) ? edf.CheckLayout() : QStringLiteral("the header cannot be read");
        if (!fault.isEmpty()) {
            UiMessage(UiText(kMessage, QStringLiteral("IDS_DATA_READERROR")) + QStringLiteral("\r\n") + path +
                          QStringLiteral("\r\n") + fault,
                      platform::MB_ICONINFORMATION);
            return;
        }
    }
    CCaseRecord record;
    const int info = GetRecordingPatientInfo(model, path, &record);
    if (info == 1) {
        UiMessage(UiText(kMessage, QStringLiteral("IDS_DATA_READERROR")), platform::MB_ICONINFORMATION);
        return;
    }
    if (info == 2) return;
    if (!m_dialogs.importCase) return DialogMissing();
    if (g_nLastTemplate != 2) g_strProject = model;
    m_dialogs.importCase(path, model, record);
}

void CQelPsgApp::OnInitRecorder() {
    if (!m_dialogs.wakeRecorder || !m_dialogs.initRecorder) return DialogMissing();
    if (m_dialogs.wakeRecorder() != 0) {
        UiMessage(UiText(kMessage, QStringLiteral("IDS_MESSAGE56")));
        return;
    }
    m_dialogs.initRecorder();
}

void CQelPsgApp::OnCalibrateBodyPosition() {
    if (!m_dialogs.calibrateBodyPosition) return DialogMissing();
    m_dialogs.calibrateBodyPosition();
}

void CQelPsgApp::OnDeviceSettings() {
    if (!m_dialogs.deviceSettings) return DialogMissing();
    m_dialogs.deviceSettings();
}

bool CQelPsgApp::OnCommand(int id) {
    switch (id) {
        case ID_APP_ABOUT: OnAppAbout(); return true;
        case ID_GLOBAL_SET: OnGlobalSettings(); return true;
        case ID_GLOBAL_SET_PROGRAM: OnProgramSettings(); return true;
        case ID_CLOSE_CASE: OnCloseCase(); return true;
        case ID_SYS_CASEMANAGE: OnCaseLibrary(); return true;
        case ID_FILE_IMPORT_DATA: OnImportCase(); return true;
        case ID_INIT_SD: OnInitRecorder(); return true;
        case ID_FILTER_SET: return true;
        case ID_APP_HELP: OnHelp(); return true;
        case ID_CALIBRATE_POSITION: OnCalibrateBodyPosition(); return true;
        case ID_DEVICE_SETTINGS: OnDeviceSettings(); return true;
        case ID_APP_EXIT:
            if (m_pMainFrame) m_pMainFrame->close();
            return true;
        default: return false;
    }
}

int CQelPsgApp::OpenHelpFile() {
    const HelpChoice choice = ChooseHelpFile(CurrentLanguageName(), g_strProject, false);
    if (!choice.message.isEmpty()) {
        UiMessage(choice.message);
        return 1;
    }
    const QString path = GetAppDir() + QStringLiteral("/Help/") + choice.file;
    if (platform::Ui().ShellOpen(path) == platform::kShellFileNotFound) {
        UiMessage(UiText(kMessage, QStringLiteral("IDS_MESSAGE12")));
    }
    return 1;
}

void CQelPsgApp::CloseHelpWindow() {
    // Help opens in the desktop's own viewer, which is not ours to close.
}

void CQelPsgApp::SetPrinterPortrait() { SetDefaultPrinterPortrait(); }
