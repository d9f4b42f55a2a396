#include "platform/ui/scripted_ui.h"

#include <vector>

#include <cxxabi.h>

#include <QDialog>
#include <cstdlib>
#include <typeinfo>
#include <QPointer>
#include <QTimer>

namespace platform {

namespace {

// The dialog's own class (not every dialog declares its meta-object).
QString ClassName(const QDialog& dialog) {
    const char* raw = typeid(dialog).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    QString name = QString::fromLatin1(status == 0 && readable ? readable : raw);
    std::free(readable);
    return name;
}

}  // namespace

std::vector<UiCall> ScriptedUi::CallsOf(UiCall::Kind kind) const {
    std::vector<UiCall> out;
    for (const UiCall& c : m_calls) {
        if (c.kind == kind) out.push_back(c);
    }
    return out;
}

std::vector<QString> ScriptedUi::MessageTexts() const {
    std::vector<QString> out;
    for (const UiCall& c : m_calls) {
        if (c.kind == UiCall::Message) out.push_back(c.text);
    }
    return out;
}

int ScriptedUi::MessageBox(QWidget*, const QString& text, const QString& caption, unsigned type) {
    UiCall call;
    call.kind = UiCall::Message;
    call.caption = caption;
    call.text = text;
    call.buttons = type & MB_BUTTONMASK;
    call.icon = type & MB_ICONMASK;
    call.defaultButton = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
    m_calls.push_back(call);
    if (!m_answers.empty()) {
        const int a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    // Unanswered, the box gives its default button, as Enter would.
    std::vector<int> order;
    switch (call.buttons) {
        case MB_YESNO: order = {IDYES, IDNO}; break;
        case MB_YESNOCANCEL: order = {IDYES, IDNO, IDCANCEL}; break;
        case MB_RETRYCANCEL: order = {IDRETRY, IDCANCEL}; break;
        case MB_OKCANCEL: order = {IDOK, IDCANCEL}; break;
        default: order = {IDOK}; break;
    }
    const size_t wanted = static_cast<size_t>(call.defaultButton);
    return order[wanted < order.size() ? wanted : 0];
}

QString ScriptedUi::NextPath() {
    if (m_paths.empty()) return {};
    QString p = m_paths.front();
    m_paths.pop_front();
    return p;
}

QString ScriptedUi::FileCall(UiCall::Kind kind, const FileDialogRequest& request) {
    UiCall call;
    call.kind = kind;
    call.text = request.title;
    call.file = request;
    m_calls.push_back(call);
    return NextPath();
}

QString ScriptedUi::GetOpenFileName(QWidget*, const FileDialogRequest& request) {
    return FileCall(UiCall::OpenFile, request);
}

QString ScriptedUi::GetSaveFileName(QWidget*, const FileDialogRequest& request) {
    return FileCall(UiCall::SaveFile, request);
}

QString ScriptedUi::GetExistingFolder(QWidget*, const QString& title, const QString& initialFolder) {
    UiCall call;
    call.kind = UiCall::Folder;
    call.text = title;
    call.file.initialPath = initialFolder;
    m_calls.push_back(call);
    return NextPath();
}

bool ScriptedUi::PickColor(QWidget*, const QColor&, QColor* chosen) {
    UiCall call;
    call.kind = UiCall::Color;
    m_calls.push_back(call);
    if (m_colours.empty()) return false;
    *chosen = m_colours.front();
    m_colours.pop_front();
    return true;
}

int ScriptedUi::ShellOpen(const QString& path) {
    UiCall call;
    call.kind = UiCall::Shell;
    call.text = path;
    m_calls.push_back(call);
    if (m_shell.empty()) return 42;
    const int r = m_shell.front();
    m_shell.pop_front();
    return r;
}

int ScriptedUi::ExecDialog(QDialog& dialog) {
    UiCall call;
    call.kind = UiCall::Dialog;
    call.text = ClassName(dialog);
    call.caption = dialog.windowTitle();
    m_calls.push_back(call);

    DialogScript script;
    if (!m_dialogs.empty()) {
        script = std::move(m_dialogs.front());
        m_dialogs.pop_front();
    }
    QPointer<QDialog> guard(&dialog);
    if (script) {
        QTimer::singleShot(0, &dialog, [guard, script]() {
            if (guard) script(*guard);
        });
    }
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, &dialog, [this, guard]() {
        ++m_timedOut;
        if (guard) guard->done(QDialog::Rejected);
    });
    watchdog.start(m_watchdogMs);
    return dialog.exec();
}

}  // namespace platform
