#include <gtest/gtest.h>

#include <QFile>

#include "app/mark_settings.h"
#include "app/xml_file.h"
#include "tests/app/settings_set_fixture.h"
#include "tests/support/temp_dir.h"

using namespace cfgtest;

namespace {

const char* const kCodes[] = {"SleepBegin", "SleepEnd", "ExceptionSeg", "Apnea",      "Hypopnea",   "Desaturation",
                              "MaxPulse",   "MinPulse", "Snore",        "OSA",        "CSA",        "MSA",
                              "ThoraxApnea", "AbdomApnea", "HRAcc",     "HRDec",      "Arrhythmia", "S0",
                              "S1",         "S2",       "MinSpO2",      "ArtefactFlow"};

}  // namespace

TEST(MarkSettings, ShippedListHoldsTheTwentyTwoEventCodes) {
    MarkSettings marks;
    ASSERT_EQ(marks.Load(vtest::SourceHome() + "/config/sysconfig.xml"), 1);
    ASSERT_EQ(marks.GetMarks().size(), 22u);
    for (int i = 0; i < 22; ++i) {
        const MarkRecord& m = marks.GetMarks()[i];
        EXPECT_EQ(m.MarkID, i + 1);
        EXPECT_EQ(m.NameType, QString::fromLatin1(kCodes[i]));
        EXPECT_EQ(m.MarkName, QStringLiteral("IDS_MARK_") + QString::fromLatin1(kCodes[i]).toUpper());
        EXPECT_NE(m.FirstChannelId(), -1) << kCodes[i];
        EXPECT_EQ(m.NameTypeReadOnly, 1);
    }
    EXPECT_EQ(marks.m_nShowTip, 1);
    EXPECT_EQ(marks.m_nShowText, 1);
    // Apnea is red, on the airflow channel, and may not overlap a hypopnea.
    const MarkRecord* apnea = marks.Find(4);
    ASSERT_NE(apnea, nullptr);
    EXPECT_EQ(apnea->Red(), 255);
    EXPECT_EQ(apnea->FirstChannelId(), 1);
    EXPECT_TRUE(apnea->ConflictsWith(5));
    EXPECT_FALSE(apnea->ConflictsWith(-1));
}

TEST(MarkSettings, GetMarksOfChannelUsesTheFirstLinkOnly) {
    MarkSettings marks;
    marks.Load(vtest::SourceHome() + "/config/sysconfig.xml");
    std::vector<MarkRecord> flow;
    marks.GetMarksOfChannel(flow, 1);
    std::vector<int> ids;
    for (const auto& m : flow) ids.push_back(m.MarkID);
    // OSA/CSA/MSA list the effort channels too, but after the airflow channel.
    EXPECT_EQ(ids, (std::vector<int>{4, 5, 10, 11, 12, 22}));
    std::vector<MarkRecord> thorax;
    marks.GetMarksOfChannel(thorax, 2);
    ASSERT_EQ(thorax.size(), 1u);
    EXPECT_EQ(thorax[0].MarkID, 13);
    // Appends, never clears.
    marks.GetMarksOfChannel(thorax, 2);
    EXPECT_EQ(thorax.size(), 2u);
}

TEST(MarkSettings, SaveRoundTripsAndLeavesTheRestOfTheFile) {
    vtest::TempDir dir;
    const QString path = CopyShippedConfig(dir);
    const QByteArray before = ReadAll(path);
    MarkSettings marks;
    ASSERT_EQ(marks.Load(path), 1);
    ASSERT_EQ(marks.Save(), 1);
    EXPECT_EQ(ReadAll(path), before) << "an unchanged list must save unchanged";

    MarkRecord own;
    own.MarkID = 40;
    own.MarkName = QString::fromUtf8("我的事件");
    own.NameType = QStringLiteral("Custom");
    own.Color = MarkRecord::MakeColor(1, 2, 3);
    own.ChanID[0] = 2;
    own.ChanID[1] = 3;
    marks.GetMarks()[3].Color = MarkRecord::MakeColor(9, 8, 7);
    marks.GetMarks()[3].ChanID[1] = 7;
    marks.GetMarks().push_back(own);
    marks.m_nShowTip = 0;
    ASSERT_EQ(marks.Save(path), 1);

    MarkSettings again;
    ASSERT_EQ(again.Load(path), 1);
    ASSERT_EQ(again.GetMarks().size(), 23u);
    EXPECT_TRUE(again.GetMarks() == marks.GetMarks());
    EXPECT_EQ(again.m_nShowTip, 0);

    // Shrinking the list removes the surplus elements.
    marks.GetMarks().resize(2);
    ASSERT_EQ(marks.Save(), 1);
    ASSERT_EQ(again.Load(path), 1);
    EXPECT_EQ(again.GetMarks().size(), 2u);

    // Everything outside "Mark" is untouched.
    XmlFile a, b;
    ASSERT_TRUE(a.Load(vtest::SourceHome() + "/config/sysconfig.xml"));
    ASSERT_TRUE(b.Load(path));
    a.Root()->RemoveChild(a.Root()->FirstChildElement("Mark"));
    b.Root()->RemoveChild(b.Root()->FirstChildElement("Mark"));
    EXPECT_EQ(a.Print(), b.Print());
}

TEST(MarkSettings, MissingOrBrokenFileGivesAnEmptyListAndKeepsThePath) {
    vtest::TempDir dir;
    MarkSettings marks;
    marks.Load(vtest::SourceHome() + "/config/sysconfig.xml");
    EXPECT_EQ(marks.Load(dir.file("none.xml")), 0);
    EXPECT_TRUE(marks.GetMarks().empty());
    EXPECT_EQ(marks.m_strPath, dir.file("none.xml"));
    EXPECT_EQ(marks.Save(), 0);
    EXPECT_FALSE(QFile::exists(dir.file("none.xml")));

    QFile f(dir.file("broken.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<SysConfig><Mark>");
    f.close();
    EXPECT_EQ(marks.Load(dir.file("broken.xml")), 0);
    EXPECT_TRUE(marks.GetMarks().empty());
}

TEST(MarkSettings, ShortAndOverlongIdListsAreSafe) {
    vtest::TempDir dir;
    QFile f(dir.file("c.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<r><Mark><m><MarkID value=\"3\" /><ChanID NUM=\"99\" CID0=\"5\" CID1=\"6\" />"
            "<ConflictID NUM=\"-4\" /></m><m /></Mark></r>");
    f.close();
    MarkSettings marks;
    ASSERT_EQ(marks.Load(dir.file("c.xml")), 1);
    ASSERT_EQ(marks.GetMarks().size(), 2u);
    const MarkRecord& m = marks.GetMarks()[0];
    EXPECT_EQ(m.ChanID[0], 5);
    EXPECT_EQ(m.ChanID[1], 6);
    EXPECT_EQ(m.ChanID[2], -1);  // listed count beyond the attributes: missing ones read -1
    EXPECT_EQ(m.ConflictID[0], -1);
    EXPECT_EQ(marks.GetMarks()[1].MarkID, 0);
}
