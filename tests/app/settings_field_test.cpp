#include <gtest/gtest.h>

#include <functional>

#include "app/analysis_params.h"
#include "app/channel_settings.h"
#include "app/hospital_info.h"
#include "app/mark_settings.h"
#include "app/settings_field.h"
#include "app/show_chan_style.h"
#include "app/xml_file.h"
#include "tests/app/settings_set_fixture.h"

namespace {

using SettingsFieldTest = ProgramFolderTest;

// Every field its shipped value in the shipped configuration file, inside its range.
template <class P>
void ExpectShipped(const QString& config) {
    P p;
    ASSERT_EQ(p.LoadParams(config), 1);
    for (const auto& f : P::Fields()) {
        EXPECT_EQ(settings::NumberOf(p, f), f.shipped) << f.attribute;
        EXPECT_TRUE(f.InRange(f.shipped)) << f.attribute;
    }
}

// Gives every field a value of its own through the dialog binding, writes the
// record into an element, reads it back into a fresh record.
template <class R>
void ExpectRoundTrip(const char* name) {
    R r;
    int i = 0;
    for (const auto& f : R::Fields()) {
        QVariant v;
        switch (f.kind) {
            case settings::FieldKind::Int: v = f.HasRange() ? static_cast<int>(f.max) - (i % 2) : 1000 + i; break;
            case settings::FieldKind::Double: v = -2.5 + i; break;
            case settings::FieldKind::Text: v = QStringLiteral("名字 %1 \"<&>\"").arg(i); break;
            case settings::FieldKind::Color: v = 0x00203040u + static_cast<unsigned>(i); break;
        }
        if (f.kind == settings::FieldKind::Double && f.HasRange()) v = f.min + 0.25;
        ASSERT_TRUE(settings::SetFieldValue(r, f, v)) << name << " " << f.attribute;
        ++i;
    }
    TiXmlElement e("Record");
    settings::WriteFields(&e, R::Fields(), r);
    R back;
    settings::ClearFields(R::Fields(), back);
    QStringList unsaved;  // the save leaves them out, so they read nothing
    for (const auto& f : R::Fields())
        if (!f.saved) unsaved << QString::fromLatin1(f.attribute);
    EXPECT_EQ(settings::ReadFields(&e, R::Fields(), back), unsaved) << name;
    for (const auto& f : R::Fields()) {
        if (f.saved) {
            EXPECT_EQ(settings::FieldValue(back, f), settings::FieldValue(r, f)) << name << " " << f.attribute;
        }
    }
}

}  // namespace

TEST(SettingsFields, ParameterTablesHoldTheShippedConfiguration) {
    const QString config = vtest::SourceHome() + "/config/sysconfig.xml";
    ExpectShipped<SpO2Params>(config);
    ExpectShipped<FlowParams>(config);
    ExpectShipped<SnoreParams>(config);
    ExpectShipped<HrParams>(config);
}

TEST(SettingsFields, EveryRecordRoundTripsThroughItsTable) {
    ExpectRoundTrip<SpO2Params>("SpO2Params");
    ExpectRoundTrip<FlowParams>("FlowParams");
    ExpectRoundTrip<SnoreParams>("SnoreParams");
    ExpectRoundTrip<HrParams>("HrParams");
    ExpectRoundTrip<HospitalInfo>("HospitalInfo");
    ExpectRoundTrip<ChannelInfo>("ChannelInfo");
    ExpectRoundTrip<tCHAN_STYLE>("tCHAN_STYLE");
    ExpectRoundTrip<MarkRecord>("MarkRecord");
    ExpectRoundTrip<MarkSettings>("MarkSettings");
}

TEST(SettingsFields, BindingRefusesValuesTheFieldCannotHold) {
    SpO2Params p;
    const auto& maxTime = *settings::FindField(SpO2Params::Fields(), "MaxTime");
    struct Case {
        QVariant value;
        bool taken;
    } cases[] = {{120, true}, {600, true}, {601, false}, {0, false}, {-3, false}, {2.5, false}, {QStringLiteral("x"), false}};
    for (const Case& c : cases) {
        p.MaxTime = 77;
        EXPECT_EQ(settings::SetFieldValue(p, maxTime, c.value), c.taken) << c.value.toString().toStdString();
        EXPECT_EQ(p.MaxTime, c.taken ? c.value.toInt() : 77) << c.value.toString().toStdString();
    }
    EXPECT_EQ(settings::FindField(SpO2Params::Fields(), "NoSuchField"), nullptr);

    // Fields without a range of their own still refuse what their member cannot hold.
    ChannelInfo c;
    const auto& id = *settings::FindField(ChannelInfo::Fields(), "ID");
    EXPECT_FALSE(settings::SetFieldValue(c, id, 1e12));
    EXPECT_TRUE(settings::SetFieldValue(c, id, -4));
    EXPECT_EQ(c.ID, -4);
    tCHAN_STYLE style;
    const auto& color = *settings::FindField(tCHAN_STYLE::Fields(), "Color");
    EXPECT_FALSE(settings::SetFieldValue(style, color, -1));
    EXPECT_FALSE(settings::SetFieldValue(style, color, 0x1000000));
    EXPECT_TRUE(settings::SetFieldValue(style, color, 0x00FF8000u));
    EXPECT_EQ(style.Color, 0x00FF8000u);
}

// A value outside its range is kept as the file has it (and saved back so),
// logged, and the guard gives the shipped value in its place.
TEST_F(SettingsFieldTest, OutOfRangeValuesAreKeptLoggedAndGuarded) {
    SetupSettingsSet(Config());  // the log needs a settings set
    struct Case {
        const char* page;
        const char* attribute;
        const char* text;
        std::function<void(const QString&)> check;
    } cases[] = {
        {"CSpO2PropertyPage", "MaxTime", "9999",
         [](const QString& path) {
             SpO2Params p;
             ASSERT_EQ(p.LoadParams(path), 1);
             EXPECT_EQ(p.MaxTime, 9999);
             EXPECT_EQ(settings::Guarded(p, SpO2Params::Fields()).MaxTime, 120);
             ASSERT_EQ(p.SaveParams(path), 1);
         }},
        {"CFlowPropertyPage", "Delay", "-5",
         [](const QString& path) {
             FlowParams p;
             ASSERT_EQ(p.LoadParams(path), 1);
             EXPECT_EQ(p.Delay, -5);
             EXPECT_EQ(settings::Guarded(p, FlowParams::Fields()).Delay, 30);
             EXPECT_EQ(settings::Guarded(p, FlowParams::Fields()).ApneaThres, 90);  // in range: as configured
             ASSERT_EQ(p.SaveParams(path), 1);
         }},
        {"CSnorePropertyPage", "ratio", "1000",
         [](const QString& path) {
             SnoreParams p;
             ASSERT_EQ(p.LoadParams(path), 1);
             EXPECT_EQ(settings::Guarded(p, SnoreParams::Fields()).Ratio, 3);
             ASSERT_EQ(p.SaveParams(path), 1);
         }},
    };
    for (const Case& c : cases) {
        XmlFile file;
        ASSERT_TRUE(file.Load(Config()));
        file.Root()->FirstChildElement("Param")->FirstChildElement(c.page)->SetAttribute(c.attribute, c.text);
        ASSERT_TRUE(file.Save());
        const QByteArray before = ReadAll(Config());
        c.check(Config());
        EXPECT_EQ(ReadAll(Config()), before) << c.page;  // saved back as read
        const QString line = QStringLiteral("Param/%1 has %2=%3 outside the allowed range")
                                 .arg(QString::fromLatin1(c.page), QString::fromLatin1(c.attribute), QString::fromLatin1(c.text));
        EXPECT_TRUE(QString::fromUtf8(ErrorLog()).contains(line)) << line.toStdString();
    }
}

TEST_F(SettingsFieldTest, MissingAttributesAreLoggedPerRecord) {
    SetupSettingsSet(Config());
    SetProjectWord(QStringLiteral("M"));
    struct Case {
        const char* file;
        std::function<void(const QString&)> load;
        const char* line;
    } cases[] = {
        {"<r><Param><CHRPropertyPage Arrhy=\"20\" Artefact=\"abc\" MinChange=\"10\" /></Param></r>",
         [](const QString& path) { HrParams().LoadParams(path); },
         "Param/CHRPropertyPage lacks Artefact, MaxDuration, MinDuration; 0 used"},
        {"<r><M><SetChanInfo N=\"1\"><Chan1 ID=\"1\" Name=\"Flow\" Samples=\"25\" /></SetChanInfo></M></r>",
         [](const QString& path) { ChannelList().ReadChannelSettings(path); },
         "M/SetChanInfo/Chan1 lacks TransducerType, PysiDim, PhysiMin, PhysiMax, DigiMin, DigiMax, Filter, LFCutoff, "
         "HFCutoff, IsNotch, Notch; 0 or empty used"},
        {"<r><ShowChanStyle N=\"1\"><Chan1 ID=\"3\" Color=\"1,2,3\" IsVisible=\"0\" /></ShowChanStyle></r>",
         [](const QString& path) { CShowChanStyle().Load(path); },
         "ShowChanStyle/Chan1 lacks Name, DispMin, DispMax, YScaleSegNum, YScaleScaleSpan, YShowScaleStartIndex; "
         "0 or empty used"},
    };
    for (const Case& c : cases) {
        WriteAll(Config(), c.file);
        c.load(Config());
        EXPECT_TRUE(ErrorLog().contains(c.line)) << c.line << "\n" << ErrorLog().toStdString();
    }
}
