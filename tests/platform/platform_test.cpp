#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cstdlib>

#include "platform/fs/app_dir.h"
#include "platform/fs/file_search.h"
#include "platform/text/code_page.h"
#include "platform/time/win_time.h"
#include "platform/util/mul_div.h"
#include "tests/support/temp_dir.h"

using namespace platform;

TEST(CodePage, RoundTripsCjkInGb18030) {
    const QString text = QString::fromUtf8("睡眠呼吸 abc");
    const std::string narrow = ToCodePage(text);
    EXPECT_EQ(narrow.size(), 4u * 2 + 4);  // two bytes per CJK character
    EXPECT_EQ(FromCodePage(narrow), text);
}

TEST(CodePage, FromCodePageEndsAtZeroByte) {
    const char bytes[] = {'a', 'b', '\0', 'c'};
    EXPECT_EQ(FromCodePage(bytes, sizeof(bytes)), QString("ab"));
}

TEST(CodePage, FittedCutNeverSplitsACharacter) {
    const QString text = QString::fromUtf8("ab睡眠");
    EXPECT_EQ(ToCodePageFitted(text, 5).size(), 4u);  // "ab" + one character
    EXPECT_EQ(ToCodePageFitted(text, 6).size(), 6u);
    EXPECT_EQ(FromCodePage(ToCodePageFitted(text, 3)), QString("ab"));
}

TEST(CodePage, OtherCodePageByName) {
    SetCodePageName("ISO-8859-1");
    EXPECT_EQ(ToCodePage(QString::fromUtf8("é")), std::string("\xE9"));
    EXPECT_EQ(ToCodePage(QString::fromUtf8("睡")), std::string("?"));
    SetCodePageName("");
    EXPECT_EQ(CodePageName(), std::getenv("VANTORIX_CODEPAGE") ? std::getenv("VANTORIX_CODEPAGE") : "GB18030");
}

TEST(ProgramFolder, FollowsEnvironmentWithoutTrailingSeparator) {
    vtest::TempDir dir;
    const char* old = std::getenv("VANTORIX_HOME");
    const std::string saved = old ? old : "";
    setenv("VANTORIX_HOME", (dir.path() + "/").toUtf8().constData(), 1);
    EXPECT_EQ(ProgramFolder(), QDir::cleanPath(dir.path()));
    unsetenv("VANTORIX_HOME");
    EXPECT_FALSE(ProgramFolder().endsWith('/'));
    EXPECT_FALSE(ProgramFolder().isEmpty());
    if (old) setenv("VANTORIX_HOME", saved.c_str(), 1);
}

TEST(FileSearch, MatchesWithoutRegardToCase) {
    vtest::TempDir dir;
    QDir(dir.path()).mkpath("Card/seg");
    for (const char* n : {"GET_WAVE.DT", "Pic.JPG", "other.txt", "Card/seg/SEG0002.dat", "Card/seg/seg0001.DAT"}) {
        QFile f(dir.file(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(FindMatching(dir.path() + "/*.dt"), QStringList{dir.file("GET_WAVE.DT")});
    EXPECT_EQ(FindMatching(dir.path() + "/pic.*"), QStringList{dir.file("Pic.JPG")});
    EXPECT_EQ(FindMatching(dir.path() + "/CARD/SEG/seg*").size(), 2);
    EXPECT_TRUE(FindMatching(dir.path() + "/nothing*").isEmpty());
    EXPECT_TRUE(FindMatching(dir.path() + "/missing/*").isEmpty());
    EXPECT_TRUE(WildcardMatch("a?c*", "ABCdef"));
    EXPECT_FALSE(WildcardMatch("a?c", "abcd"));
}

TEST(FileSearch, FreeDiskSpace) {
    uint64_t total = 0, avail = 0;
    EXPECT_TRUE(FreeDiskSpace(QDir::tempPath(), &total, &avail));
    EXPECT_GE(total, avail);
    EXPECT_FALSE(FreeDiskSpace("/no/such/folder/anywhere", &total, &avail));
}

TEST(WinTime, KnownTicksAndRoundTrip) {
    SYSTEMTIME st;
    st.wYear = 1970, st.wMonth = 1, st.wDay = 1;
    uint64_t ticks = 0;
    ASSERT_TRUE(SystemTimeToFileTime(st, &ticks));
    EXPECT_EQ(ticks, 116444736000000000ULL);  // the Unix epoch in 100-ns ticks since 1601

    SYSTEMTIME leap;
    leap.wYear = 2024, leap.wMonth = 2, leap.wDay = 29, leap.wHour = 23, leap.wMinute = 59, leap.wSecond = 59,
    leap.wMilliseconds = 999;
    ASSERT_TRUE(SystemTimeToFileTime(leap, &ticks));
    SYSTEMTIME back;
    ASSERT_TRUE(FileTimeToSystemTime(ticks, &back));
    EXPECT_EQ(back.wYear, 2024);
    EXPECT_EQ(back.wMonth, 2);
    EXPECT_EQ(back.wDay, 29);
    EXPECT_EQ(back.wHour, 23);
    EXPECT_EQ(back.wMilliseconds, 999);
    EXPECT_EQ(back.wDayOfWeek, 4);  // Thursday
}

TEST(WinTime, ValidityRules) {
    struct Case {
        int y, mo, d, h, mi, s, ms;
        bool valid;
    } cases[] = {
        {2023, 2, 29, 0, 0, 0, 0, false}, {2000, 2, 29, 0, 0, 0, 0, true}, {1900, 2, 29, 0, 0, 0, 0, false},
        {1600, 12, 31, 0, 0, 0, 0, false}, {1601, 1, 1, 0, 0, 0, 0, true}, {2024, 4, 31, 0, 0, 0, 0, false},
        {2024, 13, 1, 0, 0, 0, 0, false}, {2024, 1, 1, 24, 0, 0, 0, false}, {2024, 1, 1, 0, 60, 0, 0, false},
        {2024, 1, 1, 0, 0, 60, 0, false}, {2024, 1, 1, 0, 0, 0, 1000, false}, {2024, 1, 0, 0, 0, 0, 0, false},
    };
    for (const auto& c : cases) {
        SYSTEMTIME st;
        st.wYear = c.y, st.wMonth = c.mo, st.wDay = c.d, st.wHour = c.h, st.wMinute = c.mi, st.wSecond = c.s,
        st.wMilliseconds = c.ms;
        uint64_t ticks = 12345;
        EXPECT_EQ(SystemTimeToFileTime(st, &ticks), c.valid) << c.y << "-" << c.mo << "-" << c.d;
        if (!c.valid) {
            EXPECT_EQ(ticks, 12345u);
        }
    }
    SYSTEMTIME out;
    EXPECT_FALSE(FileTimeToSystemTime(uint64_t{1} << 63, &out));
}

TEST(MulDivRounding, HalvesAwayFromZero) {
    EXPECT_EQ(MulDiv(5, 1, 2), 3);
    EXPECT_EQ(MulDiv(-5, 1, 2), -3);
    EXPECT_EQ(MulDiv(5, -1, 2), -3);
    EXPECT_EQ(MulDiv(5, 1, -2), -3);
    EXPECT_EQ(MulDiv(7, 1, 3), 2);
    EXPECT_EQ(MulDiv(100, 2, 3), 67);
    EXPECT_EQ(MulDiv(1, 1, 0), -1);
    EXPECT_EQ(MulDiv(2147483647, 2, 1), -1);
    EXPECT_EQ(MulDiv(2147483647, 2, 2), 2147483647);
}
