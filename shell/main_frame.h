#pragma once

// The program's main window: hosts the one open document (start screen or
// case window), owns the hidden print window and the toolbar, opens a case on
// WM_USER+201 and reprocesses it on WM_USER+202 (both posted events).

#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <vector>

#include "controls/ui/mdi_frame_host.h"

class CMDIChildFrame;
class CPrintFrame;
struct OpenCaseResult;
class QAction;
class QMdiArea;
class QToolBar;

// A private message posted to the main frame.
class CFrameMessageEvent : public QEvent {
public:
    static QEvent::Type EventType();
    CFrameMessageEvent(int message, long long wParam, long long lParam)
        : QEvent(EventType()), m_nMessage(message), m_wParam(wParam), m_lParam(lParam) {}
    int m_nMessage;
    long long m_wParam;
    long long m_lParam;
};

class CMainFrame : public QMainWindow, public CMDIFrameHost {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creation: print window and toolbar. -1 on failure, else 0.
    int OnCreate();

    QMdiArea* MdiArea() const { return m_pMdiArea; }
    QToolBar* ToolBar() const { return m_pToolBar; }
    CPrintFrame* GetPrintFrame() const { return m_pPrintFrame; }
    // The shown child frame; null when none.
    CMDIChildFrame* GetActiveFrame() const;

    // Shows a child frame's menu in the menu bar.
    void InstallMenu(CMDIChildFrame* frame) override;
    void UpdateMinimumSize();
    // Replaces the toolbar's buttons: (command, icon id) pairs.
    void SetToolbarButtons(const QList<QPair<int, int>>& buttons) override;

    // An action that runs the command through the main frame's routing, with
    // its command prompt and tooltip.
    QAction* MakeCommandAction(int id, const QString& text, QObject* parent) override;
    // Routing: the active child frame, then the main frame, then the application.
    void OnCommand(int id);

    // WM_USER+201: opens the case of g_patientInfo. WM_USER+202: reprocesses it.
    long long OnOpenCase();
    long long OnOpenCaseInWave(long long mode);
    void OnReanalyse();
    int ShowPrintPreview();

    // Command prompt: false when the id has none of its own.
    bool GetMessageString(int id, QString& text) const;
    bool GetToolTipText(int id, QString& text) const;
    // The prompt and tooltip texts of every action again (after a language
    // change or when the case ID changes).
    void RefreshCommandTexts();

protected:
    bool event(QEvent* e) override;
    // Closing the window asks the shown frame first (unsaved event edits).
    void closeEvent(QCloseEvent* e) override;

private:
    // The progress dialog over the open case; false when it was cancelled.
    bool RunProgressDialog();
    void ReanalyseKeepingOwnEvents();
    // The same, with the processing's kCaseProcess* result (cancelled when the
    // dialog was cancelled).
    int ProcessOpenCase();
    void TellOpenCaseStop(const OpenCaseResult& result);
    void WarnIfProcessingFailed(int result);
    void RefreshWavePanes();
    // Undo and Redo are enabled only while the history has a step for them.
    void UpdateEditCommands();

    std::vector<QPointer<QAction>> m_editActions;
    int m_nHistoryObserver = 0;
    bool m_bLanguagePrompts = true;
    bool m_bFullScreen = true;
    QMdiArea* m_pMdiArea;
    QToolBar* m_pToolBar;
    CPrintFrame* m_pPrintFrame = nullptr;
};

// Posts a private message (WM_USER+201 / +202) to the program's main frame;
// false when there is none.
bool PostMainFrameMessage(int message, long long wParam = 0, long long lParam = 0);
