#pragma once

// A UiService for tests: records every interaction and answers from queues,
// so no test ever waits on a modal window.

#include <QColor>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/ui/ui_service.h"

namespace platform {

struct UiCall {
    enum Kind { Message, OpenFile, SaveFile, Folder, Color, Shell, Dialog };
    Kind kind = Message;
    QString caption;  // message caption (as given; empty means the default), dialog title
    QString text;     // message text, file request title, shell path, dialog class name (C++)
    unsigned buttons = 0;
    unsigned icon = 0;
    int defaultButton = 0;  // the button Enter presses, counted from 0
    FileDialogRequest file;
};

class ScriptedUi : public UiService {
public:
    using DialogScript = std::function<void(QDialog&)>;

    // Answers, taken in order per kind. With none queued a message box takes
    // its first button, a picker is cancelled and a shell open succeeds.
    void QueueAnswer(int answer) { m_answers.push_back(answer); }
    void QueuePath(const QString& path) { m_paths.push_back(path); }
    void QueueColor(const QColor& colour) { m_colours.push_back(colour); }
    void QueueShellResult(int result) { m_shell.push_back(result); }
    // Runs once the dialog is shown and modal; it may click, type, or close it.
    // A dialog without a script runs until it closes itself.
    void QueueDialog(DialogScript script) { m_dialogs.push_back(std::move(script)); }

    // A dialog still open after this long is rejected and counted.
    void SetWatchdogMs(int ms) { m_watchdogMs = ms; }
    int TimedOutDialogs() const { return m_timedOut; }

    const std::vector<UiCall>& Calls() const { return m_calls; }
    std::vector<UiCall> CallsOf(UiCall::Kind kind) const;
    // The texts of the message boxes shown so far.
    std::vector<QString> MessageTexts() const;
    void ClearCalls() { m_calls.clear(); }

    int MessageBox(QWidget* parent, const QString& text, const QString& caption,
                   unsigned type) override;
    QString GetOpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString GetSaveFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString GetExistingFolder(QWidget* parent, const QString& title,
                              const QString& initialFolder) override;
    bool PickColor(QWidget* parent, const QColor& initial, QColor* chosen) override;
    int ShellOpen(const QString& path) override;
    int ExecDialog(QDialog& dialog) override;

private:
    QString NextPath();
    QString FileCall(UiCall::Kind kind, const FileDialogRequest& request);

    std::deque<int> m_answers;
    std::deque<QString> m_paths;
    std::deque<QColor> m_colours;
    std::deque<int> m_shell;
    std::deque<DialogScript> m_dialogs;
    std::vector<UiCall> m_calls;
    int m_watchdogMs = 20000;
    int m_timedOut = 0;
};

}  // namespace platform
