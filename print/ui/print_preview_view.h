#pragma once

// The print preview window: the pages of a print view on a Qt preview
// widget, with the toolbar's own commands (pages, zoom, print, close). The
// report commands 1217 and 1218 go on to the frame the preview runs in.

#include <QWidget>
#include <functional>

class CPrintView;
class CPreviewDialogBar;
class QPrintPreviewWidget;
class QPrinter;

class CPrintPreviewView : public QWidget {
public:
    enum { AFX_IDW_PANE_FIRST = 59648 };
    enum ZoomState { ZOOM_OUT = 0, ZOOM_MIDDLE = 1, ZOOM_IN = 2 };

    // What the preview asks of its frame.
    struct Frame {
        std::function<bool(int)> command;    // commands the preview does not handle
        std::function<bool(int)> enabled;    // their enabled state
        std::function<void()> endPreview;    // hides the frame, shows the main frame
    };

    CPrintPreviewView(QPrinter* printer, CPreviewDialogBar* bar, Frame frame, QWidget* parent = nullptr);
    ~CPrintPreviewView() override;

    // Attaches the view and draws its pages; false when the view refuses to
    // print (or there is none).
    bool SetPrintView(CPrintView* view);
    CPrintView* GetPrintView() const { return m_pPrintView; }

    // Runs a toolbar command; false when it is neither the preview's nor the frame's.
    bool OnCommand(int id);
    // The update pass of the toolbar: captions from the language file, the
    // page button's caption and state, the frame's buttons' states.
    void UpdateButtons();

    void OnNextPage();
    void OnPrevPage();
    void OnNumPageChange();
    void OnZoomIn();
    void OnZoomOut();
    // Prints through the print dialog, then closes the preview.
    void OnPreviewPrint();
    // Ends the preview: toolbar gone, main frame back, trend pictures deleted.
    void OnPreviewClose();
    // Draws the pages again (after the report changed).
    void Refresh();

    int GetCurrentPage() const { return m_nCurrentPage; }
    int GetPageCount() const;
    int GetShownPages() const { return m_nPages; }
    ZoomState GetZoomState() const { return m_nZoomState; }
    bool IsClosed() const { return m_bClosed; }
    QPrintPreviewWidget* PreviewWidget() const { return m_pPreview; }

    // The trend pictures of the temporary folder that closing deletes.
    static void DeleteTrendPictures();

private:
    void SetCurrentPage(int page);
    void ApplyDisplay();

    QPrinter* m_pPrinter;
    CPreviewDialogBar* m_pToolBar;
    Frame m_frame;
    QPrintPreviewWidget* m_pPreview;
    CPrintView* m_pPrintView = nullptr;
    int m_nCurrentPage = 1;
    int m_nPages = 1;
    int m_nZoomOutPages = 1;
    int m_nMaxPages = 2;  // pages the preview can show side by side
    ZoomState m_nZoomState = ZOOM_OUT;
    bool m_bClosed = false;
};
