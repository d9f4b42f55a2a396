#include <gtest/gtest.h>

#include "app/channel_names.h"
#include "app/channel_settings.h"
#include "tests/app/settings_set_fixture.h"

TEST(ChannelNames, OneRuleForEverySpelling) {
    const struct {
        const char* a;
        const char* b;
        bool same;
    } cases[] = {
        {"Abdomen", "Abdom", true},   {" abdom ", "ABDOMEN", true}, {"Position", "Pos", true},
        {"pos", "BodyPos", true},     {"ECG", "Ecg", true},         {"EKG", "ecg", true},
        {"HR", "Pulse", true},        {"PR", "pulse", true},        {"Flow", "flow ", true},
        {"Thorax", "Abdom", false},   {"Pulse", "Pleth", false},    {"SpO2", "Pos", false},
        {"Snore", "Snore2", false},   {"", "Flow", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SameChannelName(QLatin1String(c.a), QLatin1String(c.b)), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(CanonicalChannelName(QStringLiteral(" Position ")), QStringLiteral("Pos"));
    EXPECT_EQ(CanonicalChannelName(QStringLiteral("Thorax ")), QStringLiteral("Thorax"));
    EXPECT_EQ(IndexOfChannelName({QStringLiteral("Flow"), QStringLiteral("Abdomen")}, QStringLiteral("abdom")), 1);
    EXPECT_EQ(IndexOfChannelName({QStringLiteral("Flow")}, QStringLiteral("Snore")), -1);
}

TEST(ChannelNames, TheRecordingsChannelsChooseTheModel) {
    const QString shipped = vtest::SourceHome() + QStringLiteral("/config/sysconfig.xml");
    const QStringList qel320 = {"ECG", "Snore", "Flow", "Thorax", "Abdom", "SpO2", "Pulse", "Pos", "Pleth"};
    const QStringList hd = {"Flow", "Thorax", "Abdomen", "SpO2", "PR", "Pleth", "Ecg", "Snore", "Position"};
    const QStringList psg = {"Flow", "Thorax", "Abdom", "SpO2", "Pulse", "Pos", "Snore", "Pleth", "ECG", "EOG", "EMG"};
    const struct {
        QStringList labels;
        const char* current;
        const char* word;
    } cases[] = {
        {{"A", "B", "C", "D"}, "QEL320", "TX41"},  // the signal count rules for 4 and 7
        {{"A", "B", "C", "D", "E", "F", "G"}, "", "TX46"},
        {qel320, "", "QEL320"},
        {hd, "TX41", "QEL320"},  // same channels, other order and spellings
        {psg, "", "PSG"},
        {psg.mid(0, 10) << "EEG", "TX41", "TX41"},  // no model lists these: unchanged
        {qel320.mid(0, 5), "QEL310", "QEL310"},
        {qel320 + QStringList{"Flow"}, "", "QEL320"},  // a repeated label counts once
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaseModelWord(c.labels, shipped, QLatin1String(c.current)), QLatin1String(c.word))
            << c.labels.join(',').toStdString();
    EXPECT_TRUE(ModelsWithChannels(shipped, {}).isEmpty());
    EXPECT_TRUE(ModelsWithChannels(QStringLiteral("/no/such/file.xml"), qel320).isEmpty());
}

TEST(ChannelNames, ChannelsWithoutLabelFollowTheRule) {
    std::vector<ChannelInfo> list(3);
    list[0].Name = QStringLiteral("Flow");
    list[1].Name = QStringLiteral("Abdom");
    list[2].Name = QStringLiteral("Pos");
    EXPECT_TRUE(ChannelsWithoutLabel(list, {"flow", "Abdomen", "Position", "Snore"}).isEmpty());
    EXPECT_EQ(ChannelsWithoutLabel(list, {"Flow"}), (QStringList{"Abdom", "Pos"}));
}
