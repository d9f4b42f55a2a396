#include "tools/vantorix-report/report_window.h"

#include <QAction>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include <cmath>

#include "Folvane/src/view_params.h"
#include "Pourvin/src/handed_over_case.h"
#include "Pourvin/src/painter_device.h"
#include "Pourvin/src/report_output.h"
#include "app/language_texts.h"
#include "app/utilities.h"
#include "platform/ui/ui_service.h"

namespace report_host {

namespace {

constexpr double kMinZoom = 0.25, kMaxZoom = 4.0;
constexpr int kPageGap = 10;  // the library places pages 10 pixels apart

}  // namespace

QString ReportWindow::Text(const char* key) { return LoadLangString(QLatin1String(key), QStringLiteral("Report")); }

PageView::PageView(ReportWindow* window) : QWidget(nullptr), m_window(window) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

void PageView::SetPages(std::vector<QImage> pages) {
    m_pages = std::move(pages);
    update();
}

void PageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0xC0, 0xC0, 0xC0));
    int top = kPageGap;
    for (const QImage& page : m_pages) {
        const QRect at(kPageGap, top, page.width(), page.height());
        if (at.intersects(event->rect())) {
            painter.fillRect(at.translated(3, 3), QColor(0x80, 0x80, 0x80));  // a shadow
            painter.drawImage(at.topLeft(), page);
        }
        top += page.height() + kPageGap;
    }
}

void PageView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The view's points are the library's view pixels.
    if (m_window->Fill() != nullptr) m_window->Fill()->BeginEdit(event->position().toPoint().x(), event->position().toPoint().y());
}

FieldEditor::FieldEditor(QWidget* parent, ReportWindow* window) : QTextEdit(parent), m_window(window) {
    hide();
    setAcceptRichText(false);
    setFrameStyle(QFrame::Box);
}

void FieldEditor::Open(const QRect& rect, const QString& text) {
    setGeometry(rect.adjusted(0, 0, 1, 1));
    setPlainText(text);
    show();
    raise();
    setFocus();
    selectAll();
    update();
}

void FieldEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        m_window->EndFieldEdit();  // the typed text is kept
        event->accept();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

void FieldEditor::focusOutEvent(QFocusEvent* event) {
    QTextEdit::focusOutEvent(event);
    if (isVisible()) m_window->EndFieldEdit();
}

ReportWindow::ReportWindow() {
    setWindowTitle(Text("IDS_RPTHOST_TITLE"));
    m_scroll = new QScrollArea(this);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter);
    setCentralWidget(m_scroll);
    m_editor = new FieldEditor(m_view, this);

    QMenu* file = menuBar()->addMenu(Text("IDS_RPTHOST_FILE"));
    QAction* print = file->addAction(Text("IDS_RPTHOST_PRINT"), this, &ReportWindow::Print);
    print->setShortcut(QKeySequence::Print);
    QAction* pdf = file->addAction(Text("IDS_RPTHOST_EXPORT_PDF"), this, &ReportWindow::AskPdf);
    QMenu* images = file->addMenu(Text("IDS_RPTHOST_EXPORT_IMAGES"));
    for (int format : {3, 0, 4, 2, 1}) {
        images->addAction(pourvin::ImageFormatExtension(format).toUpper(), this, [this, format] { AskImages(format); });
    }
    file->addSeparator();
    file->addAction(Text("IDS_RPTHOST_EXIT"), this, &QWidget::close)->setShortcut(QKeySequence::Quit);

    QMenu* viewMenu = menuBar()->addMenu(Text("IDS_RPTHOST_VIEW"));
    QAction* prev = viewMenu->addAction(Text("IDS_RPTHOST_PREV"), this, [this] { ShowPage(CurrentPage() - 1); });
    prev->setShortcut(QKeySequence(Qt::Key_PageUp));
    QAction* next = viewMenu->addAction(Text("IDS_RPTHOST_NEXT"), this, [this] { ShowPage(CurrentPage() + 1); });
    next->setShortcut(QKeySequence(Qt::Key_PageDown));
    viewMenu->addSeparator();
    QAction* in = viewMenu->addAction(Text("IDS_RPTHOST_ZOOM_IN"), this, &ReportWindow::ZoomIn);
    in->setShortcut(QKeySequence::ZoomIn);
    QAction* out = viewMenu->addAction(Text("IDS_RPTHOST_ZOOM_OUT"), this, &ReportWindow::ZoomOut);
    out->setShortcut(QKeySequence::ZoomOut);
    QAction* actual = viewMenu->addAction(Text("IDS_RPTHOST_ZOOM_RESET"), this, [this] { SetZoom(1.0); });

    QToolBar* bar = addToolBar(Text("IDS_RPTHOST_VIEW"));
    bar->setMovable(false);
    for (QAction* a : {print, pdf}) bar->addAction(a);
    bar->addSeparator();
    for (QAction* a : {prev, next}) bar->addAction(a);
    m_pageLabel = new QLabel(this);
    m_pageLabel->setContentsMargins(8, 0, 8, 0);
    bar->addWidget(m_pageLabel);
    bar->addSeparator();
    for (QAction* a : {out, actual, in}) bar->addAction(a);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { UpdatePageLabel(); });

    Load();
}

ReportWindow::~ReportWindow() {
    // The fill-data object goes before the editor it points to.
    if (m_fill) m_fill->SetParentWnd(nullptr);
    m_fill.reset();
}

void ReportWindow::Tell(const QString& text, unsigned icon) { platform::Ui().MessageBox(this, text, windowTitle(), icon); }

void ReportWindow::Load() {
    const pourvin::LoadReportState state = pourvin::DescribeHandedOverCase();
    const QString details = pourvin::HandedOverCaseMessage(state);
    if (!state.cnfStartFound || !state.caseFolderUsable) {
        Tell(Text("IDS_RPTHOST_NO_CASE") + (details.isEmpty() ? QString() : QStringLiteral("\n\n") + details),
             platform::MB_ICONWARNING);
        return;
    }
    m_fill.reset(CreateRptFillDataObject());
    if (!m_fill) return;
    m_fill->SetParentWnd(m_editor);
    m_fill->LoadReport();
    m_fill->FillReport();
    if (m_fill->GetPageCount() <= 0) {
        Tell(Text("IDS_RPTHOST_NO_TEMPLATE") + QStringLiteral("\n") + GetAppDir() + QStringLiteral("/RptTemplate/Report_TX46.rptf"),
             platform::MB_ICONWARNING);
        m_fill.reset();
        return;
    }
    if (!details.isEmpty()) Tell(Text("IDS_RPTHOST_DAMAGED") + QStringLiteral("\n\n") + details, platform::MB_ICONWARNING);
    m_ready = true;
    ApplyView();
}

int ReportWindow::PageCount() const { return m_fill ? m_fill->GetPageCount() : 0; }

void ReportWindow::ApplyView() {
    if (!m_fill) return;
    double x = 0.0, y = 0.0;
    m_fill->GetDeviceScale(nullptr, 0, &x, &y);
    folvane::ViewParams view;
    // Mode, page placement, pixel scale, zoom and the whole document as the visible part.
    view.UpdateFlags = folvane::kViewMode | folvane::kViewOrigin | folvane::kViewReplace | folvane::kViewScreenGeometry |
                       folvane::kViewClip;
    view.MeasureUnit = 1;
    view.PixelsPerMmH = x;
    view.PixelsPerMm = y;
    view.Zoom = m_zoom;
    view.ClipWidth = view.ClipHeight = 1 << 24;
    // Pages where this view draws them: the library adds its gap below the origin.
    view.OriginX = kPageGap;
    view.OriginY = 0;
    m_fill->SetView(&view);
    int w = 0, h = 0;
    m_fill->GetDocExtent(&w, &h);
    m_view->SetPages(RenderPages());
    m_view->resize(w, h);
    UpdatePageLabel();
}

// A page-sized image whose dots per metre make it measure the page's
// millimetres at the zoom.
QImage ReportWindow::ProbeImage(double zoom) const {
    int pw = 0, ph = 0;
    m_fill->GetPageExtent(&pw, &ph);
    QImage probe(QSize(std::max(1, static_cast<int>(std::lround(pw * zoom))), std::max(1, static_cast<int>(std::lround(ph * zoom)))),
                 QImage::Format_RGB32);
    probe.setDotsPerMeterX(static_cast<int>(std::lround(1000.0 * folvane::kScreenPixelsPerMm * zoom)));
    probe.setDotsPerMeterY(probe.dotsPerMeterX());
    return probe;
}

// Each page drawn as it prints, on an image of the view's scale: what the
// screen shows is what the printer and the PDF get.
std::vector<QImage> ReportWindow::RenderPages() const {
    std::vector<QImage> pages;
    int pw = 0, ph = 0;
    m_fill->GetPageExtent(&pw, &ph);
    if (pw <= 0 || ph <= 0) return pages;
    QImage probe = ProbeImage(m_zoom);
    const QSize size = probe.size();
    pourvin::PainterDrawContext none(nullptr, &probe, 3);
    const pourvin::DeviceContext device = pourvin::DeviceOf(&probe, &none);
    m_fill->BeginPrint(&device);
    for (int i = 0; i < m_fill->GetPageCount(); ++i) {
        QImage page(size, QImage::Format_RGB32);
        page.setDotsPerMeterX(probe.dotsPerMeterX());
        page.setDotsPerMeterY(probe.dotsPerMeterY());
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        pourvin::PainterDrawContext draw(&painter, &page, 3);
        const pourvin::DeviceContext dc = pourvin::DeviceOf(&page, &draw);
        m_fill->PrintPage(i, &dc);
        painter.end();
        pages.push_back(std::move(page));
    }
    m_fill->EndPrint();
    return pages;
}

int ReportWindow::CurrentPage() const {
    const int count = PageCount();
    if (count <= 0) return 0;
    int pw = 0, ph = 0;
    m_fill->GetPageExtent(&pw, &ph);
    const double zoomed = ph * m_zoom + kPageGap;
    // The page whose top is nearest above the middle of the visible part.
    const int middle = m_scroll->verticalScrollBar()->value() + m_scroll->viewport()->height() / 3;
    return std::clamp(static_cast<int>(middle / std::max(1.0, zoomed)), 0, count - 1);
}

void ReportWindow::ShowPage(int index) {
    const int count = PageCount();
    if (count <= 0) return;
    index = std::clamp(index, 0, count - 1);
    int pw = 0, ph = 0;
    m_fill->GetPageExtent(&pw, &ph);
    m_scroll->verticalScrollBar()->setValue(static_cast<int>(std::lround(index * (ph * m_zoom + kPageGap))));
    UpdatePageLabel();
}

void ReportWindow::SetZoom(double zoom) {
    const int page = CurrentPage();
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    ApplyView();
    ShowPage(page);
}

void ReportWindow::ZoomIn() { SetZoom(m_zoom * 1.25); }
void ReportWindow::ZoomOut() { SetZoom(m_zoom / 1.25); }

void ReportWindow::UpdatePageLabel() {
    m_pageLabel->setText(Text("IDS_RPTHOST_PAGE").arg(PageCount() > 0 ? CurrentPage() + 1 : 0).arg(PageCount()) +
                         QStringLiteral("   ") + Text("IDS_RPTHOST_ZOOM").arg(std::lround(m_zoom * 100)));
}

void ReportWindow::EndFieldEdit() {
    if (m_ending || !m_fill) return;
    m_ending = true;  // hiding the editor takes its focus, which ends editing again
    m_fill->EndEdit();
    m_ending = false;
    ApplyView();
}

void ReportWindow::Print() {
    if (!m_fill) return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(Text("IDS_RPTHOST_PRINT_TITLE"));
    if (platform::Ui().ExecDialog(dialog) != QDialog::Accepted) return;
    QString error;
    if (!pourvin::PrintPages(m_fill.get(), &printer, 0, 0, &error))
        Tell(Text("IDS_RPTHOST_PRINT_FAILED") + QStringLiteral("\n") + error, platform::MB_ICONWARNING);
}

bool ReportWindow::ExportPdf(const QString& path) {
    QString error;
    const bool ok = m_fill && pourvin::WriteReportPdf(m_fill.get(), path, &error);
    if (ok) Tell(Text("IDS_RPTHOST_SAVED") + QStringLiteral("\n") + path, platform::MB_ICONINFORMATION);
    else Tell(Text("IDS_RPTHOST_SAVE_FAILED") + QStringLiteral("\n") + path + QStringLiteral("\n") + error, platform::MB_ICONWARNING);
    return ok;
}

void ReportWindow::AskPdf() {
    if (!m_fill) return;
    platform::FileDialogRequest request;
    request.title = Text("IDS_RPTHOST_EXPORT_PDF");
    request.initialPath = GetAppDir() + QStringLiteral("/Report.pdf");
    request.filter = Text("IDS_RPTHOST_PDF_FILTER") + QStringLiteral("|*.pdf||");
    request.defaultExtension = QStringLiteral("pdf");
    request.overwritePrompt = true;
    const QString path = platform::Ui().GetSaveFileName(this, request);
    if (!path.isEmpty()) ExportPdf(path);
}

// The pages are written from a copy of what the window shows, typed edits
// included, at the screen's scale; the window's own library, view and zoom
// are left as they are.
bool ReportWindow::ExportImages(const QString& folder, int format) {
    if (!m_fill) return false;
    if (m_editor->isVisible()) EndFieldEdit();
    QString failed;
    const QFileInfo target(folder);
    if (folder.isEmpty() || (target.exists() && !target.isDir())) failed = folder;
    if (failed.isEmpty()) {
        QImage probe = ProbeImage(1.0);
        pourvin::PainterDrawContext none(nullptr, &probe, 3);
        const pourvin::DeviceContext device = pourvin::DeviceOf(&probe, &none);
        m_fill->BeginPrint(&device);
        // Every page is tried; the first one not written is named.
        for (int i = 0; i < m_fill->GetPageCount(); ++i) {
            if (m_fill->SavePageImage(i, &device, folder, format, 1) != 0 && failed.isEmpty())
                failed = QStringLiteral("%1/%2.%3").arg(folder).arg(i).arg(pourvin::ImageFormatExtension(format));
        }
        m_fill->EndPrint();
    }
    if (failed.isEmpty()) Tell(Text("IDS_RPTHOST_IMAGES_SAVED") + QStringLiteral("\n") + folder, platform::MB_ICONINFORMATION);
    else Tell(Text("IDS_RPTHOST_SAVE_FAILED") + QStringLiteral("\n") + failed, platform::MB_ICONWARNING);
    return failed.isEmpty();
}

void ReportWindow::AskImages(int format) {
    if (!m_fill) return;
    const QString folder = platform::Ui().GetExistingFolder(this, Text("IDS_RPTHOST_EXPORT_IMAGES"), GetAppDir());
    if (!folder.isEmpty()) ExportImages(folder, format);
}

}  // namespace report_host
