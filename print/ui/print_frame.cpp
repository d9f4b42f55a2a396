#include "print/ui/print_frame.h"

#include <QBuffer>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <map>

#include "app/app_globals.h"
#include "app/command_ids.h"
#include "cases/case_record.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/default_printer.h"
#include "platform/ui/ui_service.h"
#include "print/print_job.h"
#include "print/print_view_factory.h"
#include "print/tx41_print_view.h"
#include "print/ui/preview_dialog_bar.h"
#include "print/ui/print_preview_view.h"
#include "results/report_export.h"
#include "results/ui/export_progress_dlg.h"
#include "results/ui/report_title_dlg.h"

namespace {

std::map<QString, CPrintFrame::ReportRecordAccess>& Accesses() {
    static std::map<QString, CPrintFrame::ReportRecordAccess> accesses;
    return accesses;
}

CPrintFrame::ViewMaker& Maker() {
    static CPrintFrame::ViewMaker maker;
    return maker;
}

std::unique_ptr<CPrintView> MakeView(const QString& viewClass) {
    return Maker() ? Maker()(viewClass) : CreatePrintView(viewClass);
}

}  // namespace

CPrintFrame::CPrintFrame() : CPrintFrame(ViewClassFor(g_strProject), nullptr) { m_pView = MakeView(m_strViewClass); }

CPrintFrame::CPrintFrame(const QString& viewClass, std::unique_ptr<CPrintView> view)
    : m_strViewClass(viewClass), m_pView(std::move(view)) {
    ApplySizeLimits();
}

CPrintFrame::~CPrintFrame() {
    // The preview window draws the view: it goes first.
    delete m_pPreview;
    m_pPreview = nullptr;
}

QString CPrintFrame::ViewClassFor(const QString& project) { return PrintViewClassFor(project); }

void CPrintFrame::SetViewMaker(ViewMaker maker) { Maker() = std::move(maker); }

void CPrintFrame::RenewView() {
    if (m_pPreview) return;  // the preview draws the view it has
    m_strViewClass = ViewClassFor(g_strProject);
    m_pView = MakeView(m_strViewClass);
}

QSize CPrintFrame::MinimumClientSize(const QSize& desktop) {
    return {qMin(desktop.width(), 1200), qMin(desktop.height(), 610)};
}

void CPrintFrame::ApplySizeLimits() {
    // Qt's least size is the client's; the window manager adds the frame.
    const QScreen* screen = QGuiApplication::primaryScreen();
    setMinimumSize(MinimumClientSize(screen ? screen->availableGeometry().size() : QSize(1200, 610)));
}

void CPrintFrame::SetReportRecordAccess(const QString& viewClass, ReportRecordAccess access) {
    if (access.record || access.reloadTitle)
        Accesses()[viewClass] = std::move(access);
    else
        Accesses().erase(viewClass);
}

const CPrintFrame::ReportRecordAccess* CPrintFrame::Access() const {
    const auto it = Accesses().find(m_strViewClass);
    if (it != Accesses().end()) return &it->second;
    // The TX41 view holds the report record the export writes.
    static const ReportRecordAccess tx41{
        [](CPrintView* v) -> const tPRINT_REPORT_INFO_TX41* {
            auto* view = dynamic_cast<CTx41PrintView*>(v);
            if (!view) return nullptr;
            view->LoadResultsOnce();
            return &view->Record();
        },
        [](CPrintView* v) {
            if (auto* view = dynamic_cast<CTx41PrintView*>(v)) view->LoadReportTitle();
        },
    };
    return m_strViewClass == QLatin1String("CTx41PrintView") ? &tx41 : nullptr;
}

const tPRINT_REPORT_INFO_TX41* CPrintFrame::ReportRecord() const {
    const ReportRecordAccess* access = Access();
    return access && access->record && m_pView ? access->record(m_pView.get()) : nullptr;
}

bool CPrintFrame::ShowPrintPreview() {
    if (m_pPreview) return true;
    RenewView();
    platform::SetDefaultPrinterPortrait();
    showMaximized();
    return OnFilePrintPreview() == 1;
}

int CPrintFrame::OnFilePrintPreview() {
    if (m_pPreview) return 1;  // already previewing
    if (m_pMainFrame && m_pMainFrame != this) m_pMainFrame->hide();
    showMaximized();
    raise();
    activateWindow();
    if (!m_pView) {
        UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_COMMAND_FAILED")), platform::MB_ICONWARNING);
        // An empty report window would leave the user nowhere to go.
        OnEndPrintPreview();
        return 0;
    }
    // Preview mode: the frame's own bars give way to the preview's toolbar.
    menuBar()->hide();
    auto* bar = new CPreviewDialogBar;
    m_pPreviewBar = new QToolBar(this);
    m_pPreviewBar->setMovable(false);
    m_pPreviewBar->setFloatable(false);
    m_pPreviewBar->toggleViewAction()->setVisible(false);
    m_pPreviewBar->addWidget(bar);
    addToolBar(Qt::TopToolBarArea, m_pPreviewBar);
    CPrintPreviewView::Frame frame;
    frame.command = [this](int id) { return OnCommand(id); };
    frame.enabled = [this](int id) { return IsCommandEnabled(id); };
    frame.endPreview = [this]() { OnEndPrintPreview(); };
    m_pPreview = new CPrintPreviewView(&platform::DefaultPrinter(), bar, std::move(frame), this);
    setCentralWidget(m_pPreview);
    if (!m_pPreview->SetPrintView(m_pView.get())) {
        m_pPreview->OnPreviewClose();
        UiMessage(UiText(QStringLiteral("Message"), QStringLiteral("IDS_COMMAND_FAILED")), platform::MB_ICONWARNING);
        return 0;
    }
    m_pPreview->UpdateButtons();
    return 1;
}

void CPrintFrame::OnEndPrintPreview() {
    // The print fonts belong to each drawing job and are gone already.
    if (m_pPreview) {
        takeCentralWidget();
        m_pPreview->hide();
        m_pPreview->deleteLater();  // its toolbar button may be calling
        m_pPreview = nullptr;
    }
    if (m_pPreviewBar) {
        removeToolBar(m_pPreviewBar);
        m_pPreviewBar->deleteLater();
        m_pPreviewBar = nullptr;
    }
    hide();
    if (m_pMainFrame && m_pMainFrame != this) {
        m_pMainFrame->show();
        m_pMainFrame->raise();
        m_pMainFrame->activateWindow();
    }
}

void CPrintFrame::closeEvent(QCloseEvent* event) {
    // Closing the window while it previews ends the preview the usual way.
    event->ignore();
    if (m_pPreview)
        m_pPreview->OnPreviewClose();
    else
        OnEndPrintPreview();
}

bool CPrintFrame::OnCommand(int id) {
    switch (id) {
        case ID_FILE_PRINT_PREVIEW: OnFilePrintPreview(); return true;
        case ID_REPORT_TITLE: OnReportTitle(); return true;
        case ID_EXPORT_REPORT:
            if (IsCommandEnabled(id)) OnExportReport();
            return true;
        default: return false;
    }
}

bool CPrintFrame::IsCommandEnabled(int id) const {
    switch (id) {
        case ID_REPORT_TITLE: return true;
        // Only a view with a TX41 report record has something to export.
        case ID_EXPORT_REPORT: return m_pView && Access() && Access()->record;
        default: return true;
    }
}

void CPrintFrame::RedrawView() {
    if (!m_pView) return;
    if (m_pPreview) {
        m_pPreview->Refresh();
        return;
    }
    // Not previewing: one job into memory draws the pages (and their pictures).
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(platform::DefaultPrinter().resolution());
    RunPrintJob(m_pView.get(), &pdf, true);
}

void CPrintFrame::OnReportTitle() {
    CReportTitleDlg dlg(g_patientInfo.m_nOrderID, g_patientInfo.m_strDiagnosePhysician);
    if (Access() && Access()->record) {
        dlg.SetAutoDiagnosisSource([this](AutoDiagnosisValues* v) {
            const tPRINT_REPORT_INFO_TX41* r = ReportRecord();
            if (!r) return false;
            v->nAHIClass = r->Breath.nAHIClass;
            v->fAHI = r->Breath.fAHI;
            v->fODI = r->SpO2.fODI;
            v->nSpO2Class = r->SpO2.nSpO2Class;
            v->nLowestSpO2 = r->SpO2.nLowestSpO2;
            return true;
        });
    }
    if (platform::Ui().ExecDialog(dlg) != QDialog::Accepted) return;
    if (m_pView && Access() && Access()->reloadTitle) Access()->reloadTitle(m_pView.get());
    RedrawView();
    update();
}

QString CPrintFrame::DefaultExportPath(const QString& caseFolder, const QString& patientName) {
    static const QString kNotInFileName = QStringLiteral("\\/:*?\"<>|");
    QString name = patientName;
    for (int i = 0; i < name.size(); ++i) {
        if (kNotInFileName.contains(name[i])) {
            name.truncate(i);
            break;
        }
    }
    QString folder = caseFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder + name + QStringLiteral("_Report.xlsx");
}

void CPrintFrame::OnExportReport() {
    // The charts' pictures are written while page 1 is drawn: draw it now
    // rather than wait for a repaint.
    RedrawView();
    platform::FileDialogRequest request;
    request.initialPath = DefaultExportPath(g_strCaseFolder, g_patientInfo.m_strName);
    request.filter = QStringLiteral("Excel Files (*.xlsx)|*.xlsx||");
    request.defaultExtension = QStringLiteral("xlsx");
    request.overwritePrompt = true;
    const QString path = platform::Ui().GetSaveFileName(nullptr, request);
    if (path.isEmpty()) return;
    m_strExportPath = path;
    // The worker gets a copy of the record, taken here on the interface thread.
    const tPRINT_REPORT_INFO_TX41* record = ReportRecord();
    ExportRequest job;
    if (record) {
        // The charts are drawn for this case, never taken from whatever was printed last.
        QString problem;
        job = MakeTx41ExportRequest(path, *record, g_strCaseFolder, &problem);
        if (!problem.isEmpty()) platform::Ui().MessageBox(nullptr, problem, QString(), platform::MB_OK | platform::MB_ICONWARNING);
    }
    CExportProgressDlg dlg;
    dlg.SetTarget(path, record ? &job : nullptr);
    platform::Ui().ExecDialog(dlg);
}
