#pragma once

// The application object: start-up and shut-down, the switch between the
// two document kinds (start screen, case window) and the start menu's commands.

#include <QString>
#include <functional>
#include <memory>

class RecorderDetection;
struct HidLinkOptions;

class CCaseRecord;
class CMainFrame;
class CMDIChildFrame;

class CQelPsgApp {
public:
    CQelPsgApp();
    ~CQelPsgApp();
    CQelPsgApp(const CQelPsgApp&) = delete;
    CQelPsgApp& operator=(const CQelPsgApp&) = delete;

    // Start-up. False only when the main window cannot be made; true also when
    // start-up stopped early (no main window then: the program ends).
    bool InitInstance();
    // Shut-down; undoes only what start-up did. Returns the exit code.
    int ExitInstance();

    // Shows document kind n (1 start screen, 2 case window); returns 1.
    int OpenStartDocument(int n);
    int OpenHelpFile();
    void CloseHelpWindow();
    void SetPrinterPortrait();

    // Start menu commands.
    void OnAppAbout();
    void OnGlobalSettings();
    // The program's configuration file from any window (the case window's
    // own settings command edits the case's copy).
    void OnProgramSettings();
    void OnCaseLibrary();
    // Closes the open case (its window has asked about unsaved edits) and
    // shows the start screen with the program's settings.
    void OnCloseCase();
    void OnImportCase();
    void OnInitRecorder();
    void OnHelp() { OpenHelpFile(); }
    void OnCalibrateBodyPosition();
    void OnDeviceSettings();
    // False when the command is not the application's.
    bool OnCommand(int id);

    CMainFrame* GetMainFrame() const { return m_pMainFrame; }
    const QString& GetAppName() const { return m_strAppName; }

    // The dialogs of other windows that the commands open, set once by
    // RegisterApplicationDialogs; a command whose dialog is missing says so.
    struct Dialogs {
        std::function<void()> caseLibrary;
        // The import dialog with the file, the model it is imported as and the
        // patient data read from it.
        std::function<void(const QString& path, const QString& model, const CCaseRecord& record)> importCase;
        std::function<bool(const QString& title)> globalSettings;  // true on OK
        // The program's own configuration, whatever case is open; true on OK.
        std::function<bool(const QString& title)> programSettings;
        std::function<void()> initRecorder;
        std::function<int()> wakeRecorder;  // 0 when the recorder answered
        std::function<void()> calibrateBodyPosition;
        std::function<void()> deviceSettings;
    };
    Dialogs& GetDialogs() { return m_dialogs; }

    // Sets the clock of a recorder plugged in over USB and then offers its
    // import, while the start screen is shown. Started by the start screen the
    // first time it shows; its passes run on a thread of their own and their
    // findings reach this thread through the event loop.
    void StartRecorderDetection();
    // The HID link the detection uses (tests put a simulated recorder behind it).
    static void SetRecorderLinkOptions(const HidLinkOptions& options);
    RecorderDetection* GetRecorderDetection() const { return m_pDetection.get(); }

private:
    void OfferOrphanCaseFolders();
    CMDIChildFrame* CreateDocumentFrame(int n);
    void DialogMissing();

    CMainFrame* m_pMainFrame = nullptr;
    std::unique_ptr<RecorderDetection> m_pDetection;
    QString m_strAppName;
    bool m_bSettingsCreated = false;
    bool m_bDatabaseOpen = false;
    Dialogs m_dialogs;
};

// The one application object; null outside its lifetime.
CQelPsgApp* AfxGetApp();

// Product name and version; the application name is the two joined.
QString ProductName();
QString VersionString();

// The model word, compared exactly.
bool IsProject(const char* word);
// The model word, compared without regard to case.
bool IsProjectNoCase(const char* word);
