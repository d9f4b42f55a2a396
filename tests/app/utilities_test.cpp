#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "app/language_texts.h"
#include "app/utilities.h"
#include "tests/support/temp_dir.h"

TEST(HexText, RoundTripAndCases) {
    EXPECT_EQ(BytesToHexText("abc"), "616263");
    EXPECT_EQ(BytesToHexText(std::string("\x00\xFF\x1A", 3)), "00FF1A");
    EXPECT_EQ(BytesToHexText(""), "");
    int len = -1;
    EXPECT_EQ(HexTextToBytes("616263", &len), "abc");
    EXPECT_EQ(len, 3);
    EXPECT_EQ(HexTextToBytes("6a6B"), "jk");
    EXPECT_EQ(HexTextToBytes("", &len), "");
    EXPECT_EQ(len, 0);
    // The result ends at a decoded zero byte.
    EXPECT_EQ(HexTextToBytes("610062", &len), "a");
    EXPECT_EQ(len, 1);
    // A lone last digit is ignored and nothing past the input is read.
    EXPECT_EQ(HexTextToBytes("6162F", &len), "ab");
    EXPECT_EQ(len, 2);
    EXPECT_EQ(HexTextToBytes("7"), "");
}

TEST(HexText, CjkTextThroughTheCodePage) {
    const QString name = QString::fromUtf8("张");
    const std::string hex = BytesToHexText(WideToNarrow(name));
    EXPECT_EQ(hex.size(), 4u);  // one CJK character: two bytes, four digits
    EXPECT_EQ(NarrowToWide(HexTextToBytes(hex)), name);
    EXPECT_EQ(NarrowToCString(WideToNarrow(QString())), QString());
}

TEST(Numbers, ClampRoundInterpolate) {
    EXPECT_EQ(Clamp(5, 10, 1), 5);
    EXPECT_EQ(Clamp(12, 10, 1), 10);
    EXPECT_EQ(Clamp(0, 1, 10), 1);
    EXPECT_EQ(RoundToInt64(2.5), 3);
    EXPECT_EQ(RoundToInt64(-2.7), -2);  // value + 0.5, truncated toward zero
    EXPECT_EQ(RoundToInt64(1e300), INT64_MAX);
    EXPECT_DOUBLE_EQ(LinearInterpolate(0, 10, 0, 2, 1), 5.0);
    EXPECT_DOUBLE_EQ(LinearInterpolate(3, 10, 4, 4, 1), 0.0);
}

TEST(Numbers, GridPositions) {
    struct Case {
        int rows, cols, n;
        bool byRows;
        int corner, row, col;
    } cases[] = {
        {2, 3, 4, true, 0, 2, 1},  {2, 3, 4, true, 3, 1, 3},  {2, 3, 7, true, 0, 0, 0}, {2, 3, 0, true, 0, 0, 0},
        {2, 3, 4, false, 0, 2, 2}, {2, 3, 1, true, 1, 2, 1},  {2, 3, 1, true, 2, 1, 3}, {2, 3, 6, true, 9, 2, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetGridCellPosition(c.rows, c.cols, c.n, c.byRows, c.corner), std::make_pair(c.row, c.col))
            << c.n << " corner " << c.corner << " byRows " << c.byRows;
    }
}

TEST(Numbers, GridCellRectSplitsWithRounding) {
    const platform::Rect outer{10, 20, 110, 70};
    EXPECT_EQ(GetGridCellRect(1, 1, 2, 3, outer), (platform::Rect{10, 20, 43, 45}));
    EXPECT_EQ(GetGridCellRect(2, 3, 2, 3, outer), (platform::Rect{77, 45, 110, 70}));
}

TEST(Numbers, TextsAndBmi) {
    EXPECT_EQ(IntToText(-1234, 12), QString("-1234"));
    EXPECT_EQ(IntToText(123456, 4), QString("123"));  // never past the buffer
    EXPECT_TRUE(IsAllDigits("0123"));
    EXPECT_FALSE(IsAllDigits(""));
    EXPECT_FALSE(IsAllDigits("12a"));
    EXPECT_FALSE(IsAllDigits(QString::fromUtf8("１２")));  // full-width digits are not decimal digits here
    EXPECT_NEAR(ComputeBmi(170, 65), 22.49, 0.01);
    EXPECT_EQ(FormatBmi(170, 65), QString("22.5"));
    EXPECT_EQ(FormatBmi(0, 65), QString("0.0"));
    EXPECT_DOUBLE_EQ(ComputeBmi(-1, 65), 0.0);
}

TEST(Numbers, SortByMagnitudeKeepsPairs) {
    std::vector<int16_t> v = {5, -3, 0, -32768, 7, -1, 3, 2};
    std::vector<int32_t> idx(v.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int32_t>(i);
    const auto original = v;
    SortByMagnitude(v.data(), 0, static_cast<int>(v.size()) - 1, idx.data());
    for (size_t i = 1; i < v.size(); ++i) EXPECT_LE(std::abs(int(v[i - 1])), std::abs(int(v[i])));
    for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(original[static_cast<size_t>(idx[i])], v[i]);
    EXPECT_EQ(v.back(), -32768);
}

static SYSTEMTIME Make(int y, int mo, int d, int h, int mi, int s) {
    SYSTEMTIME st;
    st.wYear = y, st.wMonth = mo, st.wDay = d, st.wHour = h, st.wMinute = mi, st.wSecond = s;
    return st;
}

TEST(TimeTicks, FileTime64Wrappers) {
    int64_t t = 0;
    EXPECT_EQ(SystemTimeToFileTime64(nullptr, &t), 1);
    SYSTEMTIME bad = Make(2023, 2, 30, 0, 0, 0);
    EXPECT_EQ(SystemTimeToFileTime64(&bad, &t), 0);
    SYSTEMTIME good = Make(2024, 3, 5, 22, 17, 5);
    ASSERT_EQ(SystemTimeToFileTime64(&good, &t), 1);
    SYSTEMTIME back;
    EXPECT_EQ(FileTime64ToSystemTime(&t, &back), 1);
    EXPECT_EQ(back.wMinute, 17);
    EXPECT_EQ(FileTime64ToSystemTime(nullptr, &back), 1);
    const int64_t negative = -1;
    EXPECT_EQ(FileTime64ToSystemTime(&negative, &back), 0);
}

TEST(TimeTicks, FirstTickOfAxis) {
    struct Case {
        SYSTEMTIME start, end;
        int divisions, step;
        int h, m, s;
    } cases[] = {
        // Across midnight: 3017 s per division gives 1800 s steps from 22:30:00.
        {Make(2024, 3, 5, 22, 17, 5), Make(2024, 3, 6, 6, 40, 0), 10, 1800, 22, 30, 0},
        // Same day, other hours: from the next full hour, stepped back.
        {Make(2024, 3, 5, 1, 10, 0), Make(2024, 3, 5, 3, 10, 0), 4, 1800, 1, 30, 0},
        // Same hour across minute 30.
        {Make(2024, 3, 5, 1, 10, 0), Make(2024, 3, 5, 1, 50, 0), 4, 600, 1, 20, 0},
        // Same half hour: from the next full minute.
        {Make(2024, 3, 5, 1, 10, 20), Make(2024, 3, 5, 1, 20, 20), 10, 60, 1, 11, 0},
        // Same minute: start plus one step, under 10 s the step is the span itself.
        {Make(2024, 3, 5, 1, 10, 0), Make(2024, 3, 5, 1, 10, 40), 8, 5, 1, 10, 5},
    };
    for (const auto& c : cases) {
        int step = -1;
        SYSTEMTIME first;
        first.wDayOfWeek = 6;
        FindFirstTimeTick(c.start, c.end, c.divisions, &step, &first);
        EXPECT_EQ(step, c.step);
        EXPECT_EQ(first.wHour, c.h);
        EXPECT_EQ(first.wMinute, c.m);
        EXPECT_EQ(first.wSecond, c.s);
        EXPECT_EQ(first.wMilliseconds, 0);
        EXPECT_EQ(first.wDayOfWeek, 6);  // left as it was
    }
    // start >= end: step 0, the first tick is the start.
    int step = -1;
    SYSTEMTIME first;
    FindFirstTimeTick(Make(2024, 3, 5, 2, 0, 0), Make(2024, 3, 5, 1, 0, 0), 10, &step, &first);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(first.wHour, 2);
    // An invalid start writes nothing.
    step = -1;
    FindFirstTimeTick(Make(2024, 2, 30, 2, 0, 0), Make(2024, 3, 5, 1, 0, 0), 10, &step, &first);
    EXPECT_EQ(step, -1);
    // An invalid end alone is an empty range: step 0, the first tick is the start.
    first = Make(2000, 1, 1, 0, 0, 0);
    FindFirstTimeTick(Make(2024, 3, 5, 2, 7, 9), Make(2024, 2, 30, 3, 0, 0), 10, &step, &first);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(first.wDay, 5);
    EXPECT_EQ(first.wHour, 2);
    EXPECT_EQ(first.wMinute, 7);
}

TEST(Files, AppDirMatchingAndDisk) {
    EXPECT_FALSE(GetAppDir().endsWith('/'));
    vtest::TempDir dir;
    QDir(dir.path()).mkpath("7");
    QFile f(dir.file("7/PIC.Jpg"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QString found = "stale";
    EXPECT_EQ(FindFirstMatchingFile(dir.path() + "/7/pic.*", found), 1);
    EXPECT_EQ(found, dir.file("7/PIC.Jpg"));
    EXPECT_EQ(FindFirstMatchingFile(dir.path() + "/8/pic.*", found), 0);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_TRUE(FileExists(dir.file("7/PIC.Jpg")));
    EXPECT_FALSE(FileExists(dir.file("7/none")));
    EXPECT_TRUE(HasFreeDiskSpace(dir.path(), 1, 0));
    EXPECT_FALSE(HasFreeDiskSpace(dir.path(), 0, 0x7FFFFFFF));
    EXPECT_FALSE(HasFreeDiskSpace("/no/such/folder", 1, 0));
}

TEST(SexCodes, LettersAndEdfChars) {
    EXPECT_EQ(SexCodeToLetter(0), QString(" "));
    EXPECT_EQ(SexCodeToLetter(1), QString("M"));
    EXPECT_EQ(SexCodeToLetter(2), QString("F"));
    EXPECT_EQ(SexCodeToLetter(7), QString("F"));
    EXPECT_EQ(SexCodeToEdfChar(0), ' ');
    EXPECT_EQ(SexCodeToEdfChar(1), 'M');
    EXPECT_EQ(SexCodeToEdfChar(5), 'F');
    EXPECT_EQ(EdfCharToSexCode('M'), 1);
    EXPECT_EQ(EdfCharToSexCode('F'), 2);
    EXPECT_EQ(EdfCharToSexCode('m'), 0);
}

TEST(ByteLength, TruncateCountsWideUnitsTwice) {
    const QString cjk30 = QString::fromUtf8("睡").repeated(30);
    QString out;
    EXPECT_EQ(TruncateToByteLength(cjk30, 40, out), 1);
    EXPECT_EQ(out.size(), 20);
    const QString ascii40 = QString("a").repeated(40);
    EXPECT_EQ(TruncateToByteLength(ascii40, 40, out), 0);
    EXPECT_EQ(out, ascii40);
    EXPECT_EQ(TruncateToByteLength(QString::fromUtf8("睡").repeated(20) + "x", 40, out), 1);
    EXPECT_EQ(out, QString::fromUtf8("睡").repeated(20));
    // U+00FF counts two, U+00FE one.
    EXPECT_EQ(TruncateToByteLength(QString(QChar(0xFF)) + QChar(0xFE), 2, out), 1);
    EXPECT_EQ(out.size(), 1);
}

TEST(TwoDouble, AssignmentAndConstruction) {
    TwoDoubleRecord a;
    EXPECT_EQ(a.m_dFirst, 0.0);
    TwoDoubleRecord b(100.0, 40.0);
    a = b;
    EXPECT_EQ(a.m_dFirst, 100.0);
    EXPECT_EQ(a.m_dSecond, 40.0);
    a = a;
    EXPECT_EQ(a.m_dSecond, 40.0);
}

TEST(SexCodes, LanguageTextsOfTheShippedFiles) {
    setenv("VANTORIX_HOME", vtest::SourceHome().toUtf8().constData(), 1);
    const QString saved = g_strLanguage;
    SetLanguageNames("English", g_strAppliedLanguage);
    EXPECT_EQ(SexCodeToLangText(1), QString("Male"));
    EXPECT_EQ(SexCodeToLangText(0), QString("Not given"));
    EXPECT_EQ(SexCodeToLangText(2), QString("Female"));
    EXPECT_EQ(SexValueToLangText("1"), QString("Male"));
    EXPECT_EQ(SexValueToLangText("0"), QString("Not given"));
    EXPECT_EQ(SexValueToLangText("x"), QString("Female"));
    EXPECT_EQ(SexTextToCode("Female"), QString("2"));
    EXPECT_EQ(SexTextToCode("Male"), QString("1"));
    EXPECT_EQ(SexTextToCode("male"), QString("0"));  // exact comparison
    SetLanguageNames("Chinese", g_strAppliedLanguage);
    EXPECT_EQ(SexCodeToLangText(1), QString::fromUtf8("男"));
    EXPECT_EQ(SexTextToCode(QString::fromUtf8("女")), QString("2"));
    SetLanguageNames(saved, g_strAppliedLanguage);
    unsetenv("VANTORIX_HOME");
}

TEST(Utilities, ControlCharactersArePrintedEscaped) {
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("王五 Smith-Jones"), QStringLiteral("王五 Smith-Jones")},
        {QStringLiteral("A\x1b]0;owned\x07" "B"), QStringLiteral("A\\x1b]0;owned\\x07B")},
        {QStringLiteral("a\tb\r\nc"), QStringLiteral("a\\x09b\\x0d\\x0ac")},
        {QString(QChar(0x9b)) + "31m", QStringLiteral("\\x9b31m")},
        {QStringLiteral("abc") + QChar(0x202E) + "fdp.exe", QStringLiteral("abc\\u202efdp.exe")},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeControlCharacters(c.in), c.out) << c.in.toStdString();
}
