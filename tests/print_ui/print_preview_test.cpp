// The print window and its preview, driven offscreen: the toolbar, the view
// of each model word, paging and zoom, printing, the report title and the
// export commands, and what closing leaves behind.

#include <gtest/gtest.h>

#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QLineEdit>
#include <QPushButton>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/default_printer.h"
#include "print/ui/preview_dialog_bar.h"
#include "print/ui/print_frame.h"
#include "print/ui/print_preview_view.h"
#include "print/ui/print_view_driver.h"
#include "results/ui/export_progress_dlg.h"
#include "results/ui/report_title_dlg.h"
#include "tests/print_ui/print_ui_test_home.h"
#include "tests/support/zip_part.h"

using printui::KnownPagesView;
using printui::PrintHome;

namespace {

// A print window with a known view under the TX41 view's class, and a
// stand-in main frame that the preview hides and brings back.
struct FrameUnderTest {
    explicit FrameUnderTest(int lastPage = 0, const QString& viewClass = QStringLiteral("CTx41PrintView")) {
        auto v = std::make_unique<KnownPagesView>(lastPage);
        view = v.get();
        frame = std::make_unique<CPrintFrame>(viewClass, std::move(v));
        main.resize(400, 300);
        main.show();
        frame->SetMainFrame(&main);
    }
    CPrintPreviewView* Preview() const { return frame->GetPreview(); }
    QPushButton* Button(int id) const { return platform::control<QPushButton>(frame.get(), id); }
    void Click(int id) const {
        QPushButton* b = Button(id);
        ASSERT_NE(b, nullptr) << id;
        b->click();
        // One turn of an event loop: what the preview let go of is deleted.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QWidget main;
    KnownPagesView* view = nullptr;
    std::unique_ptr<CPrintFrame> frame;
};

// The access the TX41 view gives the frame, for the known view.
struct TestRecordAccess {
    explicit TestRecordAccess(const QString& viewClass = QStringLiteral("CTx41PrintView")) : m_class(viewClass) {
        record.Breath.fAHI = 17.5f;
        record.SpO2.nLowestSpO2 = 81;
        CPrintFrame::ReportRecordAccess a;
        a.record = [this](CPrintView*) { return &record; };
        a.reloadTitle = [this](CPrintView*) { ++reloads; };
        CPrintFrame::SetReportRecordAccess(m_class, a);
    }
    ~TestRecordAccess() { CPrintFrame::SetReportRecordAccess(m_class, {}); }
    tPRINT_REPORT_INFO_TX41 record;
    int reloads = 0;

private:
    QString m_class;
};

}  // namespace

TEST(PreviewToolbar, NineButtonsInOrderWithTheirCaptionsInBothLanguages) {
    struct Row {
        int command;
        const char* english;
        const char* chinese;
    };
    const Row rows[] = {
        {ID_PREVIEW_PRINT, "&Print", "打印(&P)"},         {ID_PREVIEW_NEXT, "&Next page", "下一页(&N)"},
        {ID_PREVIEW_PREV, "Pre&vious page", "前一页(&V)"}, {ID_PREVIEW_NUMPAGE, "&Two pages", "双页(&T)"},
        {ID_PREVIEW_ZOOMIN, "Zoom &in", "放大(&I)"},       {ID_PREVIEW_ZOOMOUT, "Zoom &out", "缩小(&O)"},
        {ID_REPORT_TITLE, "&Diagnosis", "诊断(&D)"},       {ID_EXPORT_REPORT, "&Excel export", "&Excel 导出"},
        {ID_PREVIEW_CLOSE, "&Close", "关闭(&C)"},
    };
    for (const char* language : {"English", "Chinese"}) {
        SCOPED_TRACE(language);
        PrintHome home{QString::fromLatin1(language)};
        TestRecordAccess access;
        FrameUnderTest t;
        ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
        auto* bar = platform::control<CPreviewDialogBar>(t.frame.get(), CPreviewDialogBar::AFX_IDW_PREVIEW_BAR);
        ASSERT_NE(bar, nullptr);
        int lastX = -1;
        for (size_t i = 0; i < std::size(rows); ++i) {
            EXPECT_EQ(CPreviewDialogBar::Commands()[i], rows[i].command);
            QPushButton* b = bar->Button(rows[i].command);
            ASSERT_NE(b, nullptr) << rows[i].command;
            EXPECT_EQ(b->text(), QString::fromUtf8(language == std::string("English") ? rows[i].english : rows[i].chinese));
            EXPECT_GT(b->x(), lastX) << "left to right in the table's order";
            EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text().remove('&')));
            lastX = b->x();
        }
        t.Click(ID_PREVIEW_CLOSE);
    }
}

TEST(PrintFrame, ViewClassByModelWordWithoutRegardToCase) {
    const std::pair<const char*, const char*> rows[] = {
        {"TX41", "CTx41PrintView"},   {"tx41", "CTx41PrintView"},     {"QEL310", "CQelPrintView"},
        {"qel320", "CQel320PrintView"}, {"Psg", "CQel320PrintView"},  {"Tx46", "CTX46PrintView"},
        {"", "CTx41PrintView"},       {"QEL999", "CTx41PrintView"},
    };
    std::vector<QString> asked;
    CPrintFrame::SetViewMaker([&](const QString& viewClass) {
        asked.push_back(viewClass);
        return std::make_unique<KnownPagesView>();
    });
    for (const auto& [word, viewClass] : rows) {
        printui::ProjectWord project{QString::fromLatin1(word)};
        EXPECT_EQ(CPrintFrame::ViewClassFor(QString::fromLatin1(word)), QLatin1String(viewClass)) << word;
        // The window makes its view of the model word once, when it is made...
        CPrintFrame frame;
        EXPECT_EQ(frame.GetViewClass(), QLatin1String(viewClass)) << word;
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back(), QLatin1String(viewClass));
        EXPECT_NE(frame.GetView(), nullptr);
        // ...and again, of the model word then, for each new report.
        g_strProject = QStringLiteral("TX46");
        frame.RenewView();
        EXPECT_EQ(frame.GetViewClass(), QStringLiteral("CTX46PrintView"));
    }
    CPrintFrame::SetViewMaker({});
}

TEST(PrintFrame, LeastSizeIsTwelveHundredBySixHundredTenOrTheDesktop) {
    EXPECT_EQ(CPrintFrame::MinimumClientSize(QSize(1920, 1080)), QSize(1200, 610));
    EXPECT_EQ(CPrintFrame::MinimumClientSize(QSize(1024, 768)), QSize(1024, 610));
    EXPECT_EQ(CPrintFrame::MinimumClientSize(QSize(800, 600)), QSize(800, 600));
    CPrintFrame frame(QStringLiteral("CTx41PrintView"), nullptr);
    EXPECT_LE(frame.minimumWidth(), 1200);
    EXPECT_LE(frame.minimumHeight(), 610);
}

TEST(PrintPreview, TakesThePlaceOfTheMainFrameAndShowsTheReportsPages) {
    PrintHome home;
    FrameUnderTest t;
    EXPECT_FALSE(t.frame->isVisible());
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    EXPECT_TRUE(t.frame->isVisible());
    EXPECT_TRUE(t.frame->isMaximized() || t.frame->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(t.main.isVisible());
    ASSERT_NE(t.Preview(), nullptr);
    EXPECT_EQ(platform::controlId(t.Preview()), CPrintPreviewView::AFX_IDW_PANE_FIRST);
    EXPECT_EQ(t.Preview()->GetPageCount(), 2);
    EXPECT_GE(t.view->jobs, 1);
    EXPECT_FALSE(t.view->HasReportFonts()) << "each drawing job deletes its fonts";

    // Closing the window ends the preview the same way as its close button.
    t.frame->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(t.frame->isVisible());
    EXPECT_TRUE(t.main.isVisible());
    EXPECT_EQ(t.Preview(), nullptr);
}

TEST(PrintPreview, AViewThatCannotPrintOrNoViewIsToldAndTheMainFrameComesBack) {
    class RefusingView : public KnownPagesView {
    public:
        bool OnPreparePrinting(CPrintInfo*) override { return false; }
    };
    for (bool withView : {true, false}) {
        SCOPED_TRACE(withView);
        PrintHome home;
        const QString failed = UiText(QStringLiteral("Message"), QStringLiteral("IDS_COMMAND_FAILED"));
        home.WriteTrendPictures();
        QWidget main;
        main.show();
        CPrintFrame frame(QStringLiteral("CTx41PrintView"), withView ? std::make_unique<RefusingView>() : nullptr);
        frame.SetMainFrame(&main);
        EXPECT_EQ(frame.OnFilePrintPreview(), 0);
        EXPECT_EQ(home.ui.MessageTexts(), std::vector<QString>{failed});
        EXPECT_FALSE(failed.isEmpty());
        EXPECT_FALSE(frame.isVisible());
        EXPECT_FALSE(frame.IsPreviewing());
        EXPECT_TRUE(main.isVisible());
        // A view the preview could not attach went through the usual close.
        EXPECT_EQ(home.HasTrendPictures(), !withView);
    }
}

TEST(PrintPreview, PagesZoomAndTheOneOrTwoPageButton) {
    PrintHome home;
    FrameUnderTest t;
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    CPrintPreviewView* p = t.Preview();
    QPushButton* pages = t.Button(ID_PREVIEW_NUMPAGE);
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(p->GetCurrentPage(), 1);

    // Next page stays enabled on the last page and keeps it.
    t.Click(ID_PREVIEW_NEXT);
    EXPECT_EQ(p->GetCurrentPage(), 2);
    EXPECT_EQ(p->PreviewWidget()->currentPage(), 2);
    t.Click(ID_PREVIEW_NEXT);
    EXPECT_EQ(p->GetCurrentPage(), 2);
    EXPECT_TRUE(t.Button(ID_PREVIEW_NEXT)->isEnabled());
    t.Click(ID_PREVIEW_PREV);
    t.Click(ID_PREVIEW_PREV);
    EXPECT_EQ(p->GetCurrentPage(), 1);

    // One page shown: the button offers two, and back.
    EXPECT_TRUE(pages->isEnabled());
    EXPECT_EQ(pages->text(), "&Two pages");
    t.Click(ID_PREVIEW_NUMPAGE);
    EXPECT_EQ(p->GetShownPages(), 2);
    EXPECT_EQ(pages->text(), "&One page");
    // Two pages of a two-page report: the next page cannot move past the pair.
    t.Click(ID_PREVIEW_NEXT);
    EXPECT_EQ(p->GetCurrentPage(), 1);

    // Zoomed in, the button is disabled whatever the page count; it keeps
    // the caption of the zoomed-out pages.
    t.Click(ID_PREVIEW_ZOOMIN);
    EXPECT_EQ(p->GetZoomState(), CPrintPreviewView::ZOOM_MIDDLE);
    EXPECT_EQ(p->GetShownPages(), 1);
    EXPECT_FALSE(pages->isEnabled());
    EXPECT_EQ(pages->text(), "&One page");
    const double middle = p->PreviewWidget()->zoomFactor();
    t.Click(ID_PREVIEW_ZOOMIN);
    t.Click(ID_PREVIEW_ZOOMIN);  // stays at the closest zoom
    EXPECT_EQ(p->GetZoomState(), CPrintPreviewView::ZOOM_IN);
    EXPECT_GT(p->PreviewWidget()->zoomFactor(), middle);
    EXPECT_TRUE(t.Button(ID_PREVIEW_ZOOMIN)->isEnabled());
    t.Click(ID_PREVIEW_ZOOMOUT);
    t.Click(ID_PREVIEW_ZOOMOUT);
    t.Click(ID_PREVIEW_ZOOMOUT);
    EXPECT_EQ(p->GetZoomState(), CPrintPreviewView::ZOOM_OUT);
    EXPECT_EQ(p->GetShownPages(), 2) << "zooming out brings the two pages back";
    EXPECT_TRUE(pages->isEnabled());
    t.Click(ID_PREVIEW_CLOSE);
}

TEST(PrintPreview, OnePageReportDisablesTheTwoPageButton) {
    PrintHome home;
    FrameUnderTest t(1);
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    EXPECT_EQ(t.Preview()->GetPageCount(), 1);
    EXPECT_FALSE(t.Button(ID_PREVIEW_NUMPAGE)->isEnabled());
    t.Click(ID_PREVIEW_CLOSE);
}

TEST(PrintPreview, TheTx46ReportHasThreePages) {
    PrintHome home(QStringLiteral("English"), QStringLiteral("TX46"));
    FrameUnderTest t(0, QStringLiteral("CTX46PrintView"));
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    EXPECT_EQ(t.Preview()->GetPageCount(), 3);
    t.Click(ID_PREVIEW_NUMPAGE);
    t.Click(ID_PREVIEW_NEXT);
    t.Click(ID_PREVIEW_NEXT);
    EXPECT_EQ(t.Preview()->GetCurrentPage(), 2) << "the pair 2-3 is the last";
    t.Click(ID_PREVIEW_CLOSE);
}

TEST(PrintPreview, CloseDeletesTheTrendPicturesAndBringsTheMainFrameBack) {
    for (bool pictures : {true, false}) {
        SCOPED_TRACE(pictures);
        PrintHome home;
        FrameUnderTest t;
        ASSERT_TRUE(home.TempFile("breath.bmp").startsWith(home.dir.path())) << "a folder of this test's own";
        if (pictures) home.WriteTrendPictures();
        QFile other(home.TempFile("other.bmp"));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.close();
        ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
        EXPECT_EQ(home.HasTrendPictures(), pictures) << "the preview itself deletes nothing";
        t.Click(ID_PREVIEW_CLOSE);
        EXPECT_FALSE(home.HasTrendPictures());
        EXPECT_TRUE(QFile::exists(home.TempFile("other.bmp")));
        EXPECT_TRUE(t.main.isVisible());
        EXPECT_FALSE(t.frame->isVisible());
        EXPECT_EQ(t.Preview(), nullptr);
        EXPECT_EQ(platform::control<CPreviewDialogBar>(t.frame.get(), CPreviewDialogBar::AFX_IDW_PREVIEW_BAR), nullptr);
    }
}

TEST(PrintPreview, PrintGoesThroughThePrintDialogThenCloses) {
    PrintHome home;
    FrameUnderTest t;
    const QString pdf = home.file(QStringLiteral("report.pdf"));
    QPrinter& printer = platform::DefaultPrinter();
    const QString oldOutput = printer.outputFileName();
    printer.setOutputFileName(pdf);
    home.WriteTrendPictures();
    t.view->picturesAtPrint = [&home]() { return home.HasTrendPictures(); };
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    QString dialogClass;
    home.ui.QueueDialog([&](QDialog& d) {
        dialogClass = QString::fromLatin1(d.metaObject()->className());
        d.accept();
    });
    t.Click(ID_PREVIEW_PRINT);
    EXPECT_EQ(dialogClass, "QPrintDialog");
    EXPECT_EQ(t.view->printJobs, 1);
    EXPECT_EQ(printui::PdfPageCount(pdf), 2);
    EXPECT_TRUE(t.view->picturesSeenWhilePrinting) << "the pictures go only after printing";
    EXPECT_FALSE(home.HasTrendPictures());
    EXPECT_EQ(t.Preview(), nullptr);
    EXPECT_TRUE(t.main.isVisible());

    // Cancelling the print dialog prints nothing and still closes.
    FrameUnderTest again;
    ASSERT_EQ(again.frame->OnFilePrintPreview(), 1);
    home.ui.QueueDialog([](QDialog& d) { d.reject(); });
    again.Click(ID_PREVIEW_PRINT);
    EXPECT_EQ(again.view->printJobs, 0);
    EXPECT_EQ(again.Preview(), nullptr);
    printer.setOutputFileName(oldOutput);
}

TEST(PrintView, PrintingToAPdfPrinterGivesTheReportsPageCount) {
    for (const char* word : {"TX41", "TX46"}) {
        PrintHome home(QStringLiteral("English"), QString::fromLatin1(word));
        KnownPagesView view;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(home.file(QStringLiteral("out.pdf")));
        const int expected = word == std::string("TX46") ? 3 : 2;
        EXPECT_EQ(PrintViewOnPrinter(&view, &printer), expected);
        EXPECT_EQ(printui::PdfPageCount(printer.outputFileName()), expected) << word;
    }
}

TEST(PrintFrame, ReportTitleRunsTheDialogThenReloadsTheView) {
    PrintHome home;
    TestRecordAccess access;
    FrameUnderTest t;
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    EXPECT_TRUE(t.Button(ID_REPORT_TITLE)->isEnabled());
    const int jobs = t.view->jobs;

    // Cancelled: nothing reloaded.
    home.ui.QueueDialog([](QDialog& d) { d.reject(); });
    t.Click(ID_REPORT_TITLE);
    EXPECT_EQ(access.reloads, 0);

    QString physician;
    home.ui.QueueDialog([&](QDialog& d) {
        physician = platform::control<QLineEdit>(&d, CReportTitleDlg::IDC_PHYSICIAN)->text();
        platform::control<QLineEdit>(&d, CReportTitleDlg::IDC_TITLE)->setText(QStringLiteral("Night study"));
        d.accept();
    });
    t.Click(ID_REPORT_TITLE);
    EXPECT_EQ(physician, "Dr. Case") << "the open case's physician fills the empty field";
    EXPECT_EQ(access.reloads, 1);
    EXPECT_GT(t.view->jobs, jobs) << "the pages are drawn again with the new header";
    EXPECT_EQ(g_ReportHeader.strTitle, "Night study");
    EXPECT_NE(t.Preview(), nullptr) << "the preview stays open";

    // Another model's view is only drawn again.
    FrameUnderTest qel(0, QStringLiteral("CQelPrintView"));
    ASSERT_EQ(qel.frame->OnFilePrintPreview(), 1);
    EXPECT_TRUE(qel.Button(ID_REPORT_TITLE)->isEnabled());
    const int qelJobs = qel.view->jobs;
    home.ui.QueueDialog([](QDialog& d) { d.accept(); });
    qel.Click(ID_REPORT_TITLE);
    EXPECT_EQ(access.reloads, 1);
    EXPECT_GT(qel.view->jobs, qelJobs);
    qel.Click(ID_PREVIEW_CLOSE);
    t.Click(ID_PREVIEW_CLOSE);
}

TEST(PrintFrame, DefaultExportFileIsTheNameCutBeforeAForbiddenCharacter) {
    const std::pair<const char*, const char*> rows[] = {
        {"A/B", "A_Report.xlsx"},         {":x", "_Report.xlsx"},   {"Li Lei", "Li Lei_Report.xlsx"},
        {"a\\b", "a_Report.xlsx"},         {"x*y?z", "x_Report.xlsx"}, {"q\"<>|", "q_Report.xlsx"},
        {"韩梅梅", "韩梅梅_Report.xlsx"}, {"", "_Report.xlsx"},
    };
    for (const auto& [name, file] : rows)
        EXPECT_EQ(CPrintFrame::DefaultExportPath(QStringLiteral("/c/Case/7/"), QString::fromUtf8(name)),
                  QStringLiteral("/c/Case/7/") + QString::fromUtf8(file))
            << name;
}

TEST(PrintFrame, ExportIsOnlyForAViewWithAReportRecord) {
    PrintHome home;
    {
        FrameUnderTest t(0, QStringLiteral("CQelPrintView"));
        ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
        EXPECT_FALSE(t.Button(ID_EXPORT_REPORT)->isEnabled());
        t.frame->OnCommand(ID_EXPORT_REPORT);
        EXPECT_TRUE(home.ui.CallsOf(platform::UiCall::SaveFile).empty());
        t.Click(ID_PREVIEW_CLOSE);
    }
    TestRecordAccess access;
    FrameUnderTest t;
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    EXPECT_TRUE(t.Button(ID_EXPORT_REPORT)->isEnabled());
    // Cancelling the save dialog writes nothing.
    home.ui.QueuePath(QString());
    const int jobs = t.view->jobs;
    t.Click(ID_EXPORT_REPORT);
    const auto saves = home.ui.CallsOf(platform::UiCall::SaveFile);
    ASSERT_EQ(saves.size(), 1u);
    EXPECT_EQ(saves[0].file.initialPath, g_strCaseFolder + "Ada Case_Report.xlsx");
    EXPECT_EQ(saves[0].file.defaultExtension, "xlsx");
    EXPECT_TRUE(saves[0].file.overwritePrompt);
    EXPECT_GT(t.view->jobs, jobs) << "page 1 is drawn first, so its pictures are current";
    EXPECT_TRUE(home.ui.CallsOf(platform::UiCall::Dialog).empty());
    EXPECT_TRUE(t.frame->GetExportPath().isEmpty());
    t.Click(ID_PREVIEW_CLOSE);
}

TEST(PrintFrame, ExportWritesTheViewsRecordThroughTheProgressDialog) {
    PrintHome home;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORIX_BINARY_DIR "/home/Report.xlsx"), home.file(QStringLiteral("Report.xlsx"))));
    TestRecordAccess access;
    FrameUnderTest t;
    ASSERT_EQ(t.frame->OnFilePrintPreview(), 1);
    const QString target = home.file(QStringLiteral("Case/7/night.xlsx"));
    home.ui.QueuePath(target);
    home.ui.QueueAnswer(platform::IDCANCEL);  // not opened afterwards
    t.Click(ID_EXPORT_REPORT);
    EXPECT_EQ(t.frame->GetExportPath(), target);
    const auto dialogs = home.ui.CallsOf(platform::UiCall::Dialog);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, "CExportProgressDlg");
    EXPECT_EQ(g_nExportStatus.load(), 1);
    const QByteArray sheet = vtest::ZipPart(target, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(sheet.contains("AHI=17.50")) << sheet.left(400).constData();
    EXPECT_TRUE(sheet.contains("17.50"));
    EXPECT_NE(t.Preview(), nullptr) << "the preview stays open after the export";
    t.Click(ID_PREVIEW_CLOSE);
}

TEST(PrintPreview, EveryModelsReportViewPreviewsItsPages) {
    // Without a processed case every view still draws its pages (blank or at
    // their initial values); only the TX41 view's record can be exported.
    const std::tuple<const char*, const char*, int> rows[] = {
        {"TX41", "CTx41PrintView", 2},   {"QEL310", "CQelPrintView", 3}, {"QEL320", "CQel320PrintView", 3},
        {"PSG", "CQel320PrintView", 3}, {"TX46", "CTX46PrintView", 3},  {"", "CTx41PrintView", 2},
    };
    for (const auto& [word, viewClass, pages] : rows) {
        SCOPED_TRACE(word);
        PrintHome home(QStringLiteral("English"), QString::fromLatin1(word));
        QWidget main;
        main.show();
        CPrintFrame frame;
        frame.SetMainFrame(&main);
        ASSERT_TRUE(frame.ShowPrintPreview());
        EXPECT_EQ(frame.GetViewClass(), QLatin1String(viewClass));
        EXPECT_EQ(frame.GetPreview()->GetPageCount(), pages);
        EXPECT_EQ(platform::control<QPushButton>(&frame, ID_EXPORT_REPORT)->isEnabled(),
                  QLatin1String(viewClass) == QLatin1String("CTx41PrintView"));
        EXPECT_TRUE(home.ui.MessageTexts().empty());
        frame.close();
        EXPECT_TRUE(main.isVisible());
    }
}
