#pragma once

// The folder chooser. It asks through the program's dialog service, so
// tests answer it from a script.

#include <QString>

class QWidget;

class CFolderDialog {
public:
    CFolderDialog(const QString& title = QString(), const QString& initialFolder = QString(),
                  QWidget* parent = nullptr, unsigned flags = 1);

    // IDOK with a chosen folder, else IDCANCEL.
    int DoModal();
    QString GetFolderPath() const { return m_sFolderPath; }
    QString GetInitialFolder() const { return m_sInitialFolder; }
    unsigned Flags() const { return m_nFlags; }

private:
    QString m_sTitle;
    QString m_sInitialFolder;
    QString m_sFolderPath;
    QWidget* m_pParent;
    unsigned m_nFlags;
};
