#include "controls/ui/mdi_child_frame.h"

#include <QAction>
#include <QMenu>

CMDIChildFrame::CMDIChildFrame(CMDIFrameHost* mainFrame, std::unique_ptr<CDocument> document,
                               CLangInterFormView* view)
    : QMdiSubWindow(nullptr), m_pMainFrame(mainFrame), m_document(std::move(document)), m_pView(view) {
    // Caption and sizing frame only: no system menu, no minimise or maximise box.
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setSystemMenu(nullptr);
    view->SetDocument(m_document.get());
    setWidget(view);
}

CMDIChildFrame::~CMDIChildFrame() { qDeleteAll(m_menus); }

void CMDIChildFrame::UpdateFrameTitle() { setWindowTitle(m_document->GetTitle()); }

QMenu* CMDIChildFrame::AddMenu(const QString& text) {
    auto* menu = new QMenu(text);
    m_menus.append(menu);
    return menu;
}

QAction* CMDIChildFrame::AddCommand(QMenu* menu, int id, const QString& text) {
    QAction* a = m_pMainFrame->MakeCommandAction(id, text, menu);
    menu->addAction(a);
    return a;
}

QAction* CMDIChildFrame::FindCommand(int id) const {
    for (QMenu* m : m_menus) {
        for (QAction* a : m->actions()) {
            if (a->data().toInt() == id) return a;
        }
    }
    return nullptr;
}

bool CMDIChildFrame::DeleteCommand(int id) {
    for (QMenu* m : m_menus) {
        for (QAction* a : m->actions()) {
            if (a->data().toInt() == id) {
                m->removeAction(a);
                delete a;
                return true;
            }
        }
    }
    return false;
}
