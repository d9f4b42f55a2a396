// The clinician's road through the windows: importing whatever case is open,
// cards that lack something, the way back from a case, and settings that
// contradict each other.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QApplication>
#include <QTreeWidget>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QMouseEvent>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/command_ids.h"
#include "cases/case_library.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/import_data.h"
#include "cases/ui/case_manage_dlg.h"
#include "cases/ui/import_case_dlg.h"
#include "app/show_chan_style.h"
#include "controls/color_palette.h"
#include "controls/ui/color_list_ctrl.h"
#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/ui_text.h"
#include "shell/chan_info_dlg.h"
#include "platform/ui/control_id.h"
#include "review/ui/wave_child_frame.h"
#include "shell/child_frame.h"
#include "shell/global_set_dlg.h"
#include "shell/language_set_dlg.h"
#include "shell/main_frame.h"
#include "shell/spo2_property_page.h"
#include "shell/flow_property_page.h"
#include "tests/shell/shell_test_case.h"
#include "tools/fixtures/fixtures.h"

using platform::control;

namespace {

QString Msg(const char* key) { return UiText(QStringLiteral("Message"), QLatin1String(key)); }

QString WriteCard(const QString& folder, const char* model, fixtures::SourceKind kind, uint64_t seed,
                  double hours = 0.1) {
    fixtures::NightPlan plan;
    plan.model = QLatin1String(model);
    plan.kind = kind;
    plan.hours = hours;
    plan.seed = seed;
    QString error;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), folder, &error);
    EXPECT_FALSE(card.isEmpty()) << error.toStdString();
    return card;
}

int CaseCount(const QString& home) {
    CDbConnection connection;
    if (!connection.Open(CaseDatabaseConnectionText(home))) return -1;
    std::vector<CaseListRow> rows;
    CCaseLibrary(connection, home + QStringLiteral("/Case")).FillCaseList(0, -1, &rows);
    return static_cast<int>(rows.size());
}

CWaveChildFrame* CaseWindow(shelltest::CaseApp& s) {
    return dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
}

// The import command and its dialog as a user runs them: the file picked,
// a name typed, Import clicked, the case opened straight away or not.
void ImportThroughTheDialog(shelltest::CaseApp& s, const QString& card, bool open) {
    s.home.ui.QueuePath(card);
    s.home.ui.QueueDialog([open, &s](QDialog& dlg) {
        auto* name = control<QLineEdit>(&dlg, CImportCaseDlg::IDC_NAME);
        name->clear();
        QTest::keyClicks(name, QStringLiteral("Wang Fang"));
        auto* direct = control<QCheckBox>(&dlg, CImportCaseDlg::IDC_DIRECT_OPEN);
        if (direct->isChecked() != open) QTest::mouseClick(direct, Qt::LeftButton);
        QTest::mouseClick(control<QPushButton>(&dlg, CImportCaseDlg::IDC_IMPORT), Qt::LeftButton);
        // A refused or failed card leaves the dialog open: it is left as a user leaves it.
        auto* watch = new QTimer(&dlg);
        QObject::connect(watch, &QTimer::timeout, &dlg, [&dlg, &s] {
            const bool refused = control<QPushButton>(&dlg, CImportCaseDlg::IDC_IMPORT)->isEnabled();
            bool failed = false;
            for (const QString& t : s.home.ui.MessageTexts()) failed = failed || t.startsWith(Msg("IDS_MESSAGE58"));
            if (dlg.isVisible() && (refused || failed)) dlg.reject();
        });
        watch->start(50);
    });
    s.app.GetMainFrame()->OnCommand(ID_FILE_IMPORT_DATA);
}

// Waits for the case window of the case (a new window, not one still open
// from before).
bool WaitForCaseWindow(shelltest::CaseApp& s, int id, CWaveChildFrame* before = nullptr) {
    return QTest::qWaitFor(
        [&] { return CaseWindow(s) != nullptr && CaseWindow(s) != before && g_patientInfo.m_nOrderID == id; }, 30000);
}

QAction* MenuCommand(QMainWindow* main, int id) {
    for (QAction* top : main->menuBar()->actions()) {
        if (!top->menu()) continue;
        for (QAction* a : top->menu()->actions())
            if (a->data().toInt() == id) return a;
    }
    return nullptr;
}

}  // namespace

// A QEL320 card imports with the QEL320 settings while a PSG case is open,
// and a DT card while a QEL320 case is open.
TEST(ClinicianRoad, ACardImportsWhateverCaseIsOpen) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    const QString psg = WriteCard(s.home.path() + QStringLiteral("/psg"), "PSG", fixtures::SourceKind::Dt, 21);
    ImportThroughTheDialog(s, psg, true);
    ASSERT_TRUE(WaitForCaseWindow(s, 1)) << (s.home.ui.MessageTexts().empty() ? std::string() : s.home.ui.MessageTexts()[0].toStdString());
    EXPECT_EQ(g_strProject, QStringLiteral("PSG"));

    const QString qel320 = WriteCard(s.home.path() + QStringLiteral("/qel320"), "QEL320", fixtures::SourceKind::Bin, 22);
    CWaveChildFrame* psgWindow = CaseWindow(s);
    ImportThroughTheDialog(s, qel320, true);
    ASSERT_TRUE(WaitForCaseWindow(s, 2, psgWindow)) << (s.home.ui.MessageTexts().empty() ? std::string() : s.home.ui.MessageTexts()[0].toStdString());
    EXPECT_TRUE(s.home.ui.MessageTexts().empty()) << s.home.ui.MessageTexts()[0].toStdString();
    EXPECT_EQ(g_strProject, QStringLiteral("QEL320"));

    const QString dt = WriteCard(s.home.path() + QStringLiteral("/psg2"), "PSG", fixtures::SourceKind::Dt, 23);
    ImportThroughTheDialog(s, dt, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CaseCount(s.home.path()) == 3; }, 30000));
    EXPECT_TRUE(s.home.ui.MessageTexts().empty()) << s.home.ui.MessageTexts()[0].toStdString();
}

// A card read with settings that do not fit says so in the clinician's words.
TEST(ClinicianRoad, AFailedImportNamesItsCause) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    // A QEL320 channel list that no longer adds up to the recorder's blocks.
    const QString config = s.home.path() + QStringLiteral("/config/sysconfig.xml");
    QFile f(config);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray xml = f.readAll();
    f.close();
    const int qel = static_cast<int>(xml.indexOf("<QEL320"));
    ASSERT_GE(qel, 0);
    const int samples = static_cast<int>(xml.indexOf("Samples", qel));
    ASSERT_GT(samples, qel);
    const int quote = static_cast<int>(xml.indexOf('"', samples));
    const int end = static_cast<int>(xml.indexOf('"', quote + 1));
    xml.replace(quote + 1, end - quote - 1, "7");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(xml);
    f.close();

    const QString card = WriteCard(s.home.path() + QStringLiteral("/qel320"), "QEL320", fixtures::SourceKind::Bin, 24);
    ImportThroughTheDialog(s, card, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.home.ui.MessageTexts().empty(); }, 30000));
    const QString text = s.home.ui.MessageTexts().back();
    EXPECT_TRUE(text.startsWith(Msg("IDS_MESSAGE58"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("DoConvert2Edf"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QEL320"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QFileInfo(card).fileName())) << text.toStdString();
    EXPECT_EQ(CaseCount(s.home.path()), 0);
}

// A card cut short and without its start is imported only on the user's word;
// the same card twice is named as the case it already is.
TEST(ClinicianRoad, TruncatedAndDuplicateCardsAreAskedAbout) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    const QString card = WriteCard(s.home.path() + QStringLiteral("/card"), "QEL320", fixtures::SourceKind::Bin, 25, 0.3);
    QFile whole(card);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray head = whole.read(500000);
    whole.close();
    const QString cut = s.home.path() + QStringLiteral("/card/copy.BIN");
    QFile part(cut);
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write(head);
    part.close();

    // Enter on the question (its default button) imports nothing.
    ImportThroughTheDialog(s, cut, false);
    ASSERT_FALSE(s.home.ui.CallsOf(platform::UiCall::Message).empty());
    platform::UiCall asked = s.home.ui.CallsOf(platform::UiCall::Message).front();
    EXPECT_TRUE(asked.text.contains(Msg("IDS_CARD_START_UNREAD").section(QLatin1Char('%'), 0, 0))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(QStringLiteral("copy.BIN"))) << asked.text.toStdString();
    EXPECT_TRUE(asked.text.contains(Msg("IDS_CARD_CUT_SHORT").section(QLatin1Char('%'), 0, 0).trimmed()))
        << asked.text.toStdString();
    EXPECT_EQ(asked.buttons, platform::MB_YESNO);
    EXPECT_EQ(asked.defaultButton, 1) << "No is the default";
    QTest::qWait(200);
    EXPECT_EQ(CaseCount(s.home.path()), 0);

    // The whole card goes in; the same card again is named and refused on Enter.
    s.home.ui.ClearCalls();
    ImportThroughTheDialog(s, card, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return CaseCount(s.home.path()) == 1; }, 30000));
    EXPECT_TRUE(s.home.ui.MessageTexts().empty()) << s.home.ui.MessageTexts()[0].toStdString();
    ImportThroughTheDialog(s, card, false);
    ASSERT_EQ(s.home.ui.MessageTexts().size(), 1u);
    const QString again = s.home.ui.MessageTexts()[0];
    EXPECT_TRUE(again.contains(Msg("IDS_CARD_ALREADY_CASE").section(QLatin1Char('%'), 0, 0))) << again.toStdString();
    EXPECT_TRUE(again.contains(QStringLiteral(" 1 ")) || again.contains(QStringLiteral(" 1（")) ||
                again.contains(QStringLiteral("1 (")))
        << again.toStdString();
    QTest::qWait(200);
    EXPECT_EQ(CaseCount(s.home.path()), 1);
    // On the user's Yes it becomes a second case.
    s.home.ui.QueueAnswer(platform::IDYES);
    ImportThroughTheDialog(s, card, false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return CaseCount(s.home.path()) == 2; }, 30000));
}

// From an open case, the File menu leads to the case library (asking about
// unsaved edits first) and closes the case back to the start screen; the
// program's settings are reachable from the case window.
TEST(ClinicianRoad, TheCaseWindowLeadsBackToTheLibraryAndTheStartScreen) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    const QString card = WriteCard(s.home.path() + QStringLiteral("/card"), "TX41", fixtures::SourceKind::Bin, 26);
    ImportThroughTheDialog(s, card, true);
    ASSERT_TRUE(WaitForCaseWindow(s, 1));
    CMainFrame* main = s.app.GetMainFrame();
    QAction* library = MenuCommand(main, ID_SYS_CASEMANAGE);
    QAction* close = MenuCommand(main, ID_CLOSE_CASE);
    QAction* program = MenuCommand(main, ID_GLOBAL_SET_PROGRAM);
    ASSERT_NE(library, nullptr);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(library->text(), UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_CASEMAGE_DIALOG")));
    EXPECT_EQ(close->text(), UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_CLOSE_CASE")));

    // An edit, then the case library: Cancel on the question keeps the case and its edit.
    ASSERT_TRUE(g_eventStore.AddEvent({5, 0, 1000, 9000, 0}));
    ASSERT_TRUE(CaseWindow(s)->HasUnsavedEdits());
    const size_t dialogs = s.home.ui.CallsOf(platform::UiCall::Dialog).size();
    s.home.ui.QueueAnswer(platform::IDCANCEL);
    library->trigger();
    EXPECT_EQ(s.home.ui.CallsOf(platform::UiCall::Dialog).size(), dialogs) << "no case library on Cancel";
    ASSERT_NE(CaseWindow(s), nullptr);
    EXPECT_TRUE(CaseWindow(s)->HasUnsavedEdits());
    // Yes saves, and the library opens over the case.
    s.home.ui.QueueAnswer(platform::IDYES);
    QString title;
    s.home.ui.QueueDialog([&title](QDialog& dlg) {
        title = dlg.windowTitle();
        dlg.reject();
    });
    library->trigger();
    EXPECT_FALSE(title.isEmpty());
    ASSERT_NE(CaseWindow(s), nullptr);
    EXPECT_FALSE(CaseWindow(s)->HasUnsavedEdits());

    // The program's settings from the case window edit the program's file.
    QString edited;
    s.home.ui.QueueDialog([&edited](QDialog& dlg) {
        edited = static_cast<CGlobalSetDlg&>(dlg).windowTitle();
        dlg.reject();
    });
    program->trigger();
    EXPECT_EQ(edited, UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_GLOBAL_SETTING_DLG")));

    // Close case: back to the start screen with the program's settings.
    close->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(CaseWindow(s), nullptr);
    EXPECT_NE(dynamic_cast<CChildFrame*>(main->GetActiveFrame()), nullptr);
    EXPECT_EQ(g_patientInfo.m_nOrderID, 0);
    EXPECT_EQ(QFileInfo(g_strConfigPath), QFileInfo(s.home.path() + QStringLiteral("/config/sysconfig.xml")));
}

// A card imported and opened straight away while an edited case is shown:
// the shown case's edits are saved or dropped on the user's answer.
TEST(ClinicianRoad, OpeningAnImportedCardAsksAboutTheShownCasesEdits) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    const QString cards = s.home.path() + QStringLiteral("/cards");
    ImportThroughTheDialog(s, WriteCard(cards + "1", "TX41", fixtures::SourceKind::Bin, 31), true);
    ASSERT_TRUE(WaitForCaseWindow(s, 1));
    auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    auto questions = [&s] {
        const QString question = UiText(QStringLiteral("Case Window"), QStringLiteral("IDS_SAVE_EDITS_QUESTION"));
        int n = 0;
        for (const QString& t : s.home.ui.MessageTexts()) n += t == question;
        return n;
    };
    const QString first = s.home.path() + QStringLiteral("/Case/1/res/all.evt");
    const QByteArray firstSaved = bytes(first);
    ASSERT_FALSE(firstSaved.isEmpty());
    ASSERT_TRUE(g_eventStore.AddEvent({5, 0, 1000, 9000, 0}));
    ASSERT_TRUE(CaseWindow(s)->HasUnsavedEdits());

    // No: the first case keeps what was saved.
    s.home.ui.QueueAnswer(platform::IDNO);
    CWaveChildFrame* shown = CaseWindow(s);
    ImportThroughTheDialog(s, WriteCard(cards + "2", "TX41", fixtures::SourceKind::Bin, 32), true);
    ASSERT_TRUE(WaitForCaseWindow(s, 2, shown));
    EXPECT_EQ(questions(), 1);
    EXPECT_EQ(bytes(first), firstSaved);

    // Yes: the second case's edit is written before the third case opens.
    const QString second = s.home.path() + QStringLiteral("/Case/2/res/all.evt");
    const QByteArray secondSaved = bytes(second);
    ASSERT_TRUE(g_eventStore.AddEvent({5, 0, 2000, 12000, 0}));
    s.home.ui.QueueAnswer(platform::IDYES);
    shown = CaseWindow(s);
    ImportThroughTheDialog(s, WriteCard(cards + "3", "TX41", fixtures::SourceKind::Bin, 33), true);
    ASSERT_TRUE(WaitForCaseWindow(s, 3, shown));
    EXPECT_EQ(questions(), 2);
    EXPECT_NE(bytes(second), secondSaved);
    EventStore back;
    ASSERT_EQ(back.Load(second), 1);
    bool kept = false;
    for (const auto& type : back.GetTypeRecords())
        for (const auto& e : type.events) kept = kept || (e.Begin == 2000 && e.End == 12000);
    EXPECT_TRUE(kept);
}

// OK refuses values that contradict each other and names both fields;
// nothing is written.
TEST(ClinicianRoad, ContradictingSettingsAreRefusedOnOk) {
    struct Case {
        bool spo2;
        const char* lower;
        const char* lowerText;
        const char* upper;
        const char* upperText;
    };
    const Case cases[] = {
        {true, "MinSpO2", "99", "MaxSpO2", "50"},
        {true, "ModerateThres", "85", "MildThres", "70"},
        {true, "SevereThres", "85", "ModerateThres", "80"},
        {false, "AMinTime", "150", "AMaxTime", "120"},
        {false, "MildThres", "20", "ModerateThres", "15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lower);
        shelltest::CaseApp s;
        s.app.OpenStartDocument(1);
        QFile f(g_strConfigPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        std::vector<QString> shown;
        QString label;
        s.home.ui.QueueDialog([&](QDialog& dlg) {
            auto& set = static_cast<CGlobalSetDlg&>(dlg);
            CParamGridPage* page = c.spo2 ? static_cast<CParamGridPage*>(set.m_pSpO2) : set.m_pFlow;
            for (const ParamGridField& g : page->GridFields())
                if (qstrcmp(g.attribute, c.lower) == 0) label = UiText(QStringLiteral("Param Setting"), QLatin1String(g.key));
            for (const auto& [attribute, text] : {std::pair{c.lower, c.lowerText}, std::pair{c.upper, c.upperText}}) {
                QLineEdit* edit = page->Edit(attribute);
                edit->selectAll();
                QTest::keyClicks(edit, QLatin1String(text));
            }
            QTest::mouseClick(control<QPushButton>(&dlg, platform::IDOK), Qt::LeftButton);
            shown = s.home.ui.MessageTexts();
            EXPECT_TRUE(dlg.isVisible()) << "the dialog stays open";
            dlg.reject();
        });
        s.app.OnCommand(ID_GLOBAL_SET);
        ASSERT_EQ(shown.size(), 1u) << shown.front().toStdString() << " / " << shown.back().toStdString();
        ASSERT_FALSE(label.isEmpty());
        EXPECT_TRUE(shown[0].contains(label)) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String(c.lowerText))) << shown[0].toStdString();
        EXPECT_TRUE(shown[0].contains(QLatin1String(c.upperText))) << shown[0].toStdString();
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        f.close();
    }
}

// The colour palette opened from the channels page of the (modal) global
// settings dialog takes the user's click: the channel gets the cell's colour.
TEST(ClinicianRoad, ThePaletteTakesAClickInsideTheModalSettingsDialog) {
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    COLORREF before = 0, after = 0, cell = 0;
    bool paletteSeen = false;
    s.home.ui.QueueDialog([&](QDialog& dlg) {
        auto& set = static_cast<CGlobalSetDlg&>(dlg);
        control<QTreeWidget>(&dlg, CGlobalSetDlg::IDC_TREE)->setCurrentItem(set.ItemOf(set.m_pChannels));
        CColorListCtrl* list = set.m_pChannels->List();
        ASSERT_GT(list->GetItemCount(), 0);
        auto* style = static_cast<tCHAN_STYLE*>(list->GetItemData(0));
        before = style->Color;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dlg));
        const QPoint colourCell = list->GetSubItemRect(0, 1).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, colourCell);
        CColorPaletteWnd* palette = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<CColorPaletteWnd*>(w); p && p->isVisible()) palette = p;
        ASSERT_NE(palette, nullptr);
        paletteSeen = true;
        // A cell whose colour differs from the channel's.
        int index = 0;
        while (index < kPaletteCellCount - 1 && PaletteCellColor(index) == before) ++index;
        cell = PaletteCellColor(index);
        const QPoint at = PaletteCellRect(index).center() + QPoint(1, 1);  // inside the one-pixel border
        EXPECT_TRUE(QTest::qWaitForWindowExposed(palette));
        // The pointer moves onto the cell (the offscreen platform has no
        // cursor to move, so the move comes as the event a real one makes),
        // then the click goes the way a user's does, through the modal dialog.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), palette->mapToGlobal(QPointF(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(palette, &move);
        EXPECT_EQ(palette->HotCell(), index);
        QTest::mouseClick(palette, Qt::LeftButton, {}, at);
        after = style->Color;
        dlg.reject();
    });
    s.app.OnCommand(ID_GLOBAL_SET);
    ASSERT_TRUE(paletteSeen);
    EXPECT_NE(cell, before);
    EXPECT_EQ(after, cell);
}

// Choosing Chinese in the settings switches Qt's own texts at once: a
// standard Cancel button shown afterwards speaks Chinese, and back.
TEST(ClinicianRoad, TheLanguageSwitchesQtsOwnTextsLive) {
    const auto cancelText = [] {
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        return box.button(QDialogButtonBox::Cancel)->text();
    };
    shelltest::CaseApp s;
    s.app.OpenStartDocument(1);
    const QString english = cancelText();
    for (const char* language : {"Chinese", "English"}) {
        s.home.ui.QueueDialog([language](QDialog& dlg) {
            auto& set = static_cast<CGlobalSetDlg&>(dlg);
            control<QTreeWidget>(&dlg, CGlobalSetDlg::IDC_TREE)->setCurrentItem(set.ItemOf(set.m_pLanguage));
            QComboBox* combo = set.m_pLanguage->Combo();
            const int wanted = combo->findText(QLatin1String(language));
            ASSERT_GE(wanted, 0);
            while (combo->currentIndex() != wanted)
                QTest::keyClick(combo, combo->currentIndex() < wanted ? Qt::Key_Down : Qt::Key_Up);
            QTest::mouseClick(control<QPushButton>(&dlg, platform::IDOK), Qt::LeftButton);
        });
        s.app.OnCommand(ID_GLOBAL_SET);
        EXPECT_EQ(g_strAppliedLanguage, QLatin1String(language));
        if (QLatin1String(language) == QLatin1String("Chinese")) {
            EXPECT_EQ(cancelText(), QStringLiteral("取消"));
            EXPECT_EQ(MenuCommand(s.app.GetMainFrame(), ID_SYS_CASEMANAGE)->text(),
                      UiText(QStringLiteral("Case Manage"), QStringLiteral("IDS_CASEMAGE_DIALOG")));
        } else {
            EXPECT_EQ(cancelText(), english);
        }
    }
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
}
