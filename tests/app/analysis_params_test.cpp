#include <gtest/gtest.h>

#include <QFile>

#include "app/analysis_params.h"
#include "app/xml_file.h"
#include "tests/app/settings_set_fixture.h"
#include "tests/support/temp_dir.h"

using namespace cfgtest;

// The shipped defaults follow current scoring practice.
TEST(AnalysisParams, ShippedDefaults) {
    const QString config = vtest::SourceHome() + "/config/sysconfig.xml";
    FlowParams flow;
    ASSERT_EQ(flow.LoadParams(config), 1);
    EXPECT_EQ(flow.ApneaThres, 90);
    EXPECT_EQ(flow.AMinTime, 10);
    EXPECT_EQ(flow.HypopneanThres, 30);
    EXPECT_EQ(flow.HMinTime, 10);
    EXPECT_EQ(flow.RelateSpO2, 1);
    EXPECT_EQ(flow.MildThres, 5);
    EXPECT_EQ(flow.ModerateThres, 15);
    EXPECT_EQ(flow.SevereThres, 30);
    EXPECT_EQ(flow.Path, config);
    SpO2Params spo2;
    ASSERT_EQ(spo2.LoadParams(config), 1);
    EXPECT_EQ(spo2.Desaturation, 3);
    EXPECT_LT(spo2.MinSpO2, spo2.MaxSpO2);
    EXPECT_EQ(spo2.MaxSpO2, 100);
    SnoreParams snore;
    ASSERT_EQ(snore.LoadParams(config), 1);
    HrParams hr;
    ASSERT_EQ(hr.LoadParams(config), 1);
    // Every analysis gets a non-zero value for every field, except the switches.
    for (const auto& [name, value] : spo2.NamedValues()) EXPECT_GT(value, 0) << name;
    for (const auto& [name, value] : snore.NamedValues()) EXPECT_GT(value, 0) << name;
    for (const auto& [name, value] : hr.NamedValues()) EXPECT_GT(value, 0) << name;
    for (const auto& [name, value] : flow.NamedValues()) {
        if (std::string(name) != "RRSourceSig") {
            EXPECT_GT(value, 0) << name;
        }
    }
}

TEST(AnalysisParams, SaveRoundTripsAndChangesOnlyItsElement) {
    vtest::TempDir dir;
    const QString path = CopyShippedConfig(dir);
    const QByteArray before = ReadAll(path);
    SnoreParams snore;
    ASSERT_EQ(snore.LoadParams(path), 1);
    ASSERT_EQ(snore.SaveParams(path), 1);
    EXPECT_EQ(ReadAll(path), before);

    snore.Ratio = 7;
    ASSERT_EQ(snore.SaveParams(path), 1);
    XmlFile file;
    ASSERT_TRUE(file.Load(path));
    EXPECT_STREQ(file.Root()->FirstChildElement("Param")->FirstChildElement("CSnorePropertyPage")->Attribute("ratio"),
                 "7");
    SnoreParams again;
    again.LoadParams(path);
    EXPECT_TRUE(again.SameValues(snore));
    HrParams hr;
    hr.LoadParams(path);
    hr.MinChange = 12;
    SpO2Params spo2;
    spo2.LoadParams(path);
    spo2.MinTime = 4;
    FlowParams flow;
    flow.LoadParams(path);
    flow.Delay = 25;
    ASSERT_EQ(hr.SaveParams(path), 1);
    ASSERT_EQ(spo2.SaveParams(path), 1);
    ASSERT_EQ(flow.SaveParams(path), 1);
    HrParams hr2;
    SpO2Params spo22;
    FlowParams flow2;
    hr2.LoadParams(path);
    spo22.LoadParams(path);
    flow2.LoadParams(path);
    EXPECT_TRUE(hr2.SameValues(hr));
    EXPECT_TRUE(spo22.SameValues(spo2));
    EXPECT_TRUE(flow2.SameValues(flow));
    EXPECT_FALSE(flow2.SameValues(FlowParams()));
}

TEST(AnalysisParams, MissingPiecesGiveZeroAndSaveCreatesTheElement) {
    vtest::TempDir dir;
    QFile f(dir.file("c.xml"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<r><Param><CFlowPropertyPage ApneaThres=\"80\" AMinTime=\"x\" /></Param><Other k=\"1\" /></r>");
    f.close();
    FlowParams flow;
    flow.Delay = 9;
    ASSERT_EQ(flow.LoadParams(dir.file("c.xml")), 1);
    EXPECT_EQ(flow.ApneaThres, 80);
    EXPECT_EQ(flow.AMinTime, 0);
    EXPECT_EQ(flow.Delay, 0);

    HrParams hr;
    hr.Arrhy = 15;
    ASSERT_EQ(hr.SaveParams(dir.file("c.xml")), 1);
    HrParams back;
    ASSERT_EQ(back.LoadParams(dir.file("c.xml")), 1);
    EXPECT_EQ(back.Arrhy, 15);
    XmlFile file;
    ASSERT_TRUE(file.Load(dir.file("c.xml")));
    EXPECT_STREQ(file.Root()->FirstChildElement("Other")->Attribute("k"), "1");

    SpO2Params spo2;
    spo2.MaxTime = 5;
    EXPECT_EQ(spo2.LoadParams(dir.file("none.xml")), 0);
    EXPECT_EQ(spo2.MaxTime, 0);
    EXPECT_EQ(spo2.SaveParams(dir.file("none.xml")), 0);
    EXPECT_FALSE(QFile::exists(dir.file("none.xml")));
}
