#include "controls/ui/folder_dialog.h"

#include "platform/ui/ui_service.h"

namespace {
constexpr int kMaxPath = 260;
}

CFolderDialog::CFolderDialog(const QString& title, const QString& initialFolder, QWidget* parent, unsigned flags)
    : m_sTitle(title), m_sInitialFolder(initialFolder.left(kMaxPath)), m_pParent(parent), m_nFlags(flags) {}

int CFolderDialog::DoModal() {
    const QString chosen = platform::Ui().GetExistingFolder(m_pParent, m_sTitle, m_sInitialFolder);
    if (chosen.isEmpty()) return platform::IDCANCEL;
    m_sFolderPath = chosen;
    return platform::IDOK;
}
