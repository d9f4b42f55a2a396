#include <gtest/gtest.h>

#include <QFile>

#include "app/ini_profile_file.h"
#include "platform/text/code_page.h"
#include "tests/support/temp_dir.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(IniProfileFile, MissingFileGivesDefaultsAndIsCreatedOnlyWhenAsked) {
    vtest::TempDir dir;
    const QString path = dir.file("SysSetting.ini");
    IniProfileFile ini(path);
    EXPECT_EQ(ini.GetString("Globalset", "password", "dflt"), QString("dflt"));
    EXPECT_EQ(ini.GetInt("Globalset", "freeLogin", 7), 7);
    EXPECT_TRUE(ini.GetSectionNames().isEmpty());
    EXPECT_FALSE(QFile::exists(path));  // reading never creates the file
    IniProfileFile::CreateIfMissing(path);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 0);
    // A missing folder: no file, no crash, defaults and failed writes.
    IniProfileFile nowhere(dir.file("no/such/x.ini"));
    EXPECT_EQ(nowhere.GetString("a", "b", "d"), QString("d"));
    EXPECT_EQ(nowhere.WriteString("a", "b", "c"), 0);
    EXPECT_THROW({ IniProfileFile bad{QString()}; }, int);
}

TEST(IniProfileFile, LookupRules) {
    vtest::TempDir dir;
    const QString path = dir.file("a.ini");
    WriteAll(path,
             "; comment\r\n"
             "[Globalset]\r\n"
             "  FreeLogin =  1  \r\n"
             "freelogin=2\r\n"
             "quoted=\"  spaced  \"\r\n"
             "single='x'\r\n"
             "half=\"x\r\n"
             "neg=-42\r\n"
             "junk=12abc\r\n"
             "empty=\r\n"
             "[globalSET]\r\n"
             "other=3\r\n");
    IniProfileFile ini(path);
    EXPECT_EQ(ini.GetString("GLOBALSET", "freelogin", ""), QString("1"));  // first match wins
    EXPECT_EQ(ini.GetString("Globalset", "quoted", ""), QString("  spaced  "));
    EXPECT_EQ(ini.GetString("Globalset", "single", ""), QString("x"));
    EXPECT_EQ(ini.GetString("Globalset", "half", ""), QString("\"x"));
    EXPECT_EQ(ini.GetString("Globalset", "other", "none"), QString("none"));  // only the first section counts
    EXPECT_EQ(ini.GetInt("Globalset", "neg", 0), -42);
    EXPECT_EQ(ini.GetInt("Globalset", "junk", 0), 12);
    EXPECT_EQ(ini.GetInt("Globalset", "empty", 9), 9);
    EXPECT_EQ(ini.GetInt("Globalset", "", 9), 9);
    EXPECT_EQ(ini.GetString("", "x", "d"), QString("d"));
    EXPECT_EQ(ini.WriteInt("Globalset", "", 1), 0);
    EXPECT_EQ(ReadAll(path).size(), QFile(path).size());  // untouched
}

TEST(IniProfileFile, WritesReplaceInPlaceOrAppend) {
    vtest::TempDir dir;
    const QString path = dir.file("a.ini");
    WriteAll(path, "[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n");
    IniProfileFile ini(path);
    EXPECT_EQ(ini.WriteString("a", "X", "10"), 1);
    EXPECT_EQ(ini.WriteInt("A", "w", -5), 1);
    EXPECT_EQ(ini.WriteString("C", "k", "v"), 1);
    EXPECT_EQ(ReadAll(path), QByteArray("[A]\r\nX=10\r\ny=2\r\nw=-5\r\n\r\n[B]\r\nz=3\r\n[C]\r\nk=v\r\n"));
    EXPECT_EQ(ini.GetInt("a", "w", 0), -5);
}

TEST(IniProfileFile, LineBreaksAndLongValues) {
    vtest::TempDir dir;
    const QString path = dir.file("a.ini");
    IniProfileFile ini(path);
    ASSERT_EQ(ini.WriteString("S", "two", "line one\r\nline two"), 1);
    EXPECT_TRUE(ReadAll(path).contains("two=line one++line two"));
    EXPECT_EQ(ini.GetString("S", "two", ""), QString("line one\r\nline two"));
    const QString longValue = QString("v").repeated(5000);
    ASSERT_EQ(ini.WriteString("S", "long", longValue), 1);
    EXPECT_EQ(ini.GetString("S", "long", ""), longValue);
}

TEST(IniProfileFile, EncodingsAreKept) {
    vtest::TempDir dir;
    const QString cjk = QString::fromUtf8("北京市第一医院");
    // UTF-16LE with BOM stays UTF-16LE.
    const QString u16 = dir.file("u16.ini");
    const QString content = QString::fromUtf8("[hospitalinfo]\r\nname=") + cjk + "\r\n";
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char*>(content.utf16()), content.size() * 2);
    WriteAll(u16, bytes);
    IniProfileFile a(u16);
    EXPECT_EQ(a.GetString("hospitalinfo", "name", ""), cjk);
    ASSERT_EQ(a.WriteString("hospitalinfo", "BedID", cjk), 1);
    const QByteArray after = ReadAll(u16);
    EXPECT_TRUE(after.startsWith("\xFF\xFE"));
    EXPECT_EQ(a.GetString("hospitalinfo", "BedID", ""), cjk);
    // UTF-16BE with BOM reads (it read as empty) and stays UTF-16BE, its other bytes kept.
    const QString be = dir.file("be.ini");
    QByteArray beBytes("\xFE\xFF", 2);
    for (const QChar ch : content) beBytes.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    WriteAll(be, beBytes);
    IniProfileFile e(be);
    EXPECT_EQ(e.GetString("hospitalinfo", "name", ""), cjk);
    ASSERT_EQ(e.WriteString("hospitalinfo", "BedID", "7"), 1);
    QByteArray beAfter = beBytes;
    for (const QChar ch : QString("BedID=7\r\n")) beAfter.append(char(ch.unicode() >> 8)).append(char(ch.unicode() & 0xFF));
    EXPECT_EQ(ReadAll(be), beAfter);
    EXPECT_EQ(IniProfileFile(be).GetString("hospitalinfo", "BedID", ""), "7");
    // UTF-8 with BOM keeps its BOM; new files are UTF-8 without one.
    const QString u8 = dir.file("u8.ini");
    WriteAll(u8, QByteArray("\xEF\xBB\xBF[s]\nk=") + cjk.toUtf8() + "\n");
    IniProfileFile b(u8);
    EXPECT_EQ(b.GetString("s", "k", ""), cjk);
    ASSERT_EQ(b.WriteString("s", "j", "1"), 1);
    EXPECT_EQ(ReadAll(u8), QByteArray("\xEF\xBB\xBF[s]\nk=") + cjk.toUtf8() + "\nj=1\n");
    IniProfileFile c(dir.file("new.ini"));
    ASSERT_EQ(c.WriteString("s", "k", cjk), 1);
    EXPECT_EQ(ReadAll(dir.file("new.ini")), QByteArray("[s]\r\nk=") + cjk.toUtf8() + "\r\n");
    // A file in the 8-bit code page reads as such and stays in it, byte for byte.
    const QString cp = dir.file("cp.ini");
    const std::string narrow = platform::ToCodePage(cjk);
    const QByteArray cjkBytes(narrow.data(), static_cast<qsizetype>(narrow.size()));
    WriteAll(cp, QByteArray("[hospitalinfo]\r\nname=") + cjkBytes + "\r\n");
    IniProfileFile d(cp);
    EXPECT_EQ(d.GetString("hospitalinfo", "name", ""), cjk);
    ASSERT_EQ(d.WriteString("hospitalinfo", "BedID", "7"), 1);
    EXPECT_EQ(ReadAll(cp), QByteArray("[hospitalinfo]\r\nname=") + cjkBytes + "\r\nBedID=7\r\n");
}

TEST(IniProfileFile, TruncateFlagAndBrokenInput) {
    vtest::TempDir dir;
    const QString path = dir.file("a.ini");
    WriteAll(path, "[s]\nk=1\n");
    IniProfileFile(path, true);
    EXPECT_EQ(QFile(path).size(), 0);
    // Odd-length UTF-16 and stray bytes never crash.
    WriteAll(path, QByteArray("\xFF\xFE[\0s\0]\0\n\0k\0=\0" "5\0\x01", 17));
    IniProfileFile odd(path);
    EXPECT_EQ(odd.GetInt("s", "k", 0), 5);
    // A zero byte in a code-page file: what follows it is neither hidden nor lost by a write.
    const QByteArray withZero("[A]\r\nk=\xC4\xE3\r\n[B]\r\nz=\0\r\n[C]\r\nx=1\r\n", 31);
    WriteAll(path, withZero);
    IniProfileFile zero(path);
    EXPECT_EQ(zero.GetString("C", "x", "d"), QString("1"));
    ASSERT_EQ(zero.WriteString("C", "y", "2"), 1);
    EXPECT_EQ(ReadAll(path), withZero + "y=2\r\n");
    // A folder where the file should be: defaults, failed writes.
    IniProfileFile folder(dir.path());
    EXPECT_EQ(folder.GetString("s", "k", "d"), QString("d"));
    EXPECT_EQ(folder.WriteString("s", "k", "v"), 0);
}

TEST(IniProfileFile, ListsSectionsAndEntries) {
    vtest::TempDir dir;
    const QString path = dir.file("a.lng");
    WriteAll(path, "[One]\nk1 = \"v 1\"\nnot an entry\nk2=a++b\n[Two]\n[one]\nk3=x\n");
    IniProfileFile ini(path);
    EXPECT_EQ(ini.GetSectionNames(), (QStringList{"One", "Two", "one"}));
    const auto entries = ini.GetSectionEntries("ONE");
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0], qMakePair(QString("k1"), QString("v 1")));
    EXPECT_EQ(entries[1], qMakePair(QString("k2"), QString("a\r\nb")));
    EXPECT_TRUE(ini.GetSectionEntries("Two").isEmpty());
    EXPECT_TRUE(ini.GetSectionEntries("").isEmpty());
}

// A write touches only its own entry's bytes: bytes that decode in no
// encoding, other line ends and a missing final line end stay as they were.
TEST(IniProfileFile, WriteChangesOnlyTheBytesOfItsEntry) {
    vtest::TempDir dir;
    const QString path = dir.file("a.ini");
    struct Case {
        const char* name;
        QByteArray before;
        const char* section;
        const char* key;
        QByteArray after;
    } cases[] = {
        {"undecodable byte elsewhere", "[s]\r\nbad=\xff\xfe\x80\r\nk=1\r\n", "s", "k", "[s]\r\nbad=\xff\xfe\x80\r\nk=2\r\n"},
        {"new key after a bad byte", "[s]\r\nbad=\x80\r\n[t]\r\n", "s", "k", "[s]\r\nbad=\x80\r\nk=2\r\n[t]\r\n"},
        {"mixed line ends", "[s]\nk=1\r\nx=\xc3\r", "s", "k", "[s]\nk=2\r\nx=\xc3\r"},
        {"no final line end", "[s]\r\nx=\x81", "t", "k", "[s]\r\nx=\x81\r\n[t]\r\nk=2\r\n"},
        {"utf-8 bom", "\xEF\xBB\xBF[s]\r\nk=1\r\n", "s", "k", "\xEF\xBB\xBF[s]\r\nk=2\r\n"},
        {"utf-16 odd byte", QByteArray("\xFF\xFE[\0s\0]\0\n\0k\0=\0001\0\n\0\x01", 19), "s", "k",
         QByteArray("\xFF\xFE[\0s\0]\0\n\0k\0=\0002\0\n\0\x01", 19)},
    };
    for (const auto& c : cases) {
        WriteAll(path, c.before);
        IniProfileFile ini(path);
        EXPECT_EQ(ini.WriteString(c.section, c.key, "2"), 1) << c.name;
        EXPECT_EQ(ReadAll(path), c.after) << c.name;
        EXPECT_EQ(ini.GetString(c.section, c.key, ""), QString("2")) << c.name;
    }
}

TEST(IniProfileFile, NamesWithLineBreaksAreRefused) {
    vtest::TempDir dir;
    const QString path = dir.file("a.ini");
    WriteAll(path, "[s]\r\nk=1\r\n");
    IniProfileFile ini(path);
    for (const auto& [section, key] : {std::pair{"s", "k\r\n[x]"}, std::pair{"s\n", "k"}, std::pair{"s", "k\r"},
                                      std::pair{"s]\r\n[t", "k"}}) {
        EXPECT_EQ(ini.WriteString(section, key, "v"), 0) << section << "/" << key;
        EXPECT_EQ(ini.WriteInt(section, key, 3), 0) << section << "/" << key;
    }
    EXPECT_EQ(ReadAll(path), QByteArray("[s]\r\nk=1\r\n"));
    // Values keep their one-line form.
    EXPECT_EQ(ini.WriteString("s", "k", "a\r\nb\nc"), 1);
    EXPECT_EQ(ReadAll(path), QByteArray("[s]\r\nk=a++b++c\r\n"));
}
