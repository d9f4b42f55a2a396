#include <gtest/gtest.h>

#include <QFile>

#include "app/show_chan_style.h"
#include "app/xml_file.h"
#include "tests/app/settings_set_fixture.h"
#include "tests/support/temp_dir.h"

using namespace cfgtest;

TEST(CShowChanStyle, ShippedStylesCoverEveryChannelName) {
    CShowChanStyle styles;
    EXPECT_EQ(styles.m_nScreenTimeIndex, 4);
    ASSERT_EQ(styles.Load(vtest::SourceHome() + "/config/sysconfig.xml"), 1);
    const char* names[] = {"Flow", "Thorax", "Abdom", "SpO2", "Pulse", "Pos", "Snore", "ECG", "EOG", "EMG", "Pleth"};
    ASSERT_EQ(styles.GetStyles().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        const tCHAN_STYLE* s = styles.Find(static_cast<int>(i) + 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->Name, QString::fromLatin1(names[i]));
        EXPECT_LT(s->DispMin, s->DispMax);
        EXPECT_GT(s->YScaleSegNum, 0);
        EXPECT_EQ(s->IsVisible, 1);
    }
    const tCHAN_STYLE* spo2 = styles.Find(4);
    EXPECT_EQ(spo2->DispMin, 50.0);
    EXPECT_EQ(spo2->DispMax, 100.0);
    EXPECT_EQ(spo2->Color, 0x000000FFu);  // red
    EXPECT_EQ(styles.Find(0), nullptr);
    EXPECT_EQ(styles.DefaultColor(), 1);
    EXPECT_EQ(spo2->BkColor, CShowChanStyle::kButtonFaceColor);
    EXPECT_EQ(spo2->ScaleBkColor, CShowChanStyle::kButtonFaceColor);
}

TEST(CShowChanStyle, DispRangeFollowsZoomAndShift) {
    CShowChanStyle styles;
    tCHAN_STYLE s;
    s.ID = 4;
    s.DispMin = 50;
    s.DispMax = 100;
    styles.GetStyles().push_back(s);
    struct Case {
        double zoom, shift, min, max;
    } cases[] = {{1, 0, 50, 100}, {2, 0, 62.5, 87.5}, {1, 10, 60, 110}, {0.5, -5, 20, 120}, {0, 0, 50, 100}};
    for (const Case& c : cases) {
        styles.Find(4)->Zoom = c.zoom;
        styles.Find(4)->Shift = c.shift;
        double lo = -1, hi = -1;
        styles.GetDispRange(lo, hi, 4);
        EXPECT_DOUBLE_EQ(lo, c.min) << c.zoom << " " << c.shift;
        EXPECT_DOUBLE_EQ(hi, c.max) << c.zoom << " " << c.shift;
    }
    double lo = -1, hi = -1;
    styles.GetDispRange(lo, hi, 99);
    EXPECT_EQ(lo, 0.0);
    EXPECT_EQ(hi, 0.0);
}

TEST(CShowChanStyle, SaveWritesColourAndVisibilityOnly) {
    vtest::TempDir dir;
    const QString path = dir.file("sysconfig.xml");
    QFile::copy(vtest::SourceHome() + "/config/sysconfig.xml", path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray before = ReadAll(path);
    CShowChanStyle styles;
    ASSERT_EQ(styles.Load(path), 1);
    ASSERT_EQ(styles.Save(), 1);
    EXPECT_EQ(ReadAll(path), before);

    styles.Find(2)->Color = 0x00123456;
    styles.Find(2)->IsVisible = 0;
    styles.Find(2)->DispMax = 5;  // not a stored field of Save
    ASSERT_EQ(styles.Save(), 1);
    CShowChanStyle again;
    ASSERT_EQ(again.Load(path), 1);
    EXPECT_EQ(again.Find(2)->Color, 0x00123456u);
    EXPECT_EQ(again.Find(2)->IsVisible, 0);
    EXPECT_EQ(again.Find(2)->DispMax, 1000.0);
}

TEST(CShowChanStyle, StandaloneFileMissingCountAndGaps) {
    vtest::TempDir dir;
    WriteAll(dir.file("s.xml"),
             "<ShowChanStyle Count=\"3\"><Chan1 ID=\"7\" Name=\"Snore\" /><Chan3 ID=\"9\" DispMin=\"x\" /></ShowChanStyle>");
    CShowChanStyle styles;
    ASSERT_EQ(styles.Load(dir.file("s.xml")), 1);
    ASSERT_EQ(styles.GetStyles().size(), 2u);  // Chan2 is absent and skipped
    EXPECT_EQ(styles.GetStyles()[1].ID, 9);
    EXPECT_EQ(styles.GetStyles()[1].DispMin, 0.0);

    WriteAll(dir.file("n.xml"), "<r><ShowChanStyle /></r>");
    EXPECT_EQ(styles.Load(dir.file("n.xml")), 0);
    EXPECT_TRUE(styles.GetStyles().empty());
    EXPECT_EQ(styles.Load(dir.file("missing.xml")), 0);
    EXPECT_EQ(styles.m_strPath, dir.file("missing.xml"));
}
