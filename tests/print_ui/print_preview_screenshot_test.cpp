// Pictures of the print preview for a person to look at: the report's pages
// under the toolbar, in English and Chinese.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPrintPreviewWidget>

#include "platform/ui/control_id.h"
#include "print/ui/preview_dialog_bar.h"
#include "print/ui/print_frame.h"
#include "print/ui/print_preview_view.h"
#include "tests/print_ui/print_ui_test_home.h"

namespace {

void Shot(CPrintFrame& frame, const QString& name) {
    frame.showNormal();
    frame.resize(1400, 900);
    QCoreApplication::processEvents();
    frame.GetPreview()->Refresh();
    QCoreApplication::processEvents();
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    EXPECT_TRUE(frame.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

}  // namespace

TEST(PrintPreviewScreenshot, KnownPagesInBothLanguages) {
    for (const char* language : {"English", "Chinese"}) {
        printui::PrintHome home{QString::fromLatin1(language)};
        CPrintFrame::ReportRecordAccess access;
        tPRINT_REPORT_INFO_TX41 record;
        access.record = [&record](CPrintView*) { return &record; };
        CPrintFrame::SetReportRecordAccess(QStringLiteral("CTx41PrintView"), access);
        CPrintFrame frame(QStringLiteral("CTx41PrintView"), std::make_unique<printui::KnownPagesView>());
        ASSERT_EQ(frame.OnFilePrintPreview(), 1);
        frame.GetPreview()->OnNumPageChange();
        frame.GetPreview()->UpdateButtons();
        Shot(frame, QStringLiteral("print_preview_known_pages_") + QString::fromLatin1(language).toLower());
        frame.GetPreview()->OnPreviewClose();
        CPrintFrame::SetReportRecordAccess(QStringLiteral("CTx41PrintView"), {});
    }
}
