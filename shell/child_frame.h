#pragma once

// The start screen's child frame: the start toolbar and the start menu, both
// by the model word.

#include "controls/ui/mdi_child_frame.h"

class CChildFrame : public CMDIChildFrame {
public:
    explicit CChildFrame(CMDIFrameHost* mainFrame);

    bool OnCreate() override;
    bool SetupStartToolbar();
    bool SetMenuTexts();
    bool ApplyViewLanguageTexts();

    // The start toolbar's (command, icon) buttons for a model word.
    static QList<QPair<int, int>> StartToolbarButtons(const QString& project);

private:
    void BuildMenu();
};
