#include "platform/ui/ui_service.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace platform {

namespace {

UiService* g_installed = nullptr;

QString& CaptionStore() {
    static QString caption;
    return caption;
}

QMessageBox::Icon IconOf(unsigned type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONERROR: return QMessageBox::Critical;
        case MB_ICONQUESTION: return QMessageBox::Question;
        case MB_ICONWARNING: return QMessageBox::Warning;
        case MB_ICONINFORMATION: return QMessageBox::Information;
        default: return QMessageBox::NoIcon;
    }
}

}  // namespace

UiService::~UiService() = default;

UiService& Ui() {
    static QtUiService qt;
    return g_installed ? *g_installed : qt;
}

void SetUiService(UiService* service) { g_installed = service; }

ScopedUiService::ScopedUiService(UiService* service) : m_previous(g_installed) {
    g_installed = service;
}

ScopedUiService::~ScopedUiService() { g_installed = m_previous; }

QString DefaultCaption() { return CaptionStore(); }

void SetDefaultCaption(const QString& caption) { CaptionStore() = caption; }

QString QtFilterFromPairs(const QString& filter) {
    if (!filter.contains(QLatin1Char('|'))) return filter;
    const QStringList parts = filter.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i];
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        // Drop the pattern list the name already shows, Qt appends its own.
        name.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        out << QStringLiteral("%1 (%2)").arg(name, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

int QtUiService::MessageBox(QWidget* parent, const QString& text, const QString& caption,
                            unsigned type) {
    QMessageBox box(IconOf(type), caption.isEmpty() ? DefaultCaption() : caption, text,
                    QMessageBox::NoButton, parent);
    switch (type & MB_BUTTONMASK) {
        case MB_OKCANCEL: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MB_YESNOCANCEL:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        case MB_YESNO: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MB_RETRYCANCEL: box.setStandardButtons(QMessageBox::Retry | QMessageBox::Cancel); break;
        default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    // The box's buttons in the order the type names them.
    const QMessageBox::StandardButton order[] = {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::No,
                                                 QMessageBox::Retry, QMessageBox::Cancel};
    const int wanted = (type & MB_DEFMASK) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFMASK) == MB_DEFBUTTON2 ? 1 : 0;
    int n = 0;
    for (QMessageBox::StandardButton b : order) {
        if (!box.button(b)) continue;
        if (n++ == wanted) box.setDefaultButton(b);
    }
    // The window's title bar shows the whole caption (the program's name and
    // version), not a cut one: the box is made wide enough for it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int wanted = box.fontMetrics().horizontalAdvance(box.windowTitle()) + 160;
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    switch (box.exec()) {
        case QMessageBox::Ok: return IDOK;
        case QMessageBox::Yes: return IDYES;
        case QMessageBox::No: return IDNO;
        case QMessageBox::Retry: return IDRETRY;
        default: return IDCANCEL;
    }
}

QString QtUiService::GetOpenFileName(QWidget* parent, const FileDialogRequest& request) {
    return QFileDialog::getOpenFileName(parent, request.title, request.initialPath,
                                        QtFilterFromPairs(request.filter));
}

QString QtUiService::GetSaveFileName(QWidget* parent, const FileDialogRequest& request) {
    QFileDialog dialog(parent, request.title, request.initialPath,
                       QtFilterFromPairs(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.overwritePrompt) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.initialPath.isEmpty()) dialog.selectFile(request.initialPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

QString QtUiService::GetExistingFolder(QWidget* parent, const QString& title,
                                       const QString& initialFolder) {
    return QFileDialog::getExistingDirectory(parent, title, initialFolder);
}

bool QtUiService::PickColor(QWidget* parent, const QColor& initial, QColor* chosen) {
    const QColor c = QColorDialog::getColor(initial, parent);
    if (!c.isValid()) return false;
    *chosen = c;
    return true;
}

int QtUiService::ShellOpen(const QString& path) {
    if (!QFileInfo::exists(path)) return kShellFileNotFound;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? 42 : 0;
}

int QtUiService::ExecDialog(QDialog& dialog) { return dialog.exec(); }

}  // namespace platform
