#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QMdiArea>
#include <QPixmap>

#include "app/language_texts.h"
#include "shell/main_frame.h"
#include "shell/qt_translations.h"
#include "review/ui/wave_child_frame.h"
#include "tests/shell/shell_test_case.h"

// Pictures of the start screen and of the case window for a person to look
// at; kept under the build folder (CI keeps them as artefacts).
TEST(Screenshot, StartScreenAndCaseWindow) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    shelltest::CaseApp s;
    CMainFrame* main = s.app.GetMainFrame();
    ASSERT_NE(main, nullptr);
    main->resize(1280, 800);
    QCoreApplication::processEvents();
    const QImage start = main->grab().toImage();
    ASSERT_FALSE(start.isNull());
    EXPECT_TRUE(start.save(folder + QStringLiteral("/start_screen.png")));

    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(dynamic_cast<CWaveChildFrame*>(main->GetActiveFrame()), nullptr);
    QCoreApplication::processEvents();
    const QImage caseWindow = main->grab().toImage();
    EXPECT_TRUE(caseWindow.save(folder + QStringLiteral("/case_window.png")));
    EXPECT_NE(start, caseWindow);

    // The same case under the Chinese language, Qt's own texts included.
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("Chinese");
    ApplyQtTranslations(g_strLanguage);
    s.app.OpenStartDocument(1);
    s.OpenCase();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main->grab().toImage().save(folder + QStringLiteral("/case_window_chinese.png")));
    ApplyQtTranslations(QString());
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
}
