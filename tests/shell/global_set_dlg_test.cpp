#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "app/analysis_params.h"
#include "app/app_globals.h"
#include "app/hospital_info.h"
#include "app/ini_profile_file.h"
#include "app/language_texts.h"
#include "app/mark_settings.h"
#include "app/settings_set.h"
#include "app/show_chan_style.h"
#include "shell/chan_info_dlg.h"
#include "shell/flow_property_page.h"
#include "shell/global_set_dlg.h"
#include "shell/hospital_info_dlg.h"
#include "shell/language_set_dlg.h"
#include "shell/main_frame.h"
#include "shell/mark_edit_dlg.h"
#include "shell/mark_set_dlg.h"
#include "shell/spo2_property_page.h"
#include "shell/system_options_page.h"
#include "app/utilities.h"
#include "app/xml_file.h"
#include "controls/ui/color_list_ctrl.h"
#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/color_picker_button.h"
#include "controls/ui/edit_list_ctrl.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "review/ui/wave_child_frame.h"
#include "tests/shell/shell_test_case.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The dialog over the program's configuration, initialised as when it opens.
struct OpenDialog {
    explicit OpenDialog(shelltest::CaseApp& s) : dlg(g_strConfigPath, s.app.GetMainFrame()) {
        dlg.SetCaption(QStringLiteral("Global settings"));
        dlg.OnInitDialog();
    }
    CGlobalSetDlg dlg;
};

// Lines of the file that differ; both files must have the same line count.
QList<QByteArray> ChangedLines(const QByteArray& before, const QByteArray& after) {
    const QList<QByteArray> a = before.split('\n');
    const QList<QByteArray> b = after.split('\n');
    EXPECT_EQ(a.size(), b.size());
    QList<QByteArray> out;
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i]) out << b[i].trimmed();
    return out;
}

// Catches the main frame's private messages instead of running them.
struct MessageCatcher : QObject {
    explicit MessageCatcher(QObject* target) { target->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != CFrameMessageEvent::EventType()) return false;
        const auto* m = static_cast<CFrameMessageEvent*>(e);
        posted.push_back({m->m_nMessage, m->m_wParam, m->m_lParam});
        return true;
    }
    std::vector<std::tuple<int, long long, long long>> posted;
};

// The second event type of the configuration becomes a user's own one, whose name may change.
void MakeSecondMarkNameEditable() {
    XmlFile file;
    ASSERT_TRUE(file.Load(g_strConfigPath));
    TiXmlElement* name = xml::Child(xml::NumberedChild(xml::Child(file.Root(), "Mark"), "Mark", 2), "MarkName");
    ASSERT_NE(name, nullptr);
    name->SetAttribute("ReadOnly", 0);
    ASSERT_TRUE(file.Save());
}

void OpenCaseWindow(shelltest::CaseApp& s) {
    ASSERT_TRUE(shelltest::WriteRecording(s.CaseFolder(), shelltest::SevenLabels()));
    s.OpenCase();
    ASSERT_NE(dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame()), nullptr);
}

}  // namespace

TEST(GlobalSetDlg, OpensOnHospitalPageAndTheParameterEntryIsNeverAPage) {
    shelltest::CaseApp s;
    OpenDialog o(s);
    QTreeWidget* tree = o.dlg.Tree();
    ASSERT_EQ(platform::controlId(tree), 1001);
    const QString g = QStringLiteral("Global Setting");
    const QString p = QStringLiteral("Param Setting");
    const QStringList roots = {UiText(g, QStringLiteral("IDS_HOSPITAL_INFO")), UiText(g, QStringLiteral("IDS_CHANNEL_SETTING")), UiText(g, QStringLiteral("IDS_MARK")),
                               UiText(g, QStringLiteral("IDS_PARAM_SETTING")), UiText(g, QStringLiteral("IDS_LANGUAGE")),
                               UiText(QStringLiteral("Reg App"), QStringLiteral("otherset"))};
    ASSERT_EQ(tree->topLevelItemCount(), roots.size());
    for (int i = 0; i < roots.size(); ++i) EXPECT_EQ(tree->topLevelItem(i)->text(0), roots[i]) << i;
    QTreeWidgetItem* param = tree->topLevelItem(3);
    ASSERT_EQ(param->childCount(), 2);
    EXPECT_EQ(param->child(0)->text(0), UiText(p, QStringLiteral("IDS_PROPPAGE_SPO2")));
    EXPECT_EQ(param->child(1)->text(0), UiText(p, QStringLiteral("IDS_PROPPAGE_FLOW")));
    EXPECT_TRUE(param->isExpanded());
    EXPECT_EQ(o.dlg.CurrentPage(), o.dlg.m_pHospital);
    EXPECT_EQ(o.dlg.windowTitle(), QStringLiteral("Global settings"));

    // One page at a time; the parameter entry keeps the page shown.
    tree->setCurrentItem(param->child(0));
    EXPECT_EQ(o.dlg.CurrentPage(), o.dlg.m_pSpO2);
    tree->setCurrentItem(param);
    EXPECT_EQ(o.dlg.CurrentPage(), o.dlg.m_pSpO2);
    o.dlg.show();
    int shown = 0;
    for (CSettingsPage* page : std::initializer_list<CSettingsPage*>{o.dlg.m_pHospital, o.dlg.m_pChannels, o.dlg.m_pMarks,
                                                                      o.dlg.m_pLanguage, o.dlg.m_pSpO2, o.dlg.m_pFlow,
                                                                      o.dlg.m_pOptions})
        shown += page->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(o.dlg.m_pSpO2->isVisible());
    o.dlg.done(QDialog::Rejected);
}

TEST(GlobalSetDlg, OkWithoutChangesLeavesTheFileByteForByte) {
    shelltest::CaseApp s;
    const QByteArray before = ReadAll(g_strConfigPath);
    ASSERT_FALSE(before.isEmpty());
    OpenDialog o(s);
    o.dlg.OnOK();
    EXPECT_EQ(o.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ReadAll(g_strConfigPath), before);
}

TEST(GlobalSetDlg, OkWritesEveryPagesPartAndNothingElse) {
    shelltest::CaseApp s;
    const QByteArray before = ReadAll(g_strConfigPath);
    OpenDialog o(s);
    // Hospital: typed text with surrounding blanks, stored trimmed as hex.
    platform::control<QLineEdit>(o.dlg.m_pHospital, 1025)->setText(QStringLiteral("  abc "));
    platform::control<QPlainTextEdit>(o.dlg.m_pHospital, 1017)->setPlainText(QStringLiteral("Road 1\nCity"));
    // Channels: the first listed channel gets a colour and is hidden.
    CColorListCtrl* list = o.dlg.m_pChannels->List();
    ASSERT_GT(list->GetItemCount(), 0);
    auto* style = static_cast<tCHAN_STYLE*>(list->GetItemData(0));
    const int styleId = style->ID;
    style->Color = 0x00123456;
    o.dlg.m_pChannels->OnClickList(0, 2);
    EXPECT_EQ(style->IsVisible, 0);
    // Language, SpO2 parameter, options.
    QComboBox* combo = o.dlg.m_pLanguage->Combo();
    combo->setCurrentIndex(combo->findText(QStringLiteral("Chinese")));
    o.dlg.m_pLanguage->OnSelChange();
    o.dlg.m_pSpO2->Edit("MaxTime")->setText(QStringLiteral("90"));
    o.dlg.m_pFlow->Edit("AMinTime")->setText(QStringLiteral("11"));
    platform::control<QCheckBox>(o.dlg.m_pOptions, 1159)->click();  // test mode lets showRR on
    platform::control<QCheckBox>(o.dlg.m_pOptions, 1160)->click();
    platform::control<QCheckBox>(o.dlg.m_pOptions, 1161)->click();
    o.dlg.OnOK();
    EXPECT_EQ(o.dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(s.home.ui.MessageTexts().empty());

    HospitalInfo hospital;
    hospital.ReadHospitalInfo(g_strConfigPath);
    EXPECT_EQ(hospital.Name, QStringLiteral("abc"));
    EXPECT_EQ(hospital.Address, QStringLiteral("Road 1\r\nCity"));
    CShowChanStyle styles;
    styles.Load(g_strConfigPath);
    ASSERT_NE(styles.Find(styleId), nullptr);
    EXPECT_EQ(styles.Find(styleId)->Color, 0x00123456u);
    EXPECT_EQ(styles.Find(styleId)->IsVisible, 0);
    SpO2Params spo2;
    spo2.LoadParams(g_strConfigPath);
    EXPECT_EQ(spo2.MaxTime, 90);
    FlowParams flow;
    flow.LoadParams(g_strConfigPath);
    EXPECT_EQ(flow.AMinTime, 11);
    IniProfileFile ini(s.home.ini());
    EXPECT_EQ(ini.GetInt(QStringLiteral("Globalset"), QStringLiteral("testmode"), -1), 1);
    EXPECT_EQ(ini.GetInt(QStringLiteral("Globalset"), QStringLiteral("showRR"), -1), 1);
    EXPECT_EQ(ini.GetInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), -1), 0);  // was 1, clicked off
    EXPECT_EQ(g_strLanguage, QStringLiteral("Chinese"));

    // Only the lines of what the pages own changed.
    const QList<QByteArray> changed = ChangedLines(before, ReadAll(g_strConfigPath));
    ASSERT_EQ(changed.size(), 5) << changed.join('\n').toStdString();
    EXPECT_EQ(changed[0], QByteArray("<Language ID=\"Chinese\" />"));
    EXPECT_TRUE(changed[1].startsWith("<HospitalInf Name=\"616263\" ")) << changed[1].toStdString();
    EXPECT_TRUE(changed[1].contains("Address=\"526F616420310D0A43697479\"")) << changed[1].toStdString();
    EXPECT_TRUE(changed[2].contains("Color=\"86,52,18\" IsVisible=\"0\"")) << changed[2].toStdString();
    EXPECT_TRUE(changed[3].startsWith("<CSpO2PropertyPage MaxTime=\"90\" MinTime=\"3\""));
    EXPECT_TRUE(changed[4].startsWith("<CFlowPropertyPage ApneaThres=\"90\" AMinTime=\"11\""));
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
}

TEST(GlobalSetDlg, CancelSavesNothing) {
    shelltest::CaseApp s;
    const QByteArray config = ReadAll(g_strConfigPath);
    const QByteArray ini = ReadAll(s.home.ini());
    OpenDialog o(s);
    platform::control<QLineEdit>(o.dlg.m_pHospital, 1025)->setText(QStringLiteral("Changed"));
    o.dlg.m_pSpO2->Edit("MinTime")->setText(QStringLiteral("7"));
    platform::control<QCheckBox>(o.dlg.m_pOptions, 1159)->click();
    o.dlg.reject();
    EXPECT_EQ(o.dlg.result(), QDialog::Rejected);
    EXPECT_FALSE(o.dlg.Saved());
    EXPECT_EQ(ReadAll(g_strConfigPath), config);
    EXPECT_EQ(ReadAll(s.home.ini()), ini);
}

TEST(GlobalSetDlg, ValueOutOfRangeIsRefusedNamingTheFieldAndNothingIsSaved) {
    struct Case {
        const char* attribute;
        const char* text;
        bool spo2;
    };
    for (const Case& c : {Case{"MaxTime", "9999", true}, Case{"Desaturation", "0", true}, Case{"MinSpO2", "-5", true},
                          Case{"SwingInd", "2.5", true}, Case{"RelateSpO2", "2", false}, Case{"Delay", "", false}}) {
        shelltest::CaseApp s;
        const QByteArray config = ReadAll(g_strConfigPath);
        OpenDialog o(s);
        platform::control<QLineEdit>(o.dlg.m_pHospital, 1025)->setText(QStringLiteral("Not saved"));
        CParamGridPage* page = c.spo2 ? static_cast<CParamGridPage*>(o.dlg.m_pSpO2) : o.dlg.m_pFlow;
        page->Edit(c.attribute)->setText(QString::fromLatin1(c.text));
        o.dlg.OnOK();
        EXPECT_NE(o.dlg.result(), QDialog::Accepted) << c.attribute;
        EXPECT_EQ(ReadAll(g_strConfigPath), config) << c.attribute;
        EXPECT_EQ(o.dlg.CurrentPage(), page) << c.attribute;
        EXPECT_EQ(page->Edit(c.attribute)->text(), QString::fromLatin1(c.text)) << "never clipped";
        const std::vector<QString> messages = s.home.ui.MessageTexts();
        ASSERT_EQ(messages.size(), 1u) << c.attribute;
        for (const ParamGridField& f : page->GridFields()) {
            if (qstrcmp(f.attribute, c.attribute) != 0) continue;
            EXPECT_TRUE(messages[0].contains(UiText(QStringLiteral("Param Setting"), QString::fromLatin1(f.key))));
            EXPECT_TRUE(messages[0].contains(QStringLiteral(" %1 ").arg(f.min))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QStringLiteral(" %1.").arg(f.max))) << messages[0].toStdString();
        }
        o.dlg.done(QDialog::Rejected);
    }
}

TEST(GlobalSetDlg, FailedSaveIsToldAndTheDialogStaysOpen) {
    shelltest::CaseApp s;
    // A folder where SysSetting.ini should be: the switches cannot be written.
    QFile::remove(s.home.ini());
    ASSERT_TRUE(QDir().mkpath(s.home.ini()));
    OpenDialog o(s);
    platform::control<QLineEdit>(o.dlg.m_pHospital, 1025)->setText(QStringLiteral("Kept"));
    o.dlg.OnOK();
    EXPECT_NE(o.dlg.result(), QDialog::Accepted);
    const std::vector<QString> messages = s.home.ui.MessageTexts();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(UiText(QStringLiteral("Reg App"), QStringLiteral("otherset"))));
    EXPECT_FALSE(messages[0].contains(UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_HOSPITAL_INFO"))));
    // The pages that could save did; the caller reloads them even after a cancel.
    HospitalInfo hospital;
    hospital.ReadHospitalInfo(g_strConfigPath);
    EXPECT_EQ(hospital.Name, QStringLiteral("Kept"));
    EXPECT_TRUE(o.dlg.Saved());
}

TEST(GlobalSetDlg, StartMenuCommandOpensTheDialogAndReloadsTheSettings) {
    shelltest::CaseApp s;
    s.home.ui.QueueDialog([](QDialog& d) {
        auto& dlg = dynamic_cast<CGlobalSetDlg&>(d);
        platform::control<QLineEdit>(dlg.m_pHospital, 1013)->setText(QStringLiteral("Dr Wu"));
        dlg.accept();
    });
    s.app.OnGlobalSettings();
    EXPECT_EQ(s.home.ui.CallsOf(platform::UiCall::Dialog).size(), 1u);
    ASSERT_NE(g_pSettingsSet, nullptr);
    EXPECT_EQ(g_pSettingsSet->m_HospitalInfo.Operator, QStringLiteral("Dr Wu"));
}

TEST(GlobalSetDlg, ChangedLanguageRetitlesTheOpenCaseWindow) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    OpenCaseWindow(s);
    auto* wave = dynamic_cast<CWaveChildFrame*>(s.app.GetMainFrame()->GetActiveFrame());
    const QString english = wave->windowTitle();
    OpenDialog o(s);
    QComboBox* combo = o.dlg.m_pLanguage->Combo();
    combo->setCurrentIndex(combo->findText(QStringLiteral("Chinese")));
    o.dlg.m_pLanguage->OnSelChange();
    o.dlg.OnOK();
    EXPECT_EQ(s.app.GetMainFrame()->GetActiveFrame(), wave) << "not reopened";
    EXPECT_EQ(g_strAppliedLanguage, QStringLiteral("Chinese"));
    EXPECT_NE(wave->windowTitle(), english);
    EXPECT_TRUE(wave->windowTitle().contains(CWaveChildFrame::CaseCaption())) << wave->windowTitle().toStdString();
    EXPECT_EQ(platform::control<QPushButton>(&o.dlg, 2)->text(), QStringLiteral("取消"));
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
}

TEST(GlobalSetDlg, ChangedSpO2ParametersReprocessOnlyAnOpenCase) {
    struct Case {
        bool caseWindow;
        const char* maxTime;
        bool posted;
    };
    for (const Case& c : {Case{true, "90", true}, Case{true, "120", false}, Case{false, "90", false}}) {
        shelltest::CaseApp s;
        shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
        if (c.caseWindow) OpenCaseWindow(s);
        MessageCatcher catcher(s.app.GetMainFrame());
        OpenDialog o(s);
        o.dlg.m_pSpO2->Edit("MaxTime")->setText(QString::fromLatin1(c.maxTime));  // 120 is the shipped value
        o.dlg.m_pFlow->Edit("AMinTime")->setText(QStringLiteral("12"));          // airflow alone does not
        o.dlg.OnOK();
        QCoreApplication::sendPostedEvents();
        using Posted = std::tuple<int, long long, long long>;
        const std::vector<Posted> expected =
            c.posted ? std::vector<Posted>{{int(WM_OPEN_CASE_IN_WAVE), 0, 2}} : std::vector<Posted>{};
        EXPECT_EQ(catcher.posted, expected) << c.caseWindow << c.maxTime;
    }
}

TEST(SystemOptionsPage, RespirationRateOnlyInTestMode) {
    struct Case {
        int testmode, showRR;  // in the file
        int click;             // box clicked, 0 none
        int testmodeAfter, showRRAfter;
        bool showRREnabled;
    };
    for (const Case& c : {Case{0, 1, 0, 0, 0, false}, Case{1, 1, 0, 1, 1, true}, Case{1, 1, 1159, 0, 0, false},
                          Case{0, 0, 1159, 1, 0, true}, Case{1, 0, 1160, 1, 1, true}}) {
        shelltest::Home home;
        IniProfileFile ini(home.ini());
        ini.WriteInt(QStringLiteral("Globalset"), QStringLiteral("testmode"), c.testmode);
        ini.WriteInt(QStringLiteral("Globalset"), QStringLiteral("showRR"), c.showRR);
        SystemOptionsPage page;
        page.OnInitDialog();
        if (c.click) platform::control<QCheckBox>(&page, c.click)->click();
        EXPECT_EQ(page.testmode, c.testmodeAfter) << c.testmode << c.showRR << c.click;
        EXPECT_EQ(page.showRR, c.showRRAfter) << c.testmode << c.showRR << c.click;
        EXPECT_EQ(platform::control<QCheckBox>(&page, 1160)->isEnabled(), c.showRREnabled);
        EXPECT_EQ(platform::control<QCheckBox>(&page, 1160)->isChecked(), c.showRRAfter == 1);
    }
}

TEST(SystemOptionsPage, MissingIniStartsClearedAndOkCreatesIt) {
    shelltest::Home home;
    QFile::remove(home.ini());
    SystemOptionsPage page;
    page.OnInitDialog();
    for (int id : {1159, 1160, 1161}) EXPECT_FALSE(platform::control<QCheckBox>(&page, id)->isChecked()) << id;
    platform::control<QCheckBox>(&page, 1161)->click();
    EXPECT_TRUE(page.OnOK());
    EXPECT_EQ(IniProfileFile(home.ini()).GetInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 0), 1);
}

TEST(MarkEditDlg, NameKeepsEighteenChineseCharactersAndCutsLongerToFortyBytes) {
    shelltest::Home home;
    const QString eighteen(18, QChar(0x6C49));
    CMarkEditDlg dlg(QString(), 0, false, false);
    QLineEdit* edit = platform::control<QLineEdit>(&dlg, 1011);
    ASSERT_NE(edit, nullptr);
    edit->setText(eighteen);
    EXPECT_EQ(edit->text(), eighteen);
    edit->setText(QString(30, QChar(0x6C49)));
    EXPECT_LE(WideToNarrow(edit->text()).size(), 40u);
    EXPECT_GE(edit->text().size(), 18);
    edit->setText(QString(41, QLatin1Char('a')));
    EXPECT_EQ(edit->text().size(), 40);
}

TEST(MarkSetDlg, EditDialogChangesWhatTheTypeAllowsAndOkWritesTheMarkList) {
    shelltest::CaseApp s;
    MakeSecondMarkNameEditable();
    OpenDialog o(s);
    CMarkSetDlg* page = o.dlg.m_pMarks;
    ASSERT_GE(page->List()->GetItemCount(), 2);
    const MarkRecord fixedBefore = page->m_marks.GetMarks()[0];
    ASSERT_TRUE(fixedBefore.MarkNameReadOnly);
    const QString name = QString(18, QChar(0x4E8B));
    for (int row : {0, 1}) {
        s.home.ui.QueueDialog([&](QDialog& d) {
            auto& edit = dynamic_cast<CMarkEditDlg&>(d);
            EXPECT_EQ(edit.NameEdit()->isReadOnly(), row == 0);
            edit.NameEdit()->setText(name);
            EXPECT_EQ(edit.NameEdit()->text(), name) << "18 CJK characters fit";
            edit.findChild<CColorPickerButton*>()->SetColor(0x00102030);
            d.accept();
        });
        EXPECT_TRUE(page->EditRow(row));
    }
    EXPECT_EQ(page->List()->GetItemText(1, 1), name);
    EXPECT_EQ(page->List()->GetItemText(0, 1), page->ShownName(fixedBefore));
    o.dlg.OnOK();
    EXPECT_EQ(o.dlg.result(), QDialog::Accepted);
    MarkSettings marks;
    marks.Load(g_strConfigPath);
    ASSERT_GE(marks.GetMarks().size(), 2u);
    EXPECT_EQ(marks.GetMarks()[0].MarkName, fixedBefore.MarkName);
    EXPECT_EQ(marks.GetMarks()[0].Color, 0x00102030u);
    EXPECT_EQ(marks.GetMarks()[1].MarkName, name);
    EXPECT_EQ(marks.GetMarks()[1].Color, 0x00102030u);
}

TEST(MarkSetDlg, InPlaceEditTakesTheNameAndAReadOnlyNameCannotBeEdited) {
    shelltest::CaseApp s;
    MakeSecondMarkNameEditable();
    OpenDialog o(s);
    CMarkSetDlg* page = o.dlg.m_pMarks;
    EXPECT_EQ(page->StartNameEdit(0), nullptr);
    QWidget* edit = page->StartNameEdit(1);
    ASSERT_NE(edit, nullptr);
    auto* line = qobject_cast<QLineEdit*>(edit);
    ASSERT_NE(line, nullptr);
    line->setText(QString(30, QChar(0x4E8B)));
    EXPECT_LE(WideToNarrow(line->text()).size(), 40u) << "the name's limits apply in place too";
    struct Case {
        const char* typed;
        bool hasText;
        const char* stored;
    };
    for (const Case& c : {Case{"  My event ", true, "My event"}, Case{"   ", true, "My event"},
                          Case{"Other", false, "My event"}}) {
        LvDispInfo info;
        info.iItem = 1;
        info.iSubItem = CMarkSetDlg::kNameColumn;
        info.hasText = c.hasText;
        info.text = QString::fromLatin1(c.typed);
        page->OnEndLabelEdit(info);
        EXPECT_EQ(page->m_marks.GetMarks()[1].MarkName, QString::fromLatin1(c.stored)) << c.typed;
        EXPECT_EQ(page->List()->GetItemText(1, 1), QString::fromLatin1(c.stored));
    }
    // A shipped name typed back takes its language key again.
    LvDispInfo info;
    info.iItem = 1;
    info.iSubItem = CMarkSetDlg::kNameColumn;
    info.hasText = true;
    info.text = UiText(QStringLiteral("Mark Manage"), QStringLiteral("IDS_MARK_APNEA"));
    page->OnEndLabelEdit(info);
    EXPECT_EQ(page->m_marks.GetMarks()[1].MarkName, QStringLiteral("IDS_MARK_APNEA"));
}

TEST(ChanInfoDlg, ListsOnlyTheModelsChannelsAndAllWithoutAModel) {
    shelltest::CaseApp s;
    SetProjectWord(QStringLiteral("TX41"));
    ReloadSettingsSet(g_strConfigPath);
    ASSERT_NE(g_pSettingsSet, nullptr);
    ASSERT_EQ(g_pSettingsSet->m_ChannelList.m_vecChannels.size(), 4u);
    {
        CChanInfoDlg page;
        page.SetConfigFile(g_strConfigPath);
        page.OnInitDialog();
        EXPECT_EQ(page.List()->GetItemCount(), int(g_pSettingsSet->m_ChannelList.m_vecChannels.size()));
        EXPECT_LT(page.List()->GetItemCount(), int(page.m_styles.GetStyles().size()));
    }
    {
        // A model whose channel list is empty lists none.
        g_pSettingsSet->m_ChannelList.m_vecChannels.clear();
        CChanInfoDlg page;
        page.SetConfigFile(g_strConfigPath);
        page.OnInitDialog();
        EXPECT_EQ(page.List()->GetItemCount(), 0);
    }
    SetProjectWord(QString());
    CChanInfoDlg page;
    page.SetConfigFile(g_strConfigPath);
    page.OnInitDialog();
    EXPECT_EQ(page.List()->GetItemCount(), int(page.m_styles.GetStyles().size()));
    // A click in the hidden column flips the channel; elsewhere nothing.
    auto* style = static_cast<tCHAN_STYLE*>(page.List()->GetItemData(0));
    const int visible = style->IsVisible;
    page.OnClickList(0, 0);
    EXPECT_EQ(style->IsVisible, visible);
    page.OnClickList(0, 2);
    EXPECT_EQ(style->IsVisible, visible ? 0 : 1);
}

TEST(GlobalSetDlg, EscapeInAPageDoesNotCloseAndItsReturnButtonConfirms) {
    shelltest::CaseApp s;
    OpenDialog o(s);
    o.dlg.show();
    QTest::keyClick(o.dlg.m_pHospital, Qt::Key_Escape);
    EXPECT_TRUE(o.dlg.isVisible());
    platform::control<QLineEdit>(o.dlg.m_pHospital, 1014)->setText(QStringLiteral("Dr Li"));
    platform::control<QPushButton>(o.dlg.m_pHospital, CSettingsPage::IDC_RETURN)->click();
    EXPECT_EQ(o.dlg.result(), QDialog::Accepted);
    HospitalInfo hospital;
    hospital.ReadHospitalInfo(g_strConfigPath);
    EXPECT_EQ(hospital.Physician, QStringLiteral("Dr Li"));
}

TEST(GlobalSetDlg, CaseMenuCommandOpensTheDialogTitledForTheCase) {
    shelltest::CaseApp s;
    shelltest::ProcessingScope scope(shelltest::SplitOnlyProcessing());
    OpenCaseWindow(s);
    QString title;
    s.home.ui.ClearCalls();
    s.home.ui.QueueDialog([&](QDialog& d) {
        title = d.windowTitle();
        d.reject();
    });
    s.app.GetMainFrame()->OnCommand(ID_GLOBAL_SET);
    EXPECT_EQ(s.home.ui.CallsOf(platform::UiCall::Dialog).size(), 1u);
    EXPECT_EQ(title, UiText(QStringLiteral("Global Setting"), QStringLiteral("IDS_CURRENT_SET")));
}

TEST(GlobalSetDlg, ChangedLanguageRefreshesTheStartScreensMenu) {
    shelltest::CaseApp s;
    CMDIChildFrame* start = s.app.GetMainFrame()->GetActiveFrame();
    ASSERT_NE(start, nullptr);
    ASSERT_FALSE(start->Menus().isEmpty());
    const QString before = start->Menus().front()->title();
    OpenDialog o(s);
    QComboBox* combo = o.dlg.m_pLanguage->Combo();
    combo->setCurrentIndex(combo->findText(QStringLiteral("Chinese")));
    o.dlg.m_pLanguage->OnSelChange();
    o.dlg.OnOK();
    EXPECT_EQ(s.app.GetMainFrame()->GetActiveFrame(), start);
    EXPECT_NE(start->Menus().front()->title(), before);
    EXPECT_EQ(g_strAppliedLanguage, QStringLiteral("Chinese"));
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
}

// No entry matches the applied language: the page takes the combo box's
// text (none), keeps the applied language and stores no name.
TEST(GlobalSetDlg, ALanguagePageWithoutAMatchStoresTheComboText) {
    shelltest::CaseApp s;
    g_strAppliedLanguage = QStringLiteral("Klingon");
    OpenDialog o(s);
    QComboBox* combo = o.dlg.m_pLanguage->Combo();
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_TRUE(o.dlg.m_pLanguage->OnOK());
    EXPECT_EQ(g_strLanguage, QStringLiteral("English"));
    EXPECT_TRUE(ReadAll(g_strConfigPath).contains("<Language ID=\"\" />")) << ReadAll(g_strConfigPath).left(300).toStdString();
    g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
}
