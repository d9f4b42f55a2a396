#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "engine/i_conversion.h"
#include "platform/text/code_page.h"
#include "tests/Mutrel/comma_locale.h"
#include "tests/Mutrel/engine_library.h"
#include "tests/support/temp_dir.h"

namespace {

class ConversionObject : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_library = new vtest::EngineLibrary("libMutrel.so"); }
    static void TearDownTestSuite() {
        delete s_library;
        s_library = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_library->Loaded()) << s_library->Error();
        m_create = s_library->Bind<CreateConvObjectFunc>("CreateConvObject");
        ASSERT_NE(m_create, nullptr);
        m_conv = m_create();
        ASSERT_NE(m_conv, nullptr);
    }
    void TearDown() override {
        if (m_conv != nullptr) m_conv->ObjectRelease();
    }

    static vtest::EngineLibrary* s_library;
    CreateConvObjectFunc m_create = nullptr;
    IConversion* m_conv = nullptr;
};

vtest::EngineLibrary* ConversionObject::s_library = nullptr;

std::string Hex(const std::string& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// --- factory and convention ---------------------------------------------------

TEST_F(ConversionObject, QueryServesBaseAndConversionWithItsOwnPointer) {
    for (int id : {kIidObjectBase, kIidConversion}) {
        const vtest::QueryAnswer answer = vtest::Query(m_conv, id);
        EXPECT_EQ(answer.result, 0) << id;
        EXPECT_EQ(answer.pointer, static_cast<void*>(m_conv)) << id;
    }
}

TEST_F(ConversionObject, QueryOfAnyOtherIdGivesNullAndTwo) {
    for (int id : {kIidLanguage, kIidFileDir, kIidReportLibrary, kIidRuler, kIidFillData, kIidOutputImage, 0, -1, 4}) {
        const vtest::QueryAnswer answer = vtest::Query(m_conv, id);
        EXPECT_EQ(answer.result, 2) << id;
        EXPECT_EQ(answer.pointer, nullptr) << id;
    }
}

TEST_F(ConversionObject, QueryWithoutOutPointerIsAMissingArgument) {
    EXPECT_EQ(m_conv->ObjectQuery(kIidConversion, nullptr), 1);
}

TEST_F(ConversionObject, EachFactoryCallMakesAnIndependentObject) {
    IConversion* other = m_create();
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, m_conv);
    other->ObjectRelease();
    EXPECT_EQ(m_conv->WideToUtf8(u"still alive"), "still alive");
}

TEST_F(ConversionObject, AddRefKeepsNoCountAndTheFirstReleaseDestroys) {
    IConversion* object = m_create();
    ASSERT_NE(object, nullptr);
    for (int i = 0; i < 5; ++i) object->ObjectAddRef();
    EXPECT_EQ(object->MaxInt(1, 2), 2);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_FALSE(__asan_address_is_poisoned(object));
    object->ObjectRelease();
    EXPECT_TRUE(__asan_address_is_poisoned(object)) << "the object outlived its first release";
#else
    object->ObjectRelease();
#endif
}

TEST_F(ConversionObject, QueryAsGivesTheTypedInterfaceOrNull) {
    EXPECT_EQ(engine::QueryAs<IConversion>(m_conv, kIidConversion), m_conv);
    EXPECT_EQ(engine::QueryAs<IConversion>(m_conv, kIidLanguage), nullptr);
    EXPECT_EQ(engine::QueryAs<IConversion>(static_cast<IConversion*>(nullptr), kIidConversion), nullptr);
}

// --- text conversions -----------------------------------------------------------

TEST_F(ConversionObject, EmptyInputsGiveEmptyResults) {
    EXPECT_EQ(m_conv->WideToUtf8(u""), "");
    EXPECT_EQ(m_conv->Utf8ToWide(""), u"");
    EXPECT_EQ(m_conv->WideToAnsi(u""), "");
    EXPECT_EQ(m_conv->AnsiToWide(""), u"");
    EXPECT_EQ(m_conv->Utf8ToAnsi(""), "");
    EXPECT_EQ(m_conv->AnsiToUtf8(""), "");
    EXPECT_EQ(m_conv->CStringToAnsi(QString()), "");
    EXPECT_EQ(m_conv->CStringToWide(QString()), u"");
    EXPECT_EQ(m_conv->CStringToUtf8(QString()), "");
    EXPECT_TRUE(m_conv->Utf8ToCString("").isEmpty());
}

TEST_F(ConversionObject, TextStopsAtTheFirstNul) {
    const std::u16string wide(u"ab\0cd", 5);
    const std::string narrow("ab\0cd", 5);
    const QString framework = QString::fromLatin1("ab\0cd", 5);
    EXPECT_EQ(m_conv->WideToUtf8(wide), "ab");
    EXPECT_EQ(m_conv->WideToAnsi(wide), "ab");
    EXPECT_EQ(m_conv->Utf8ToWide(narrow), u"ab");
    EXPECT_EQ(m_conv->AnsiToWide(narrow), u"ab");
    EXPECT_EQ(m_conv->Utf8ToAnsi(narrow), "ab");
    EXPECT_EQ(m_conv->AnsiToUtf8(narrow), "ab");
    EXPECT_EQ(m_conv->CStringToAnsi(framework), "ab");
    EXPECT_EQ(m_conv->CStringToWide(framework), u"ab");
    EXPECT_EQ(m_conv->CStringToUtf8(framework), "ab");
    EXPECT_EQ(m_conv->Utf8ToCString(narrow), QString("ab"));
}

TEST_F(ConversionObject, Utf8ConversionsKeepCjkText) {
    const std::string utf8 = "\xE7\x9D\xA1\xE7\x9C\xA0 AHI";  // 睡眠 AHI
    const std::u16string wide = u"\u7761\u7720 AHI";
    EXPECT_EQ(m_conv->WideToUtf8(wide), utf8);
    EXPECT_EQ(m_conv->Utf8ToWide(utf8), wide);
    EXPECT_EQ(m_conv->CStringToUtf8(QString::fromStdU16String(wide)), utf8);
    EXPECT_EQ(m_conv->Utf8ToCString(utf8), QString::fromStdU16String(wide));
    EXPECT_EQ(m_conv->CStringToWide(QString::fromStdU16String(wide)), wide);
    // Wide text counts UTF-16 units, as the framework string does: a character
    // outside the basic plane is two.
    const std::u16string face = m_conv->Utf8ToWide("\xF0\x9F\x98\x80");
    EXPECT_EQ(face.size(), 2u);
    EXPECT_EQ(m_conv->WideToUtf8(face), "\xF0\x9F\x98\x80");
}

TEST_F(ConversionObject, AnsiConversionsUseTheProcessCodePage) {
    const std::u16string wide = u"\u7761\u7720 AHI";
    const std::string utf8 = "\xE7\x9D\xA1\xE7\x9C\xA0 AHI";
    // The library follows the same code-page rule as the program.
    const std::string ansi = platform::ToCodePage(QString::fromStdU16String(wide));
    if (platform::CodePageName() == "GB18030") {
        EXPECT_EQ(Hex(ansi), "cbafc3df20414849");
    }
    EXPECT_EQ(m_conv->WideToAnsi(wide), ansi);
    EXPECT_EQ(m_conv->CStringToAnsi(QString::fromStdU16String(wide)), ansi);
    EXPECT_EQ(m_conv->AnsiToWide(ansi), wide);
    EXPECT_EQ(m_conv->Utf8ToAnsi(utf8), ansi);
    EXPECT_EQ(m_conv->AnsiToUtf8(ansi), utf8);
}

TEST_F(ConversionObject, NewGuidTextHasTheRegistryFormWithALowerCaseThirdGroup) {
    const QRegularExpression form("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9a-f]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$");
    const QString first = m_conv->NewGuidText();
    const QString second = m_conv->NewGuidText();
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    EXPECT_TRUE(form.match(second).hasMatch()) << second.toStdString();
    EXPECT_NE(first, second);
}

// --- numbers --------------------------------------------------------------------

TEST_F(ConversionObject, CStringToDoubleReadsTheLeadingNumber) {
    const struct {
        const char* text;
        double value;
    } cases[] = {{"3.25", 3.25}, {"  -1e3 mg", -1000.0}, {"12abc", 12.0}, {"abc", 0.0}, {"", 0.0}, {".5", 0.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(m_conv->CStringToDouble(QString(c.text)), c.value) << c.text;
}

TEST_F(ConversionObject, ClampIntSwapsReversedBounds) {
    const struct {
        int value, low, high, result;
    } cases[] = {{5, 10, 0, 5}, {-3, 10, 0, 0}, {12, 0, 10, 10}, {3, 0, 10, 3}, {0, 0, 0, 0}, {11, 10, 0, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(m_conv->ClampInt(c.value, c.low, c.high), c.result) << c.value << " " << c.low << " " << c.high;
}

TEST_F(ConversionObject, RoundToInt64AddsAHalfAndTruncates) {
    EXPECT_EQ(m_conv->RoundToInt64(2.5), 3);
    EXPECT_EQ(m_conv->RoundToInt64(-2.7), -2);
    EXPECT_EQ(m_conv->RoundToInt64(-0.4), 0);
    EXPECT_EQ(m_conv->RoundToInt64(2.4999), 2);
    EXPECT_EQ(m_conv->RoundToInt64(1e12 + 0.75), 1000000000001LL);
}

TEST_F(ConversionObject, RoundToInt64SaturatesWhatAn64BitIntegerCannotHold) {
    EXPECT_EQ(m_conv->RoundToInt64(1e30), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(m_conv->RoundToInt64(-1e30), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(m_conv->RoundToInt64(std::nan("")), 0);
}

TEST_F(ConversionObject, MapLinearCarriesThePositionOver) {
    EXPECT_DOUBLE_EQ(m_conv->MapLinear(0, 100, 2, 2, 5), 0.0);
    EXPECT_DOUBLE_EQ(m_conv->MapLinear(10, 20, 0, 4, 1), 12.5);
    EXPECT_DOUBLE_EQ(m_conv->MapLinear(0, 10, 0, 1, 2), 20.0);   // beyond the span
    EXPECT_DOUBLE_EQ(m_conv->MapLinear(100, 0, 0, 10, 2), 80.0);  // reversed target
}

TEST_F(ConversionObject, MinAndMaxGiveTheSecondArgumentOnATie) {
    EXPECT_EQ(m_conv->MaxInt(3, 7), 7);
    EXPECT_EQ(m_conv->MaxInt(7, 3), 7);
    EXPECT_EQ(m_conv->MinInt(3, 7), 3);
    EXPECT_EQ(m_conv->MinInt(7, 3), 3);
    EXPECT_DOUBLE_EQ(m_conv->MaxDouble(-1.5, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(m_conv->MinDouble(-1.5, 2.5), -1.5);
    // +0 and -0 compare equal, so the sign shows which argument came back.
    EXPECT_TRUE(std::signbit(m_conv->MaxDouble(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(m_conv->MaxDouble(-0.0, 0.0)));
    EXPECT_TRUE(std::signbit(m_conv->MinDouble(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(m_conv->MinDouble(-0.0, 0.0)));
}

TEST_F(ConversionObject, MaxMinOverAnArray) {
    const int ints[] = {3, -1, 7};
    int max = 0, min = 0;
    EXPECT_TRUE(m_conv->MaxMinInts(&max, &min, ints, 3));
    EXPECT_EQ(max, 7);
    EXPECT_EQ(min, -1);

    const double doubles[] = {0.5, 98.0, -3.25, 12.0};
    double dmax = 0, dmin = 0;
    EXPECT_TRUE(m_conv->MaxMinDoubles(&dmax, &dmin, doubles, 4));
    EXPECT_DOUBLE_EQ(dmax, 98.0);
    EXPECT_DOUBLE_EQ(dmin, -3.25);

    // Only the first `count` values are looked at.
    EXPECT_TRUE(m_conv->MaxMinInts(&max, &min, ints, 2));
    EXPECT_EQ(max, 3);
    EXPECT_EQ(min, -1);
}

TEST_F(ConversionObject, MaxMinWithoutValuesChangesNothing) {
    int max = 11, min = 22;
    EXPECT_FALSE(m_conv->MaxMinInts(&max, &min, nullptr, 3));
    // An empty array is not read at all (its first element may not exist).
    const std::unique_ptr<int[]> none(new int[1]{5});
    EXPECT_FALSE(m_conv->MaxMinInts(&max, &min, none.get(), 0));
    EXPECT_FALSE(m_conv->MaxMinInts(&max, &min, none.get(), -4));
    EXPECT_EQ(max, 11);
    EXPECT_EQ(min, 22);
    double dmax = 1.0, dmin = 2.0;
    EXPECT_FALSE(m_conv->MaxMinDoubles(&dmax, &dmin, nullptr, 1));
    EXPECT_EQ(dmax, 1.0);
    EXPECT_EQ(dmin, 2.0);
}

TEST_F(ConversionObject, SwapsExchangeTheValues) {
    double a = 210.0, b = 297.0;
    EXPECT_TRUE(m_conv->SwapDoubles(&a, &b));
    EXPECT_EQ(a, 297.0);
    EXPECT_EQ(b, 210.0);
    int i = 1, j = -2;
    EXPECT_TRUE(m_conv->SwapInts(&i, &j));
    EXPECT_EQ(i, -2);
    EXPECT_EQ(j, 1);
}

TEST_F(ConversionObject, MaskShortsAndsEachValue) {
    std::uint16_t values[] = {0xFFFF, 0x1234, 0x00F0};
    EXPECT_TRUE(m_conv->MaskShorts(values, 2, 0x0F0F));
    EXPECT_EQ(values[0], 0x0F0F);
    EXPECT_EQ(values[1], 0x0204);
    EXPECT_EQ(values[2], 0x00F0);  // beyond the count
    EXPECT_TRUE(m_conv->MaskShorts(values, 0, 0));
    EXPECT_EQ(values[0], 0x0F0F);
}

TEST_F(ConversionObject, MsToSampleIndexGivesTheSampleOfTheTime) {
    const struct {
        int ms, rate, index;
    } cases[] = {
        {250, 100, 25},
        {1995, 100, 100},
        // 999 ms at 4 Hz: read as "the first sample at or after 999 ms" this would
        // be sample 4 (at 1000 ms), but the step rule (no sample of second 0 lies
        // at or after 999 ms, so the second's base) gives 0. Callers rely on the
        // step rule, so the result stays 0.
        {999, 4, 0},
        {1250, 4, 5},
        {1251, 4, 6},
        {0, 256, 0},
        {3000, 256, 768},
        {28800000, 512, 14745600},  // an eight-hour night at 512 Hz
        {1500, 1, 1},
        {2500, 0, 0},
        {1500, -2, -2},
    };
    for (const auto& c : cases) EXPECT_EQ(m_conv->MsToSampleIndex(c.ms, c.rate), c.index) << c.ms << " ms at " << c.rate;
}

TEST_F(ConversionObject, MsToSampleIndexDoesNotOverflowForLongTimesAtHighRates) {
    EXPECT_EQ(m_conv->MsToSampleIndex(2000000000, 1000000), std::numeric_limits<int>::max());
    EXPECT_EQ(m_conv->MsToSampleIndex(1999, 2000000), 2000000 + 1998000);
}

// --- formatting and replacing -------------------------------------------------

TEST_F(ConversionObject, FormatFollowsPrintfRules) {
    EXPECT_EQ(m_conv->Format("%d-%s-%.2f", 42, "AHI", 3.14159), "42-AHI-3.14");
    EXPECT_EQ(m_conv->Format("%05.1f%%", 9.25), "009.2%");
    EXPECT_EQ(m_conv->Format("%s", ""), "");
}

TEST_F(ConversionObject, FormatCutsALongerTextAtTheBuffer) {
    const std::string exact(1023, 'x');
    EXPECT_EQ(m_conv->Format("%s", exact.c_str()), exact);
    const std::string longer(5000, 'y');
    const std::string cut = m_conv->Format("<%s>", longer.c_str());
    EXPECT_EQ(cut.size(), 1023u);
    EXPECT_EQ(cut, "<" + std::string(1022, 'y'));
}

TEST_F(ConversionObject, NumbersUseTheCLocaleWhateverTheProcessLocale) {
    vtest::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no locale with a decimal comma could be made (localedef)";
    char probe[32];
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    ASSERT_STREQ(probe, "1,5");  // the process really prints a comma now
    EXPECT_EQ(m_conv->Format("%.2f", 98.5), "98.50");
    EXPECT_DOUBLE_EQ(m_conv->CStringToDouble("3.25"), 3.25);
    EXPECT_DOUBLE_EQ(m_conv->CStringToDouble("3,25"), 3.0);
    // The caller's locale is left as it was.
    std::snprintf(probe, sizeof(probe), "%.1f", 1.5);
    EXPECT_STREQ(probe, "1,5");
}

TEST_F(ConversionObject, ReplaceAllReplacesEveryOccurrence) {
    const struct {
        const char *text, *search, *replacement, *result;
    } cases[] = {
        {"abc", "x", "y", "abc"},
        {"a-b-c", "-", "+", "a+b+c"},
        {"", "a", "b", ""},
        {"aaa", "aa", "b", "ba"},     // left to right, no overlap
        {"xx", "x", "xx", "xxxx"},    // a replacement is not searched again
        {"a--b", "-", "", "ab"},
        {"-edge-", "-", "[]", "[]edge[]"},
        {"abc", "", "z", "abc"},      // empty search: nothing to replace
        {"", "", "z", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_conv->ReplaceAll(c.text, c.search, c.replacement), c.result)
            << c.text << " / " << c.search << " / " << c.replacement;
}

// --- hex coding ---------------------------------------------------------------------

TEST_F(ConversionObject, HexToBytesDecodesPairsInEitherCase) {
    unsigned char out[4] = {0x55, 0x55, 0x55, 0x55};
    EXPECT_EQ(m_conv->HexToBytes(out, "0aFf", 4), 2);
    EXPECT_EQ(out[0], 0x0A);
    EXPECT_EQ(out[1], 0xFF);
    EXPECT_EQ(out[2], 0x55);
    EXPECT_EQ(m_conv->HexToBytes(out, "9BcD", 4), 2);
    EXPECT_EQ(out[0], 0x9B);
    EXPECT_EQ(out[1], 0xCD);
}

TEST_F(ConversionObject, HexToBytesIgnoresALoneLastDigitAndReadsNothingBeyond) {
    // Buffers of exactly the sizes given, on the heap, so a read or write past
    // them is caught.
    const std::unique_ptr<char[]> hex(new char[3]{'4', '1', 'F'});
    const std::unique_ptr<unsigned char[]> out(new unsigned char[1]{0x00});
    EXPECT_EQ(m_conv->HexToBytes(out.get(), hex.get(), 3), 1);
    EXPECT_EQ(out[0], 0x41);
    EXPECT_EQ(m_conv->HexToBytes(out.get(), hex.get() + 2, 1), 0);
    EXPECT_EQ(out[0], 0x41);
}

TEST_F(ConversionObject, HexToBytesWithNoLengthWritesNothing) {
    unsigned char out[1] = {0x77};
    EXPECT_EQ(m_conv->HexToBytes(out, "41", 0), 0);
    EXPECT_EQ(m_conv->HexToBytes(out, "41", -2), 0);
    EXPECT_EQ(out[0], 0x77);
}

TEST_F(ConversionObject, BytesToHexWritesUpperCasePairsAndANul) {
    const unsigned char data[] = {0x0A, 0xFF};
    char out[8];
    std::fill(std::begin(out), std::end(out), '#');
    EXPECT_EQ(m_conv->BytesToHex(out, data, 2), 4);
    EXPECT_STREQ(out, "0AFF");
    EXPECT_EQ(m_conv->BytesToHex(out, data, 0), 0);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(m_conv->BytesToHex(out, data, -1), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(ConversionObject, HexStringToBytesStopsAtTheFirstZeroByte) {
    std::string out = "old";
    EXPECT_EQ(m_conv->HexStringToBytes(out, "41004142"), 1);
    EXPECT_EQ(out, "A");
    EXPECT_EQ(m_conv->HexStringToBytes(out, "4142"), 2);
    EXPECT_EQ(out, "AB");
    EXPECT_EQ(m_conv->HexStringToBytes(out, "414"), 1);  // lone last digit ignored
    EXPECT_EQ(out, "A");
    EXPECT_EQ(m_conv->HexStringToBytes(out, "4"), 0);
    EXPECT_EQ(out, "");
    out = "old";
    EXPECT_EQ(m_conv->HexStringToBytes(out, ""), 0);
    EXPECT_EQ(out, "");
    // Non-hex characters decode as HexToBytes decodes them (halves ORed), not
    // by the application's additive rule.
    EXPECT_EQ(m_conv->HexStringToBytes(out, "Az"), 1);
    EXPECT_EQ(out, std::string("\xA3"));
    unsigned char raw[1] = {0};
    EXPECT_EQ(m_conv->HexToBytes(raw, "Az", 2), 1);
    EXPECT_EQ(raw[0], 0xA3);
}

TEST_F(ConversionObject, BytesToHexStringCodesEveryByte) {
    std::string out = "old";
    EXPECT_EQ(m_conv->BytesToHexString(out, std::string("A\0\xFE", 3)), 6);
    EXPECT_EQ(out, "4100FE");
    EXPECT_EQ(m_conv->BytesToHexString(out, ""), 0);
    EXPECT_EQ(out, "");
}

TEST_F(ConversionObject, HexRoundTripOfCodePageText) {
    const std::string ansi = m_conv->CStringToAnsi(QString::fromUtf8("\xE5\xBC\xA0\xE4\xB8\x89 Li"));  // 张三 Li
    std::string hex, back;
    ASSERT_EQ(m_conv->BytesToHexString(hex, ansi), static_cast<int>(ansi.size() * 2));
    EXPECT_EQ(m_conv->HexStringToBytes(back, hex), static_cast<int>(ansi.size()));
    EXPECT_EQ(back, ansi);
}

}  // namespace
