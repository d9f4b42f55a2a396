#include "print/ui/print_preview_view.h"

#include <QDir>
#include <QFile>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_globals.h"
#include "app/settings_set.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"
#include "print/print_job.h"
#include "print/print_view.h"
#include "print/ui/preview_dialog_bar.h"
#include "print/ui/print_view_driver.h"

namespace {

QString Report(const char* key) { return UiText(QStringLiteral("Report"), QLatin1String(key)); }

struct CaptionKey {
    int command;
    const char* key;
};

constexpr CaptionKey kCaptions[] = {
    {ID_PREVIEW_PRINT, "IDS_PRINT"},     {ID_PREVIEW_NEXT, "IDS_NEXTPAGE"},   {ID_PREVIEW_PREV, "IDS_PREVPAGE"},
    {ID_PREVIEW_ZOOMIN, "IDS_ZOOMIN"},   {ID_PREVIEW_ZOOMOUT, "IDS_ZOOMOUT"}, {ID_REPORT_TITLE, "IDS_DIAGNOSE"},
    {ID_EXPORT_REPORT, "IDS_EXCEL"},     {ID_PREVIEW_CLOSE, "IDS_CLOSE"},
};

}  // namespace

CPrintPreviewView::CPrintPreviewView(QPrinter* printer, CPreviewDialogBar* bar, Frame frame, QWidget* parent)
    : QWidget(parent), m_pPrinter(printer), m_pToolBar(bar), m_frame(std::move(frame)) {
    platform::setControlId(this, AFX_IDW_PANE_FIRST);
    m_pPreview = new QPrintPreviewWidget(printer, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pPreview);
    // Each drawing of the preview is one job: fonts made at its start and
    // deleted at its end, pages laid out anew from the page rectangle.
    connect(m_pPreview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) {
        if (m_pPrintView) RunPrintJob(m_pPrintView, p, true);
    });
    if (m_pToolBar) m_pToolBar->SetCommandHandler([this](int id) { OnCommand(id); });
}

CPrintPreviewView::~CPrintPreviewView() = default;

bool CPrintPreviewView::SetPrintView(CPrintView* view) {
    if (!view) return false;
    CPrintInfo info;
    if (!view->OnPreparePrinting(&info)) return false;
    m_pPrintView = view;
    m_nPages = m_nZoomOutPages = 1;
    m_nZoomState = ZOOM_OUT;
    m_nCurrentPage = 1;
    m_pPreview->updatePreview();
    ApplyDisplay();
    return true;
}

int CPrintPreviewView::GetPageCount() const { return m_pPreview->pageCount(); }

void CPrintPreviewView::Refresh() {
    if (!m_pPrintView || m_bClosed) return;
    m_pPreview->updatePreview();
    SetCurrentPage(m_nCurrentPage);
}

bool CPrintPreviewView::OnCommand(int id) {
    if (m_bClosed) return false;
    switch (id) {
        case ID_PREVIEW_CLOSE: OnPreviewClose(); return true;
        case ID_PREVIEW_PRINT: OnPreviewPrint(); return true;
        case ID_PREVIEW_NEXT: OnNextPage(); break;
        case ID_PREVIEW_PREV: OnPrevPage(); break;
        case ID_PREVIEW_NUMPAGE: OnNumPageChange(); break;
        case ID_PREVIEW_ZOOMIN: OnZoomIn(); break;
        case ID_PREVIEW_ZOOMOUT: OnZoomOut(); break;
        default: {
            const bool done = m_frame.command && m_frame.command(id);
            if (!m_bClosed) UpdateButtons();
            return done;
        }
    }
    UpdateButtons();
    return true;
}

void CPrintPreviewView::UpdateButtons() {
    if (!m_pToolBar) return;
    for (const CaptionKey& c : kCaptions) {
        if (QPushButton* b = m_pToolBar->Button(c.command)) b->setText(Report(c.key));
    }
    for (int id : {ID_REPORT_TITLE, ID_EXPORT_REPORT}) {
        if (QPushButton* b = m_pToolBar->Button(id)) b->setEnabled(!m_frame.enabled || m_frame.enabled(id));
    }
    if (QPushButton* b = m_pToolBar->Button(ID_PREVIEW_NUMPAGE)) {
        const int shown = m_nZoomState == ZOOM_OUT ? m_nPages : m_nZoomOutPages;
        b->setText(Report(shown == 1 ? "IDS_DOUBLE_PAGE" : "IDS_ONE_PAGE"));
        b->setEnabled(m_nZoomState == ZOOM_OUT && m_nMaxPages != 1 && (GetPageCount() > 1 || m_nPages > 1));
    }
}

void CPrintPreviewView::SetCurrentPage(int page) {
    const int last = qMax(1, GetPageCount());
    if (page > last) page = last;
    if (page + m_nPages - 1 > last) page = last - m_nPages + 1;
    if (page < 1) page = 1;
    m_nCurrentPage = page;
    ApplyDisplay();
}

void CPrintPreviewView::ApplyDisplay() {
    switch (m_nZoomState) {
        case ZOOM_OUT:
            // Two pages side by side; a report of more shows them in two columns.
            m_pPreview->setViewMode(m_nPages == 2 ? QPrintPreviewWidget::AllPagesView : QPrintPreviewWidget::SinglePageView);
            m_pPreview->fitInView();
            break;
        case ZOOM_MIDDLE:
            m_pPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
            m_pPreview->fitToWidth();
            break;
        case ZOOM_IN:
            m_pPreview->setViewMode(QPrintPreviewWidget::SinglePageView);
            m_pPreview->fitToWidth();
            m_pPreview->zoomIn(2.0);
            break;
    }
    m_pPreview->setCurrentPage(m_nCurrentPage);
}

void CPrintPreviewView::OnNextPage() { SetCurrentPage(m_nCurrentPage + 1); }
void CPrintPreviewView::OnPrevPage() { SetCurrentPage(m_nCurrentPage - 1); }

void CPrintPreviewView::OnNumPageChange() {
    if (m_nZoomState != ZOOM_OUT) return;
    m_nPages = m_nPages == 1 ? qMin(2, m_nMaxPages) : 1;
    m_nZoomOutPages = m_nPages;
    SetCurrentPage(m_nCurrentPage);
}

void CPrintPreviewView::OnZoomIn() {
    if (m_nZoomState == ZOOM_IN) return;
    if (m_nZoomState == ZOOM_OUT) {
        m_nZoomOutPages = m_nPages;
        m_nPages = 1;
    }
    m_nZoomState = static_cast<ZoomState>(m_nZoomState + 1);
    ApplyDisplay();
}

void CPrintPreviewView::OnZoomOut() {
    if (m_nZoomState == ZOOM_OUT) return;
    m_nZoomState = static_cast<ZoomState>(m_nZoomState - 1);
    if (m_nZoomState == ZOOM_OUT) m_nPages = m_nZoomOutPages;
    SetCurrentPage(m_nCurrentPage);
}

void CPrintPreviewView::OnPreviewPrint() {
    if (m_pPrintView && m_pPrinter) {
        QPrintDialog dialog(m_pPrinter, window());
        if (platform::Ui().ExecDialog(dialog) == QDialog::Accepted && PrintViewOnPrinter(m_pPrintView, m_pPrinter) == 0)
            UiMessage(Report("IDS_PRINT_FAILED"), platform::MB_ICONWARNING);
    }
    OnPreviewClose();
}

void CPrintPreviewView::OnPreviewClose() {
    if (m_bClosed) return;
    m_bClosed = true;
    if (m_pToolBar) {
        m_pToolBar->SetCommandHandler({});
        m_pToolBar->hide();
        m_pToolBar->deleteLater();
        m_pToolBar = nullptr;
    }
    if (m_frame.endPreview) m_frame.endPreview();
    DeleteTrendPictures();
}

void CPrintPreviewView::DeleteTrendPictures() {
    if (!g_pSettingsSet || g_pSettingsSet->m_strTempFolder.isEmpty()) return;
    const QDir temp(g_pSettingsSet->m_strTempFolder);
    for (const char* name : {"breath.bmp", "spo2.bmp"}) {
        const QString path = temp.filePath(QLatin1String(name));
        if (QFile::exists(path)) QFile::remove(path);
    }
}
