#pragma once

#include <functional>

// The case window's frame: the case menu and toolbar, its caption from the
// open case, and the case's channel files released when it closes.

#include "controls/ui/mdi_child_frame.h"

class CWaveParentForm;

class CWaveChildFrame : public CMDIChildFrame {
public:
    explicit CWaveChildFrame(CMDIFrameHost* mainFrame);
    ~CWaveChildFrame() override;

    bool OnCreate() override;
    bool OnCommand(int id) override;

    // The panes reread the case and redraw.
    void RefreshPanes() override;
    // Caption and menu texts from the current language.
    void UpdateCaptionText();
    void SetMenuTexts();

    // "Case <id>: <name> (<model>)" in the language's form.
    static QString CaseCaption();
    static QList<QPair<int, int>> CaseToolbarButtons();

    CWaveParentForm* Form() const;

    // Whether event edits are not yet in res/all.evt.
    bool HasUnsavedEdits() const { return m_bUnsaved; }
    // Writes the events to res/all.evt; a failure is told. true when written.
    bool SaveEdits();
    // Before the case closes: asks about unsaved edits and saves them. false:
    // the case stays open (cancelled, or the save failed).
    bool ConfirmClose();
    bool QueryClose() override { return ConfirmClose(); }
    // Back to the events on disk: the store reloaded, the undo history cleared.
    void DiscardEdits();
    // Before a report with unsaved edits: Yes saves them, No drops them (the
    // report shows the saved events), Cancel keeps the case as it is (false).
    bool ConfirmReportEdits();

    // Case-menu commands whose windows live in the libraries above this one
    // (reports, dialogs) are installed here by the program's wiring; a command
    // without a handler says it is not available.
    using CommandHandler = std::function<void(CWaveChildFrame*)>;
    static void SetCommandHandler(int id, CommandHandler handler);

private:
    void BuildMenu();

    int m_nFilesGeneration;  // the opening of the case files this window shows
    int m_nHistoryObserver = 0;
    bool m_bUnsaved = false;
};
