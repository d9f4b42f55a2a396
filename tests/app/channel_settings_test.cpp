#include "tests/app/settings_set_fixture.h"

#include "app/xml_file.h"

using ChannelSettingsTest = ProgramFolderTest;

TEST_F(ChannelSettingsTest, ReadsTheModelsChannelsInFileOrder) {
    ChannelList list;
    list.m_vecChannels.resize(3);
    EXPECT_EQ(list.ReadChannelSettings(Config()), 0);
    EXPECT_TRUE(list.m_vecChannels.empty());  // no model word
    EXPECT_EQ(list.m_strPath, Config());

    SetProjectWord(QStringLiteral("TX46"));
    list.ReadChannelSettings(Config());
    ASSERT_EQ(list.m_vecChannels.size(), 7u);
    const ChannelInfo& flow = list.m_vecChannels[0];
    EXPECT_EQ(flow.ID, 1);
    EXPECT_EQ(flow.Name, QStringLiteral("Flow"));
    EXPECT_EQ(flow.Samples, 100);
    EXPECT_EQ(flow.DigiMin, -2048);
    EXPECT_EQ(flow.PhysiMax, 1000.0);
    EXPECT_EQ(flow.LFCutoff, 0.1);
    EXPECT_EQ(flow.HFCutoff, 5.0);
    EXPECT_FALSE(flow.Filter.isEmpty());
    // Code and trend channels carry no filter at all.
    for (const char* name : {"SpO2", "Pulse", "Pos"}) {
        ChannelInfo c;
        for (const auto& ch : list.m_vecChannels)
            if (ch.Name == QLatin1String(name)) c = ch;
        EXPECT_TRUE(c.Filter.isEmpty()) << name;
        EXPECT_EQ(c.LFCutoff, 0.0) << name;
        EXPECT_EQ(c.HFCutoff, 0.0) << name;
        EXPECT_EQ(c.IsNotch, 0) << name;
    }
    EXPECT_EQ(list.FindChannelInfoById(7)->Name, QStringLiteral("Snore"));
    EXPECT_EQ(list.FindChannelInfoById(8), nullptr);
    EXPECT_TRUE(ContainsChannelId(list.m_vecChannels, 6));
    EXPECT_FALSE(ContainsChannelId(list.m_vecChannels, 0));
}

TEST_F(ChannelSettingsTest, LayoutEdgeCases) {
    SetProjectWord(QStringLiteral("M"));
    ChannelList list;
    WriteAll(Config(), "<r><M><SetChanInfo Count=\"0\"><Chan1 Name=\"A\" /></SetChanInfo></M></r>");
    list.ReadChannelSettings(Config());
    EXPECT_TRUE(list.m_vecChannels.empty());
    // Missing numbers read 0 (not the record defaults); a missing element is skipped.
    WriteAll(Config(), "<r><M><SetChanInfo N=\"3\"><Chan1 Name=\"A\" /><Chan3 ID=\"x\" Samples=\"25\" />"
                       "</SetChanInfo></M></r>");
    list.ReadChannelSettings(Config());
    ASSERT_EQ(list.m_vecChannels.size(), 2u);
    EXPECT_EQ(list.m_vecChannels[0].LFCutoff, 0.0);
    EXPECT_EQ(list.m_vecChannels[0].HFCutoff, 0.0);
    EXPECT_EQ(list.m_vecChannels[0].Notch, 0.0);
    EXPECT_EQ(list.m_vecChannels[1].ID, 0);
    EXPECT_EQ(list.m_vecChannels[1].Samples, 25);
    EXPECT_TRUE(list.m_vecChannels[1].Name.isEmpty());
    EXPECT_TRUE(ErrorLog().isEmpty());  // no settings set, no log
    SetupSettingsSet(Config());
    list.ReadChannelSettings(Config());
    EXPECT_TRUE(ErrorLog().contains("M/SetChanInfo/Chan1 lacks ID, TransducerType")) << ErrorLog().toStdString();
    WriteAll(Config(), "not xml");
    list.ReadChannelSettings(Config());
    EXPECT_TRUE(list.m_vecChannels.empty());
}

TEST_F(ChannelSettingsTest, SampleRateUpdateChangesOnlySamples) {
    SetProjectWord(QStringLiteral("TX46"));
    const QByteArray before = ReadAll(Config());
    ChannelList list;
    list.ReadChannelSettings(Config());
    std::vector<ChannelInfo> fromCase(3);
    fromCase[0].Name = QStringLiteral("THORAX");  // letter case does not matter
    fromCase[0].Samples = 32;
    fromCase[1].Name = QStringLiteral("Unknown");
    fromCase[1].Samples = 5;
    fromCase[2].Name = QStringLiteral("pulse");
    fromCase[2].Samples = 3;
    EXPECT_EQ(list.UpdateChannelSettings(fromCase), 0);

    QByteArray expected = before;
    const QByteArray tx46 = "<TX46>";
    const int start = expected.indexOf(tx46);
    const int thorax = expected.indexOf("Name=\"Thorax\"", start);
    expected.replace(expected.indexOf("Samples=\"25\"", thorax), 12, "Samples=\"32\"");
    const int pulse = expected.indexOf("Name=\"Pulse\"", start);
    expected.replace(expected.indexOf("Samples=\"1\"", pulse), 11, "Samples=\"3\"");
    EXPECT_EQ(ReadAll(Config()), expected);

    list.ReadChannelSettings(QString(Config()));
    EXPECT_EQ(list.FindChannelInfoById(2)->Samples, 32);
    EXPECT_EQ(list.FindChannelInfoById(3)->Samples, 25);  // Abdom untouched

    // Without a model word nothing is written.
    SetProjectWord(QString());
    fromCase[0].Samples = 99;
    list.UpdateChannelSettings(fromCase, Config());
    EXPECT_EQ(ReadAll(Config()), expected);
}

TEST_F(ChannelSettingsTest, FilterArraysRoundTripExactly) {
    SetProjectWord(QStringLiteral("TX41"));
    SetupSettingsSet(Config());
    const std::vector<double> b{0.1, -1.0 / 3.0, 1e-300, 2.5e17};
    const std::vector<double> a{1.0, -0.123456789012345678, 0.0, -7.0};
    {
        XmlFile file;
        ASSERT_TRUE(file.Load(Config()));
        TiXmlElement* chan = file.Root()->FirstChildElement("TX41")->FirstChildElement("SetChanInfo")
                                 ->FirstChildElement("Chan1");
        const std::string name = chan->Attribute("Filter");
        TiXmlElement* filter = chan->FirstChildElement(name.c_str());
        ASSERT_NE(filter, nullptr);
        chan->RemoveChild(filter);
        TiXmlElement fresh(name);
        xml::SetInt(&fresh, "NUM", 4);
        for (int i = 0; i < 4; ++i) {
            xml::SetDouble(&fresh, ("NUM" + std::to_string(i)).c_str(), b[i]);
            xml::SetDouble(&fresh, ("DEN" + std::to_string(i)).c_str(), a[i]);
        }
        chan->InsertEndChild(fresh);
        ASSERT_TRUE(file.Save());
    }
    std::vector<double> num, den;
    int count = 0;
    ASSERT_TRUE(g_pSettingsSet->ReadChannelFilter(QStringLiteral("Flow"), num, den, count));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(num, b);
    EXPECT_EQ(den, a);
}

TEST_F(ChannelSettingsTest, ABrokenCoefficientCountIsRefused) {
    SetProjectWord(QStringLiteral("M"));
    WriteAll(Config(), "<r><M><SetChanInfo N=\"1\"><Chan1 Name=\"A\" Filter=\"F\"><F NUM=\"2000000000\" /></Chan1>"
                       "<Chan2 Name=\"B\" Filter=\"G\"><G NUM=\"2\" NUM0=\"1\" DEN0=\"1\" /></Chan2>"
                       "</SetChanInfo></M></r>");
    SetupSettingsSet(Config());
    std::vector<double> num, den;
    int count = -1;
    EXPECT_FALSE(g_pSettingsSet->ReadChannelFilter(QStringLiteral("A"), num, den, count));
    EXPECT_EQ(count, -1);
    // The filter reader walks every child, not only the counted ones; missing
    // coefficients read 0.
    ASSERT_TRUE(g_pSettingsSet->ReadChannelFilter(QStringLiteral("B"), num, den, count));
    EXPECT_EQ(num, (std::vector<double>{1.0, 0.0}));
}

TEST_F(ChannelSettingsTest, RecordingSpellingsUpdateTheListedChannel) {
    // A QEL310 recording names its belts and position as its own list does;
    // opened on the TX46 list they update Abdom and Pos.
    g_strProject = QStringLiteral("TX46");
    std::vector<ChannelInfo> fromCase(2);
    fromCase[0].Name = QStringLiteral("Abdomen");
    fromCase[0].Samples = 50;
    fromCase[1].Name = QStringLiteral("Position");
    fromCase[1].Samples = 5;
    ChannelList list;
    list.ReadChannelSettings(Config());
    list.UpdateChannelSettings(fromCase);
    list.ReadChannelSettings(Config());
    EXPECT_EQ(list.FindChannelInfoById(3)->Samples, 50);
    EXPECT_EQ(list.FindChannelInfoById(6)->Samples, 5);

    SetupSettingsSet(Config());
    ChannelInfo info;
    g_pSettingsSet->GetChannelInfoByName(info, QStringLiteral(" ABDOMEN"));
    EXPECT_EQ(info.Name, QStringLiteral("Abdom"));
    EXPECT_EQ(g_pSettingsSet->GetChannelIdByName(QStringLiteral("position")), 6);
    EXPECT_EQ(g_pSettingsSet->GetChannelIdByName(QStringLiteral("EKG")), 8);
    EXPECT_EQ(g_pSettingsSet->GetChannelIdByName(QStringLiteral("HR")), 5);
}

// A count the file cannot hold ends at the last element there, in no time.
TEST_F(ChannelSettingsTest, HugeChannelCountsStopAtTheLastChannel) {
    SetProjectWord(QStringLiteral("M"));
    for (const char* count : {"2147483647", "-2147483648", "99999999999"}) {
        WriteAll(Config(), QByteArray("<r><M><SetChanInfo N=\"") + count +
                               "\"><Chan1 Name=\"A\" /><Chan2 Name=\"B\" /></SetChanInfo></M></r>");
        ChannelList list;
        list.ReadChannelSettings(Config());
        EXPECT_LE(list.m_vecChannels.size(), 2u) << count;
    }
    WriteAll(Config(), "<r><M><SetChanInfo N=\"2147483647\"><Chan1 Name=\"A\" /><Chan2 Name=\"B\" /></SetChanInfo></M></r>");
    ChannelList list;
    list.ReadChannelSettings(Config());
    EXPECT_EQ(list.m_vecChannels.size(), 2u);
}
