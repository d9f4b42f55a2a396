#pragma once

// The report window of a main frame: created hidden with it and shown, in
// place of the main frame, only while it previews its report. It chooses its
// report view by the model word once, when it is created, and carries the
// report commands of the preview's toolbar: the report title (1217) and the
// spreadsheet export (1218).

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

#include "print/print_view.h"
#include "results/report_info_tx41.h"

class CPrintPreviewView;
class QPrinter;
class QToolBar;

class CPrintFrame : public QMainWindow {
public:
    enum { IDR_PRINTFRAME = 128 };

    // The view of the current model word.
    CPrintFrame();
    // A given view under a given class name (the view may be null).
    CPrintFrame(const QString& viewClass, std::unique_ptr<CPrintView> view);
    ~CPrintFrame() override;

    // The report view's class for a model word (compared without regard to case).
    static QString ViewClassFor(const QString& project);
    // How views are made from their class names (tests put their own views
    // in); empty: the print views of the program.
    using ViewMaker = std::function<std::unique_ptr<CPrintView>(const QString& viewClass)>;
    static void SetViewMaker(ViewMaker maker);
    // A new view of the current model word in place of the old one, so the
    // report shows the case open now (not while previewing).
    void RenewView();
    const QString& GetViewClass() const { return m_strViewClass; }
    CPrintView* GetView() const { return m_pView.get(); }

    // The window the preview hides and shows again when it ends (the
    // application's main frame); none: nothing is hidden.
    void SetMainFrame(QWidget* frame) { m_pMainFrame = frame; }
    QWidget* GetMainFrame() const { return m_pMainFrame; }

    // The main frame's print preview command: a fresh view of the open case,
    // the default printer set up, this window shown maximised, the preview. False when the preview
    // could not start (the user has been told, the main frame is back).
    bool ShowPrintPreview();
    // Shows this window in place of the main frame and starts the preview of
    // the view; 0 when it could not start.
    int OnFilePrintPreview();
    // The end of the preview: this window hidden, the main frame shown.
    void OnEndPrintPreview();
    // The preview running in this window; null when none.
    CPrintPreviewView* GetPreview() const { return m_pPreview; }
    bool IsPreviewing() const { return m_pPreview != nullptr; }

    // The frame's commands (preview, 1217, 1218); false when not its own.
    bool OnCommand(int id);
    bool IsCommandEnabled(int id) const;
    // 1217: the report title dialog, then the report drawn again with it.
    void OnReportTitle();
    // 1218: the save dialog, then the export of the view's report record.
    void OnExportReport();

    // The export's proposed file: the patient's name cut before the first
    // character a file name cannot hold, in the case folder.
    static QString DefaultExportPath(const QString& caseFolder, const QString& patientName);
    const QString& GetExportPath() const { return m_strExportPath; }
    // Least client size 1200 x 610, or the desktop's size when it is smaller.
    static QSize MinimumClientSize(const QSize& desktop);

    // What the frame needs of a view that holds a TX41 report record: the
    // record (null while it has none) and the reload of its report header.
    struct ReportRecordAccess {
        std::function<const tPRINT_REPORT_INFO_TX41*(CPrintView*)> record;
        std::function<void(CPrintView*)> reloadTitle;
    };
    // Installs the access for a view class; empty functions remove it.
    static void SetReportRecordAccess(const QString& viewClass, ReportRecordAccess access);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    const ReportRecordAccess* Access() const;
    const tPRINT_REPORT_INFO_TX41* ReportRecord() const;
    // The view's pages drawn again, so its record and trend pictures are current.
    void RedrawView();
    void ApplySizeLimits();

    QString m_strViewClass;
    std::unique_ptr<CPrintView> m_pView;
    QString m_strExportPath;
    QPointer<QWidget> m_pMainFrame;
    CPrintPreviewView* m_pPreview = nullptr;
    QToolBar* m_pPreviewBar = nullptr;
};
