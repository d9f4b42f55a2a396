#pragma once

// The report host's window: the filled report of the handed-over case, one
// page below the other, with paging, zoom, printing and export to PDF and
// page images. Fields are edited in place by a double click.

#include <QMainWindow>
#include <QPointer>
#include <QImage>
#include <QTextEdit>

#include <memory>
#include <vector>

#include "engine/i_fill_data.h"

class QAction;
class QLabel;
class QScrollArea;
class QPrinter;

namespace report_host {

class ReportWindow;

// The page area: draws every page through the fill-data object.
class PageView : public QWidget {
    Q_OBJECT
public:
    explicit PageView(ReportWindow* window);
    // The pages as printed at the view's scale, placed as the library places them.
    void SetPages(std::vector<QImage> pages);
    const std::vector<QImage>& Pages() const { return m_pages; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    ReportWindow* m_window;
    std::vector<QImage> m_pages;
};

// The in-place field editor the fill-data object opens over a field; Escape
// and losing the focus end editing, and both keep the text.
class FieldEditor : public QTextEdit, public pourvin::IFieldEditor {
    Q_OBJECT
public:
    FieldEditor(QWidget* parent, ReportWindow* window);
    void Open(const QRect& rect, const QString& text) override;
    bool IsOpen() const override { return isVisible(); }
    QString Text() const override { return toPlainText(); }
    void Close() override { hide(); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    ReportWindow* m_window;
};

class ReportWindow : public QMainWindow {
    Q_OBJECT
public:
    // Loads and fills the report of the program folder's handed-over case.
    ReportWindow();
    ~ReportWindow() override;

    // False (the user was told why) when there is no report to show.
    bool Ready() const { return m_ready; }
    IFillData* Fill() const { return m_fill.get(); }
    int PageCount() const;
    int CurrentPage() const;
    double Zoom() const { return m_zoom; }

    void ShowPage(int index);
    void SetZoom(double zoom);
    void ZoomIn();
    void ZoomOut();
    void Print();
    bool ExportPdf(const QString& path);
    bool ExportImages(const QString& folder, int format);
    void EndFieldEdit();

    static QString Text(const char* key);

private:
    struct Released {
        void operator()(IFillData* f) const {
            if (f != nullptr) f->ObjectRelease();
        }
    };
    void Load();
    void ApplyView();
    QImage ProbeImage(double zoom) const;
    std::vector<QImage> RenderPages() const;
    void UpdatePageLabel();
    void AskPdf();
    void AskImages(int format);
    void Tell(const QString& text, unsigned icon);

    std::unique_ptr<IFillData, Released> m_fill;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
    FieldEditor* m_editor = nullptr;
    QLabel* m_pageLabel = nullptr;
    double m_zoom = 1.0;
    bool m_ready = false;
    bool m_ending = false;
};

}  // namespace report_host
