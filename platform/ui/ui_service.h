#pragma once

// Every modal interaction that is not one of the program's own dialogs goes
// through one replaceable service: message boxes, file and folder pickers,
// the colour picker and "open with the desktop". The default shows Qt
// dialogs; tests install a scripted service so that nothing waits for a hand.
// The program's own dialogs are run through ExecDialog for the same reason.

#include <QColor>
#include <QString>

class QDialog;
class QWidget;

namespace platform {

// Message box types and answers keep the values the callers were written with.
enum : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_BUTTONMASK = 0xF,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_ICONMASK = 0xF0,
    // The button Enter presses, counted from the first (default: the first).
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
    MB_DEFMASK = 0xF00,
};

enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDRETRY = 4,
    IDYES = 6,
    IDNO = 7,
};

// Result of ShellOpen when the file is missing (the other failures give 0,
// success a value above 32).
constexpr int kShellFileNotFound = 2;

struct FileDialogRequest {
    QString title;
    QString initialPath;  // folder, or folder + file name
    QString filter;       // "Text (*.a;*.b)|*.a;*.b||" or a Qt filter
    QString defaultExtension;
    bool overwritePrompt = false;
};

class UiService {
public:
    virtual ~UiService();

    // Returns IDOK, IDCANCEL, IDYES, IDNO or IDRETRY. An empty caption means
    // the application name.
    virtual int MessageBox(QWidget* parent, const QString& text, const QString& caption,
                           unsigned type) = 0;
    // Empty text when the user cancelled.
    virtual QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString GetExistingFolder(QWidget* parent, const QString& title,
                                      const QString& initialFolder) = 0;
    // False when the user cancelled; *chosen is then unchanged.
    virtual bool PickColor(QWidget* parent, const QColor& initial, QColor* chosen) = 0;
    // Opens a file with the desktop's handler; above 32 on success,
    // kShellFileNotFound when the file is missing, 0 otherwise.
    virtual int ShellOpen(const QString& path) = 0;
    // Runs one of the program's own dialogs modally; returns its result code.
    virtual int ExecDialog(QDialog& dialog) = 0;
};

// The Qt dialogs.
class QtUiService : public UiService {
public:
    int MessageBox(QWidget* parent, const QString& text, const QString& caption,
                   unsigned type) override;
    QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString GetExistingFolder(QWidget* parent, const QString& title,
                              const QString& initialFolder) override;
    bool PickColor(QWidget* parent, const QColor& initial, QColor* chosen) override;
    int ShellOpen(const QString& path) override;
    int ExecDialog(QDialog& dialog) override;
};

// The service in use: the installed one, else the Qt dialogs.
UiService& Ui();

// Installs a service (not owned); null goes back to the Qt dialogs.
void SetUiService(UiService* service);

// Installs a service for the lifetime of this object.
class ScopedUiService {
public:
    explicit ScopedUiService(UiService* service);
    ~ScopedUiService();
    ScopedUiService(const ScopedUiService&) = delete;
    ScopedUiService& operator=(const ScopedUiService&) = delete;

private:
    UiService* m_previous;
};

// "Name (*.a;*.b)|*.a;*.b|Other|*.c||" becomes "Name (*.a *.b);;Other (*.c)".
// A filter without '|' is returned unchanged.
QString QtFilterFromPairs(const QString& filter);

// The caption a message box gets when the caller gives none.
QString DefaultCaption();
void SetDefaultCaption(const QString& caption);

}  // namespace platform
