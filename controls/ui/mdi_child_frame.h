#pragma once

// What the two kinds of child frame (start screen, case window) share: they
// are maximised MDI children without system menu or minimise and maximise
// boxes, own their document and view, and give the main frame their menu and
// toolbar while they are shown.

#include <QList>
#include <QMdiSubWindow>
#include <memory>

#include "controls/ui/lang_inter_form_view.h"
#include "controls/ui/mdi_frame_host.h"

class QMenu;
class QToolBar;

class CMDIChildFrame : public QMdiSubWindow {
public:
    CMDIChildFrame(CMDIFrameHost* mainFrame, std::unique_ptr<CDocument> document,
                   CLangInterFormView* view);
    ~CMDIChildFrame() override;

    CDocument* GetDocument() const { return m_document.get(); }
    CLangInterFormView* GetActiveView() const { return m_pView; }
    CMDIFrameHost* GetMainFrame() const { return m_pMainFrame; }

    // The frame's menu, shown in the main frame's menu bar.
    const QList<QMenu*>& Menus() const { return m_menus; }

    // Runs after the frame is in the main frame: toolbar and menu texts.
    // False when the frame could not be set up.
    virtual bool OnCreate() = 0;
    // A command of the frame's menu or toolbar; false when not the frame's own.
    virtual bool OnCommand(int id) { (void)id; return false; }
    // The frame's panes reread the open case and redraw; frames without
    // case panes have nothing to do.
    virtual void RefreshPanes() {}
    // Before the program closes the frame: false keeps it (and the program)
    // open. Frames without unsaved work let it close.
    virtual bool QueryClose() { return true; }
    // Caption = the document's title.
    void UpdateFrameTitle();

protected:
    // Adds a menu item that runs command id through the main frame.
    QAction* AddCommand(QMenu* menu, int id, const QString& text);
    QMenu* AddMenu(const QString& text);
    QAction* FindCommand(int id) const;
    // Removes an item with that command from the frame's menu.
    bool DeleteCommand(int id);

    QList<QMenu*> m_menus;

private:
    CMDIFrameHost* m_pMainFrame;
    std::unique_ptr<CDocument> m_document;
    CLangInterFormView* m_pView;
};
