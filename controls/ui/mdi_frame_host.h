#pragma once

// What a child frame asks of the main window that hosts it: command actions
// routed through the main window, its menu in the menu bar, its toolbar
// buttons. The child frames sit below the shell, so they see only this.

#include <QList>
#include <QPair>
#include <QString>

class CMDIChildFrame;
class QAction;
class QObject;

class CMDIFrameHost {
public:
    virtual ~CMDIFrameHost() = default;

    // An action that runs the command through the host's routing.
    virtual QAction* MakeCommandAction(int id, const QString& text, QObject* parent) = 0;
    // Shows a child frame's menu in the menu bar.
    virtual void InstallMenu(CMDIChildFrame* frame) = 0;
    // Replaces the toolbar's buttons: (command, icon id) pairs.
    virtual void SetToolbarButtons(const QList<QPair<int, int>>& buttons) = 0;
};
