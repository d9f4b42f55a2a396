#include "tests/app/settings_set_fixture.h"

#include "app/hospital_info.h"
#include "app/xml_file.h"
#include "platform/text/code_page.h"

using HospitalInfoTest = ProgramFolderTest;

TEST(HospitalInfoValue, HexForm) {
    EXPECT_EQ(HospitalInfo::EncodeValue(QStringLiteral("abc")), "616263");
    EXPECT_EQ(HospitalInfo::DecodeValue("616263"), QStringLiteral("abc"));
    EXPECT_EQ(HospitalInfo::DecodeValue("4a4B"), QStringLiteral("JK"));  // lower-case digits too
    EXPECT_EQ(HospitalInfo::DecodeValue("41004200"), QStringLiteral("A"));  // a zero byte ends it
    EXPECT_EQ(HospitalInfo::DecodeValue(""), QString());
    EXPECT_EQ(HospitalInfo::DecodeValue(nullptr), QString());
    if (platform::CodePageName() == "GB18030") {
        const std::string hex = HospitalInfo::EncodeValue(QString::fromUtf8("睡眠科"));
        EXPECT_EQ(hex.size(), 12u);  // four digits per character
        EXPECT_EQ(hex, "CBAFC3DFBFC6");
        EXPECT_EQ(HospitalInfo::DecodeValue(hex.c_str()), QString::fromUtf8("睡眠科"));
    }
}

TEST_F(HospitalInfoTest, SaveAndReadBackKeepTheRestOfTheFile) {
    HospitalInfo info;
    ASSERT_EQ(info.ReadHospitalInfo(Config()), 0);
    EXPECT_TRUE(info.Name.isEmpty());
    const QByteArray before = ReadAll(Config());
    info.SaveHospitalInfo();
    EXPECT_EQ(ReadAll(Config()), before);

    info.Name = QStringLiteral("abc");
    info.Department = QString::fromUtf8("睡眠科");
    info.Address = QStringLiteral("Line 1\r\nLine 2");
    info.EMail = QStringLiteral("lab@example.org");
    info.SaveHospitalInfo();
    const QByteArray after = ReadAll(Config());
    EXPECT_TRUE(after.contains("Name=\"616263\"")) << after.left(400).toStdString();
    HospitalInfo back;
    back.ReadHospitalInfo(Config());
    EXPECT_EQ(back.Name, info.Name);
    EXPECT_EQ(back.Department, info.Department);
    EXPECT_EQ(back.Address, info.Address);
    EXPECT_EQ(back.EMail, info.EMail);
    EXPECT_EQ(back.ConfigPath, Config());

    // Only the HospitalInf line differs.
    const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
    ASSERT_EQ(a.size(), b.size());
    int differing = 0;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) {
            ++differing;
            EXPECT_TRUE(b[i].contains("<HospitalInf "));
        }
    EXPECT_EQ(differing, 1);
}

TEST_F(HospitalInfoTest, MissingElementFileOrAttribute) {
    HospitalInfo info;
    info.Name = QStringLiteral("kept");
    EXPECT_EQ(info.ReadHospitalInfo(Home() + QStringLiteral("/none.xml")), 0);
    EXPECT_EQ(info.Name, QStringLiteral("kept"));
    EXPECT_EQ(info.ConfigPath, Home() + QStringLiteral("/none.xml"));
    info.SaveHospitalInfo();
    EXPECT_FALSE(QFile::exists(Home() + QStringLiteral("/none.xml")));

    WriteAll(Config(), "<r><HospitalInf Name=\"\" Phone=\"3132\" /><x /></r>");
    info.ReadHospitalInfo(Config());
    EXPECT_TRUE(info.Name.isEmpty());
    EXPECT_EQ(info.Phone, QStringLiteral("12"));
    EXPECT_TRUE(info.Department.isEmpty());

    // Saving creates the element when the file has none.
    WriteAll(Config(), "<r><x a=\"1\" /></r>");
    info.Operator = QStringLiteral("op");
    info.SaveHospitalInfo(Config());
    XmlFile file;
    ASSERT_TRUE(file.Load(Config()));
    ASSERT_NE(file.Root()->FirstChildElement("HospitalInf"), nullptr);
    EXPECT_STREQ(file.Root()->FirstChildElement("HospitalInf")->Attribute("Operator"), "6F70");
    EXPECT_STREQ(file.Root()->FirstChildElement("x")->Attribute("a"), "1");

    // A file that does not parse is left as it is.
    WriteAll(Config(), "<r><broken");
    info.SaveHospitalInfo(Config());
    EXPECT_EQ(ReadAll(Config()), QByteArray("<r><broken"));
}
