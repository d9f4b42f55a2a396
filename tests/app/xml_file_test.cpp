#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <chrono>
#include <clocale>

#include "app/xml_file.h"
#include "platform/text/code_page.h"
#include "tests/app/settings_set_fixture.h"
#include "tests/support/temp_dir.h"

using namespace cfgtest;

// The shipped configuration is in the printer's layout, so every writer that
// changes one element leaves all the other bytes as they were.
TEST(XmlFile, ShippedConfigurationSavesByteIdentical) {
    vtest::TempDir dir;
    const QString source = vtest::SourceHome() + "/config/sysconfig.xml";
    XmlFile file;
    ASSERT_TRUE(file.Load(source)) << file.LastError().toStdString();
    ASSERT_TRUE(file.Save(dir.file("copy.xml")));
    EXPECT_EQ(ReadAll(dir.file("copy.xml")), ReadAll(source));
}

TEST(XmlFile, MissingAndBrokenFilesFailWithoutDocument) {
    vtest::TempDir dir;
    XmlFile file;
    EXPECT_FALSE(file.Load(dir.file("none.xml"), true));
    EXPECT_EQ(file.Root(), nullptr);
    WriteAll(dir.file("broken.xml"), "<a><b></a>");
    EXPECT_FALSE(file.Load(dir.file("broken.xml"), true));
    EXPECT_EQ(file.Root(), nullptr);
    EXPECT_FALSE(file.LastError().isEmpty());
    WriteAll(dir.file("empty.xml"), "");
    EXPECT_FALSE(file.Load(dir.file("empty.xml"), true));
}

// A file written in the 8-bit code page: its lead bytes are no UTF-8 lead
// bytes, so a character must never swallow the quote that follows it.
TEST(XmlFile, CodePageFilesReadByteForByte) {
    vtest::TempDir dir;
    const QString name = QString::fromUtf8("北京丬");
    const QString dept = QString::fromUtf8("敉");
    const std::string n = platform::ToCodePage(name);
    const std::string d = platform::ToCodePage(dept);
    const QByteArray text = QByteArray("<?xml version=\"1.0\" encoding=\"GB2312\" ?>\n<R>\n    <H Name=\"") +
                            QByteArray::fromStdString(n) + "\" Dept=\"" + QByteArray::fromStdString(d) +
                            "\" Other=\"x\" />\n</R>\n";
    WriteAll(dir.file("cp.xml"), text);
    XmlFile file;
    ASSERT_TRUE(file.Load(dir.file("cp.xml"), true)) << file.LastError().toStdString();
    const TiXmlElement* h = xml::Child(file.Root(), "H");
    EXPECT_EQ(xml::Text(h, "Name"), name);
    EXPECT_EQ(xml::Text(h, "Dept"), dept);
    EXPECT_EQ(xml::Text(h, "Other"), QString("x"));
    ASSERT_TRUE(file.Save(dir.file("copy.xml")));
    EXPECT_EQ(ReadAll(dir.file("copy.xml")), text);
}

TEST(XmlFile, ReadsBomAndUtf16AndKeepsBomOnSave) {
    vtest::TempDir dir;
    const QByteArray body = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<r a=\"\xE7\x9D\xA1\" />\n";
    WriteAll(dir.file("bom.xml"), "\xEF\xBB\xBF" + body);
    XmlFile file;
    ASSERT_TRUE(file.Load(dir.file("bom.xml")));
    EXPECT_EQ(xml::Text(file.Root(), "a"), QString::fromUtf8("睡"));
    ASSERT_TRUE(file.Save());
    EXPECT_EQ(ReadAll(dir.file("bom.xml")), "\xEF\xBB\xBF" + body);

    const QString text = QString::fromUtf8("<r a=\"睡眠\" />");
    QByteArray utf16("\xFF\xFE", 2);
    utf16.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    WriteAll(dir.file("u16.xml"), utf16);
    ASSERT_TRUE(file.Load(dir.file("u16.xml")));
    EXPECT_EQ(xml::Text(file.Root(), "a"), QString::fromUtf8("睡眠"));
}

TEST(XmlFile, NumbersUseTheCLocaleWhateverTheProcessLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = old ? old : "C";
    // A locale with a decimal comma, when the machine has one.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    TiXmlElement e("e");
    xml::SetDouble(&e, "d", 0.1);
    xml::SetDouble(&e, "big", 1234567.25);
    xml::SetInt(&e, "i", -42);
    EXPECT_STREQ(e.Attribute("d"), "0.1");
    EXPECT_STREQ(e.Attribute("big"), "1234567.25");
    EXPECT_STREQ(e.Attribute("i"), "-42");
    double d = 0;
    ASSERT_TRUE(xml::GetDouble(&e, "d", &d));
    EXPECT_EQ(d, 0.1);
    e.SetAttribute("comma", "0,5");
    EXPECT_FALSE(xml::GetDouble(&e, "comma", &d));
    e.SetAttribute("junk", "12abc");
    int i = 7;
    EXPECT_FALSE(xml::GetInt(&e, "junk", &i));
    EXPECT_EQ(i, 7);
    EXPECT_FALSE(xml::GetInt(&e, "absent", &i));
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(XmlFile, ColoursAreRedGreenBlueText) {
    TiXmlElement e("e");
    xml::SetColor(&e, "c", 0x00332211);
    EXPECT_STREQ(e.Attribute("c"), "17,34,51");
    uint32_t c = 0;
    ASSERT_TRUE(xml::GetColor(&e, "c", &c));
    EXPECT_EQ(c, 0x00332211u);
    for (const char* bad : {"1,2", "1,2,256", "a,b,c", ""}) {
        e.SetAttribute("bad", bad);
        c = 5;
        EXPECT_FALSE(xml::GetColor(&e, "bad", &c)) << bad;
        EXPECT_EQ(c, 5u);
    }
}

TEST(XmlFile, FailedSaveKeepsTheOldFile) {
    vtest::TempDir dir;
    XmlFile file;
    file.Doc().Parse("<r />");
    EXPECT_FALSE(file.Save(dir.file("no/such/folder/x.xml")));
    EXPECT_FALSE(QFile::exists(dir.file("no/such/folder/x.xml")));
}

// Too deep or too large: refused at once, before parsing, naming the file.
TEST(XmlFile, DeepOrLargeFilesAreRefusedBeforeParsing) {
    vtest::TempDir dir;
    struct Case {
        const char* name;
        QByteArray text;
        bool loads;
        const char* reason;
    } cases[] = {
        {"deep.xml", QByteArray("<r>") + QByteArray("<a>").repeated(20000), false, "deeper than"},
        {"deep_closed.xml", QByteArray("<a>").repeated(300) + QByteArray("</a>").repeated(300), false, "deeper than"},
        {"flat.xml", "<r>" + QByteArray("<a x=\"<b>\"/><!-- <c> --><![CDATA[<d>]]>").repeated(5000) + "</r>", true, ""},
        {"limit.xml", QByteArray("<a>").repeated(XmlFile::kMaxDepth) + QByteArray("</a>").repeated(XmlFile::kMaxDepth),
         true, ""},
        {"large.xml", "<r>" + QByteArray(XmlFile::kMaxFileBytes, ' ') + "</r>", false, "larger than"},
    };
    for (const auto& c : cases) {
        WriteAll(dir.file(c.name), c.text);
        XmlFile file;
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(file.Load(dir.file(c.name), true), c.loads) << c.name << " " << file.LastError().toStdString();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5)) << c.name;
        if (!c.loads) {
            EXPECT_TRUE(file.LastError().contains(dir.file(c.name))) << c.name;
            EXPECT_TRUE(file.LastError().contains(QLatin1String(c.reason))) << file.LastError().toStdString();
            EXPECT_EQ(file.Root(), nullptr);
        }
    }
}

// A file the reader accepts is never saved into one it refuses: unchanged it
// stays as it is; changed, a form too large indented is written without
// indentation; one still too large is refused with the old file kept.
TEST(XmlFile, SavesStayWithinWhatLoadAccepts) {
    vtest::TempDir dir;
    const QString path = dir.file("sysconfig.xml");
    // Compact, a little under the limit: indenting its 16 000 elements would
    // take it past.
    TiXmlDocument doc;
    auto* root = new TiXmlElement("Config");
    doc.LinkEndChild(root);
    const std::string value(1000, 'v');
    for (int i = 0; i < 16000; ++i) {
        auto* e = new TiXmlElement("Item");
        e->SetAttribute("v", value.c_str());
        root->LinkEndChild(e);
    }
    auto* last = new TiXmlElement("Last");
    last->SetAttribute("v", "x");
    root->LinkEndChild(last);
    TiXmlPrinter compact;
    compact.SetStreamPrinting();
    doc.Accept(&compact);
    std::string text = compact.Str();
    ASSERT_LT(static_cast<qint64>(text.size()), XmlFile::kMaxFileBytes - 200);
    // Pad the last value so the file ends 100 bytes under the limit.
    const size_t pad = static_cast<size_t>(XmlFile::kMaxFileBytes - 100) - text.size();
    last->SetAttribute("v", std::string(1 + pad, 'x').c_str());
    TiXmlPrinter padded;
    padded.SetStreamPrinting();
    doc.Accept(&padded);
    text = padded.Str();
    ASSERT_EQ(static_cast<qint64>(text.size()), XmlFile::kMaxFileBytes - 100);
    const QByteArray original(text.data(), static_cast<qsizetype>(text.size()));
    WriteAll(path, original);

    XmlFile file;
    ASSERT_TRUE(file.Load(path)) << file.LastError().toStdString();
    ASSERT_GT(static_cast<qint64>(file.Print().size()), XmlFile::kMaxFileBytes);
    EXPECT_TRUE(file.Save()) << file.LastError().toStdString();
    EXPECT_EQ(ReadAll(path), original);  // unchanged: not rewritten

    file.Root()->FirstChildElement("Item")->SetAttribute("v", "w");
    EXPECT_TRUE(file.Save()) << file.LastError().toStdString();
    EXPECT_LE(QFileInfo(path).size(), XmlFile::kMaxFileBytes);
    XmlFile again;
    ASSERT_TRUE(again.Load(path)) << again.LastError().toStdString();
    EXPECT_STREQ(again.Root()->FirstChildElement("Item")->Attribute("v"), "w");
    const QByteArray saved = ReadAll(path);

    again.Root()->FirstChildElement("Last")->SetAttribute("v", std::string(pad + 2000, 'y').c_str());
    EXPECT_FALSE(again.Save());
    EXPECT_TRUE(again.LastError().contains("the old file is kept")) << again.LastError().toStdString();
    EXPECT_EQ(ReadAll(path), saved);
}
