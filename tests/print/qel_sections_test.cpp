#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/language_texts.h"
#include "app/mark_settings.h"
#include "app/channel_settings.h"
#include "cases/case_files.h"
#include "print/diagnosis_section.h"
#include "print/event_overview_page.h"
#include "print/qel_breath_section.h"
#include "print/qel_page_items.h"
#include "print/qel_patient_section.h"
#include "print/qel_print_view_base.h"
#include "print/qel_rate_line.h"
#include "print/spo2_position_table.h"
#include "print/whole_wave_page.h"
#include "tests/print/print_test_home.h"

using namespace platform;
using printtest::LanguageHome;

namespace {

bool HasLine(const QelPageItems& items, int x1, int y1, int x2, int y2) {
    for (const QelPageLine& l : items.lines)
        if (l.x1 == x1 && l.y1 == y1 && l.x2 == x2 && l.y2 == y2) return true;
    return false;
}

// Texts that begin with the label of a key (the label is followed by its value).
const QelPageText* FindLabelled(const QelPageItems& items, const char* section, const char* key) {
    const QString label = LanguageHome::Text(section, key).trimmed();
    for (const QelPageText& t : items.texts)
        if (t.text.startsWith(label)) return &t;
    return nullptr;
}

bool IsBlank(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) return false;
    return true;
}

QelSpO2Result NumberedSpO2() {
    QelSpO2Result r;
    r.n = {12, 84, 95, 31};
    r.dODI = 7.256;
    for (int i = 0; i < 35; ++i) r.s[static_cast<size_t>(i)] = QStringLiteral("s%1").arg(i);
    return r;
}

}  // namespace

TEST(QelSpO2PositionTable, GeometryFollowsTheWholeWidthNotARoundedColumn) {
    LanguageHome home;
    const QelPageItems items = LayoutSpO2PositionTable(NumberedSpO2(), CRect(0, 0, 6000, 2200));
    // Rows 220 high, inset 36.
    const QelPageText* band = items.Find(QStringLiteral("80%-89%"));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->x, 1036);
    EXPECT_EQ(band->y, 476);
    // Band 4 (50-59 %), upper right quarter: its fourth string.
    const QelPageText* quarter = items.Find(QStringLiteral("s24"));
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->x, 4536);
    EXPECT_EQ(quarter->y, 1136);
    EXPECT_TRUE(quarter->smallFont);
    // No rules at rows 1, 3 and 6 across the width; row 2 has one.
    EXPECT_TRUE(HasLine(items, 0, 440, 6000, 440));
    EXPECT_FALSE(HasLine(items, 0, 220, 6000, 220));
    EXPECT_FALSE(HasLine(items, 0, 660, 6000, 660));

    const QelPageItems wide = LayoutSpO2PositionTable(NumberedSpO2(), CRect(0, 0, 6005, 2200));
    for (int x : {1000, 2001, 3002, 4003, 5004}) EXPECT_TRUE(HasLine(wide, x, 440, x, 2200)) << x;
}

TEST(QelSpO2PositionTable, EveryStringOnceAndOnlyTheSplitRowsSmall) {
    LanguageHome home;
    const QelPageItems items = LayoutSpO2PositionTable(NumberedSpO2(), CRect(0, 0, 6000, 2200));
    for (int i = 0; i < 35; ++i) {
        int seen = 0;
        for (const QelPageText& t : items.texts) seen += t.text == QStringLiteral("s%1").arg(i);
        EXPECT_EQ(seen, 1) << i;
        const int cell = i % 7;
        EXPECT_EQ(items.Find(QStringLiteral("s%1").arg(i))->smallFont, cell >= 2 && cell <= 4) << i;
    }
    // Column 0 labels stay in the page font.
    EXPECT_FALSE(items.Find(LanguageHome::Text("DrawChan", "IDS_POSE7"))->smallFont);
    const QelPageText* odi = FindLabelled(items, "Report", "IDS_REPORT33");
    ASSERT_NE(odi, nullptr);
    EXPECT_TRUE(odi->text.endsWith(QStringLiteral("7.26")));
    EXPECT_EQ(odi->x, 4 * 1000 + 36);
}

TEST(QelSpO2PositionTable, MissingFileDrawsNothingAndKeepsTheRecord) {
    LanguageHome home;
    vtest::TempDir dir;
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(Qt::white);
    QelSpO2Result kept = NumberedSpO2();
    {
        QPainter painter(&image);
        CDC dc(&painter);
        EXPECT_FALSE(DrawSpO2PositionTable(&dc, CRect(0, 0, 400, 300), dir.path() + "/", nullptr, &kept));
    }
    EXPECT_TRUE(IsBlank(image));
    EXPECT_EQ(kept.s[3], QStringLiteral("s3"));
}

TEST(QelPatientSection, BodyMassIndexParsing) {
    const struct {
        const char* height;
        const char* weight;
        const char* whole;
        const char* decimal;
    } cases[] = {
        {"170", "70", "24", "24.2"},      {"  170cm", "70kg", "24", "24.2"}, {"", "70", "0", "0.0"},
        {"0", "70", "0", "0.0"},          {"cm170", "70", "0", "0.0"},       {"160", "", "0", "0.0"},
        {"99999999999", "70", "0", "0.0"},
        {"+180", "81.9", "25", "25.0"},  // 81 over 3.24 in single precision: just under 25
        {"170", "75", "26", "26.0"},     // 25.95: rounded as the case library shows it, not cut
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QelBmiText(c.height, c.weight, false), c.whole) << c.height << " " << c.weight;
        EXPECT_EQ(QelBmiText(c.height, c.weight, true), c.decimal) << c.height << " " << c.weight;
    }
}

TEST(QelPatientSection, InvalidTimeRoundsAndDropsWholeDays) {
    auto events = [](std::initializer_list<std::pair<int, int>> spans) {
        std::vector<EventRecord> out;
        for (auto [b, e] : spans) out.push_back({3, 1, b, e, 0});
        return out;
    };
    EXPECT_EQ(InvalidDataTimeText({}), "00:00:00");
    EXPECT_EQ(InvalidDataTimeText(events({{0, 1500}})), "00:00:02");  // 1.5 s goes up
    EXPECT_EQ(InvalidDataTimeText(events({{100, 599}})), "00:00:00");
    EXPECT_EQ(InvalidDataTimeText(events({{0, 3600000}, {4000000, 4000000 + 24 * 3600000}})), "01:00:00");
    // Stretches that overlap (an oximeter dropout inside a movement) count once.
    EXPECT_EQ(InvalidDataTimeText(events({{0, 60000}, {30000, 90000}, {30000, 40000}})), "00:01:30");
}

TEST(QelPatientSection, LayoutRowsColumnsAndRules) {
    LanguageHome home;
    QelPatientInfo p;
    p.strName = QStringLiteral("Lin Wei");
    p.strHeight = QStringLiteral("170");
    p.strWeight = QStringLiteral("70");
    p.nAge = 0;
    const QelPageItems items = LayoutQelPatientSection(p, CRect(100, 1000, 1300, 1500), 100, "00:00:02", true);
    const QelPageText* name = FindLabelled(items, "Case Manage", "IDS_LIST_ITEM1");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 100);
    EXPECT_EQ(name->y, 1050);
    EXPECT_TRUE(name->text.endsWith("Lin Wei"));
    const QelPageText* age = FindLabelled(items, "Case Manage", "IDS_STATIC_AGE");
    EXPECT_EQ(age->x, 100 + 600);  // 1.5 of a 400 column
    // An age of 0 is a card without one: blank.
    EXPECT_EQ(age->text, QelLabelled(LanguageHome::Text("Case Manage", "IDS_STATIC_AGE"), QString()));
    const QelPageText* bmi = items.Find(QStringLiteral("BMI:24.2"));
    ASSERT_NE(bmi, nullptr);
    EXPECT_EQ(bmi->x, 900);
    EXPECT_EQ(bmi->y, 1150);
    EXPECT_EQ(FindLabelled(items, "Case Manage", "IDS_INVALID_TIME")->y, 1350);
    EXPECT_TRUE(HasLine(items, 100, 1000, 1300, 1000));
    EXPECT_TRUE(HasLine(items, 100, 1600, 1300, 1600));  // one line below the box
}

TEST(QelPatientSection, MissingFileLeavesTheBoxBlankEvenAfterAnEarlierRead) {
    LanguageHome home;
    vtest::TempDir dir;
    QDir().mkpath(dir.file("res"));
    QelPatientInfo written;
    written.strName = QStringLiteral("Zhang San");
    ASSERT_TRUE(WriteResultRecord(dir.file("res/patientInf.res"), written, StreamOutQelPatientInfo));
    EventStore store;
    QelPatientInfo record;
    QImage image(1200, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        EXPECT_TRUE(DrawQelPatientSection(&dc, CRect(0, 0, 1200, 400), dir.path() + "/", store, 3, false, &record));
    }
    EXPECT_EQ(record.strName, "Zhang San");
    EXPECT_FALSE(IsBlank(image));
    ASSERT_TRUE(QFile::remove(dir.file("res/patientInf.res")));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        EXPECT_FALSE(DrawQelPatientSection(&dc, CRect(0, 0, 1200, 400), dir.path() + "/", store, 3, false, &record));
    }
    EXPECT_TRUE(IsBlank(image));
    EXPECT_EQ(record.strName, "Zhang San");
}

TEST(QelBreathSection, ValueFormats) {
    const struct {
        int value;
        const char* text;
    } percents[] = {{255, "--%"}, {0, "0%"}, {97, "97%"}};
    for (const auto& c : percents) EXPECT_EQ(QelPercentText(c.value), c.text);
    const struct {
        double value;
        const char* text;
    } small[] = {{0.005, "<0.01%"}, {0.0, "0.00%"}, {-1.0, "0.00%"}, {0.01, "0.01%"}, {12.5, "12.50%"}};
    for (const auto& c : small) EXPECT_EQ(QelSmallPercentText(c.value), c.text) << c.value;
}

TEST(QelBreathSection, IndicesAppearInTheirRowsAndTheLastRow) {
    LanguageHome home;
    QelBreathResult b;
    b.d[8] = 3.2;
    b.d[36] = 1.05;
    b.n[33] = 17;
    const QelPageItems items = LayoutQelBreathSection(b, CRect(0, 0, 1200, 1600));
    auto valueOf = [&](const char* key) {
        const QelPageText* t = FindLabelled(items, "Report", key);
        return t ? t->text.mid(LanguageHome::Text("Report", key).trimmed().size()) : QString("missing");
    };
    EXPECT_TRUE(valueOf("IDS_REPORT1").endsWith("4.25"));
    EXPECT_TRUE(valueOf("IDS_REPORT2").endsWith("3.20"));
    EXPECT_TRUE(valueOf("IDS_REPORT3").endsWith("1.05"));
    EXPECT_TRUE(valueOf("IDS_REPORT25").endsWith("3.20"));
    EXPECT_TRUE(valueOf("IDS_REPORT26").endsWith("1.05"));
    EXPECT_TRUE(valueOf("IDS_REPORT6").endsWith("--%"));
    EXPECT_TRUE(valueOf("IDS_REPORT4").endsWith("--:--:--"));
    // Field 33 twice: after its label in row 5 and in column 1 of row 14 (rows 100 high, inset 16).
    EXPECT_TRUE(valueOf("IDS_REPORT11").endsWith("17"));
    bool inTable = false;
    for (const QelPageText& t : items.texts) inTable |= t.text == "17" && t.x == 200 + 16 && t.y == 1400 + 16;
    EXPECT_TRUE(inTable);
    // "IDS_REPORT22" heads the last column and the last table row.
    int totals = 0;
    for (const QelPageText& t : items.texts) totals += t.text == LanguageHome::Text("Report", "IDS_REPORT22");
    EXPECT_EQ(totals, 2);
}

TEST(QelBreathSection, FactorsAboveTheNearestDoublesAndTinyBoxes) {
    LanguageHome home;
    // W = 90 and an inset of 0: 0.7 of the width falls on pixel 63, not 62.
    const QelPageItems items = LayoutQelBreathSection(QelBreathResult(), CRect(0, 0, 90, 80));
    EXPECT_EQ(FindLabelled(items, "Report", "IDS_REPORT3")->x, 63);
    // A box lower than 16 rows collapses every row onto the top line.
    const QelPageItems flat = LayoutQelBreathSection(QelBreathResult(), CRect(10, 20, 500, 35));
    for (const QelPageText& t : flat.texts) EXPECT_EQ(t.y, 20) << t.text.toStdString();
}

TEST(QelRateLine, SampleIndexTimes) {
    const QDateTime begin(QDate(2026, 3, 9), QTime(22, 30, 0));
    const struct {
        uint32_t index;
        int rate;
        const char* text;
    } cases[] = {
        {0, 200, "09d22:30:00"}, {200 * 3600, 200, "09d23:30:00"}, {1, 2, "09d22:30:01"},
        {200 * 5400, 200, "10d00:00:00"}, {5, 0, ""}, {5, -3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleIndexTimeText(begin, c.index, c.rate), c.text) << c.index << " " << c.rate;
    // The index is unsigned: the top bit set is far after the begin, never before it.
    EXPECT_EQ(SampleIndexTimeText(begin, 0x80000000u, 1 << 20), "09d23:04:08");
}

TEST(QelRateLine, HeartRateFileShortAndMissing) {
    LanguageHome home;
    vtest::TempDir dir;
    QDir().mkpath(dir.file("res"));
    const QDateTime begin(QDate(2026, 3, 9), QTime(23, 0, 0));
    // Missing: zeros and the begin itself.
    QelRateLine missing = HeartRateLine(dir.path() + "/", begin, 200);
    EXPECT_EQ(missing.maximum, "0");
    EXPECT_EQ(missing.maximumTime, "09d23:00:00");
    // Short: the bytes there are used (maximum at 16, its index at 24; the file ends at 28).
    QByteArray bytes(28, '\0');
    bytes[16] = 112;
    bytes[24] = static_cast<char>(0x40);
    bytes[25] = static_cast<char>(0x1F);  // 8000 samples: 40 s at 200 per second
    QFile f(dir.file("res/HR.res"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    const QelRateLine line = HeartRateLine(dir.path() + "/", begin, 200);
    EXPECT_EQ(line.maximum, "112");
    EXPECT_EQ(line.maximumTime, "09d23:00:40");
    EXPECT_EQ(line.minimumTime, "09d23:00:00");
    EXPECT_EQ(line.average, "0");
    EXPECT_EQ(line.title, LanguageHome::Text("Report", "IDS_HR"));
    // No Ecg rate: no times rather than a division by zero.
    EXPECT_TRUE(HeartRateLine(dir.path() + "/", begin, 0).maximumTime.isEmpty());
}

TEST(QelRateLine, PulseTitleAndThirdItemPlace) {
    LanguageHome home;
    vtest::TempDir dir;
    QelPulseResult kept;
    kept.nMaxPulse = 99;
    const struct {
        const char* project;
        const char* title;
    } titles[] = {{"QEL320", "IDS_HR"}, {"qel320", "IDS_REPORT35"}, {"QEL310", "IDS_REPORT35"}};
    for (const auto& c : titles)
        EXPECT_EQ(PulseRateLine(dir.path() + "/", c.project, &kept).title, LanguageHome::Text("Report", c.title));
    // Pulse.res missing: the record as it was.
    EXPECT_EQ(PulseRateLine(dir.path() + "/", "QEL310", &kept).maximum, "99");
    EXPECT_EQ(PulseRateLine(dir.path() + "/", "QEL310", &kept).maximumTime, "00:00:00");

    QelRateLine line;
    line.minimum = QStringLiteral("51");
    auto minimumX = [&](bool pulse) {
        const QelPageItems items = LayoutQelRateLine(line, CRect(0, 0, 6000, 120), pulse);
        return FindLabelled(items, "Report", "IDS_REPORT38")->x;
    };
    EXPECT_EQ(minimumX(true), 3099);   // 0.5166666666666666 of 6000
    EXPECT_EQ(minimumX(false), 3200);  // 0.5333333333333333 of 6000 rounds to a whole double
    const QelPageItems items = LayoutQelRateLine(line, CRect(0, 0, 6000, 120), false);
    EXPECT_EQ(FindLabelled(items, "Report", "IDS_REPORT32")->x, 5000);
    EXPECT_EQ(FindLabelled(items, "Report", "IDS_REPORT32")->y, 20);
}

TEST(QelDiagnosisSection, SignaturePlaces) {
    const DiagnosisSectionPlaces p = DiagnosisSectionLayout(CRect(0, 100, 700, 600), 40);
    EXPECT_EQ(p.physician, QPoint(400, 500));
    EXPECT_EQ(p.date, QPoint(500, 500));
    EXPECT_EQ(p.textArea, QRectF(0, 160, 700, 440));
}

TEST(QelEventOverview, LegendFillsColumnsTopDownFromTheRight) {
    const QRect legend(0, 0, 300, 500);
    const std::vector<QRect> cells = EventLegendCells(11, legend);
    ASSERT_EQ(cells.size(), 11u);
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cells[static_cast<size_t>(k)], QRect(200, 100 * k, 100, 100)) << k;
        EXPECT_EQ(cells[static_cast<size_t>(k + 5)], QRect(100, 100 * k, 100, 100)) << k;
    }
    EXPECT_EQ(cells[10], QRect(0, 0, 100, 100));
    EXPECT_TRUE(EventLegendCells(0, legend).empty());
    EXPECT_EQ(EventLegendCells(5, legend)[4], QRect(0, 400, 300, 100));
}

TEST(QelEventOverview, WindowFromTheSleepMarksOfTheEventCodes) {
    using Window = std::pair<int64_t, int64_t>;
    EventMarkCodes codes;
    codes.SleepBegin = 31;  // as a mark.lua may set them
    codes.SleepEnd = 32;
    EventStore store;
    std::vector<EventTypeRecord> types(3);
    types[0].mark.MarkID = 31;
    types[0].events = {{31, 0, 1000, 60000, 0}, {31, 0, 90000, 95000, 0}};
    types[1].mark.MarkID = 32;
    types[1].events = {{32, 0, 7000000, 7001000, 0}};
    types[2].mark.MarkID = 1;  // the literal id 1 is no sleep mark here
    types[2].events = {{1, 0, 500000, 600000, 0}};
    store.SetTypeRecords(types);
    EXPECT_EQ(AnalysedWindow(store, codes, 8000000), Window(60001, 6999999));
    EXPECT_EQ(AnalysedWindow(EventStore(), codes, 8000000), Window(0, 8000000));
    // Marks in the wrong order give the whole night, not a window running backwards.
    types[1].events = {{32, 0, 50000, 51000, 0}};
    store.SetTypeRecords(types);
    EXPECT_EQ(AnalysedWindow(store, codes, 8000000), Window(0, 8000000));
}

TEST(QelWavePage, ColumnsByMulDiv) {
    int right = 1000;
    for (int i = 0; i < 8; ++i) {
        const QRect c = WaveColumnRect(1000, 7000, 0, 10, i, 8);
        EXPECT_EQ(c.left(), right) << i;
        right = c.left() + c.width();
    }
    EXPECT_EQ(right, 8000);
    EXPECT_EQ(WaveColumnRect(0, 100, 0, 10, 1, 3), QRect(33, 0, 34, 10));
    EXPECT_EQ(WaveColumnRect(0, 100, 0, 10, 2, 3), QRect(67, 0, 33, 10));
}

TEST(QelPageOne, SectionBoxes) {
    // A page 4960 by 7016 from the origin, line height 100.
    const auto boxes = CQelPrintViewBase::PageOneBoxes(CRect(0, 0, 4960, 7016), 100);
    const int h = 70, X1 = 4960 / 13, X2 = X1 + (11 * 4960) / 13;
    const int Y1 = 7016 / 40, Y2 = Y1 + (8 * 7016) / 100, Y3 = Y2 + h, Y4 = Y3 + 500, Y6 = Y3 + (40 * 7016) / 100;
    EXPECT_EQ(boxes[0], CRect(X1, Y1, X2, Y2));
    EXPECT_EQ(boxes[1], CRect(X1, Y3, X2, Y4));
    EXPECT_EQ(boxes[2], CRect(X1, Y4 + 100 + h, X2, Y6));
    EXPECT_EQ(boxes[3].top, Y6 + h);
    EXPECT_EQ(boxes[5].bottom - boxes[5].top, (15 * 7016) / 100);
}

TEST(QelLabels, SeparatorOnlyWhereTheLabelHasNone) {
    const struct {
        const char* label;
        const char* joined;
    } cases[] = {{"Name:", "Name: x"}, {"Name: ", "Name: x"}, {"Lowest", "Lowest: x"}, {"", "x"},
                 {"姓名：", "姓名：x"}, {"最低", "最低：x"}};
    for (const auto& c : cases) EXPECT_EQ(QelLabelled(QString::fromUtf8(c.label), "x"), QString::fromUtf8(c.joined));
}

TEST(QelEventOverview, StripsTakeTheirEventsByTheMarkListsLinks) {
    // The stored file carries its types without links; the mark list links
    // type 40 to channel 3, the strip next to the time axis.
    MarkSettings marks;
    MarkRecord linked;
    linked.MarkID = 40;
    linked.Color = RGB(255, 0, 0);
    std::fill(std::begin(linked.ChanID), std::end(linked.ChanID), -1);
    linked.ChanID[0] = 3;
    marks.GetMarks().push_back(linked);
    EventStore store;
    std::vector<EventTypeRecord> types(1);
    types[0].mark.MarkID = 40;
    std::fill(std::begin(types[0].mark.ChanID), std::end(types[0].mark.ChanID), -1);
    types[0].events = {{40, 1, 1800000, 2700000, 0}};  // the second quarter of an hour
    store.SetTypeRecords(types);
    CCaseFiles files;
    files.SetRecordLength(3600);
    LanguageTexts texts;
    const std::vector<ChannelInfo> channels;

    QImage image(1400, 1500, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        CDC dc(&painter);
        DrawEventOverviewPage(&dc, CRect(0, 0, 1400, 1500), channels, marks, store, files, texts, EventMarkCodes(),
                              {3, 8, 2});
    }
    // Strip 1 spans x 1000..1300, y 107..1400; the event covers the middle of it.
    const int x = 1150;
    EXPECT_EQ(image.pixel(x, 107 + (1400 - 107) * 3 / 5), qRgb(255, 0, 0));
    EXPECT_NE(image.pixel(x, 107 + (1400 - 107) / 5), qRgb(255, 0, 0));
    // Strip 2 (channel 8) stays free of it.
    EXPECT_NE(image.pixel(850, 107 + (1400 - 107) * 3 / 5), qRgb(255, 0, 0));
    // The legend's one entry: its colour square at the top of the legend column (x 100..200).
    EXPECT_EQ(image.pixel(160, 120), qRgb(255, 0, 0));
}

// In both position tables the lateral sums fill the tall left half of the
// double row: label and figures on its middle, level with neither the left-
// nor the right-side row.
TEST(QelPositionTables, LateralSumsSitInTheMiddleOfTheirDoubleRow) {
    LanguageHome home;
    auto yOf = [](const QelPageItems& items, const QString& text) {
        const QelPageText* t = items.Find(text);
        EXPECT_NE(t, nullptr) << text.toStdString();
        return t ? t->y : -1;
    };
    const QString lateral = LanguageHome::Text("DrawChan", "IDS_POSE7");
    const QString left = LanguageHome::Text("DrawChan", "IDS_POSE4");
    const QString right = LanguageHome::Text("DrawChan", "IDS_POSE3");

    const QelPageItems spo2 = LayoutSpO2PositionTable(NumberedSpO2(), CRect(0, 0, 6000, 2200));
    const int middle = (yOf(spo2, left) + yOf(spo2, right)) / 2;
    EXPECT_EQ(yOf(spo2, lateral), middle);
    for (int band = 0; band < 5; ++band) EXPECT_EQ(yOf(spo2, QStringLiteral("s%1").arg(band * 7 + 2)), middle) << band;

    QelBreathResult b;
    for (size_t i = 0; i < b.n.size(); ++i) b.n[i] = static_cast<int>(1000 + i);
    const QelPageItems breath = LayoutQelBreathSection(b, CRect(0, 0, 1200, 1600));
    const int breathMiddle = (yOf(breath, left) + yOf(breath, right)) / 2;
    EXPECT_EQ(yOf(breath, lateral), breathMiddle);
    for (int field : {41, 18, 19, 20, 49}) EXPECT_EQ(yOf(breath, QString::number(1000 + field)), breathMiddle) << field;
    EXPECT_EQ(yOf(breath, QString::number(1000 + 42)), yOf(breath, left));
    EXPECT_EQ(yOf(breath, QString::number(1000 + 43)), yOf(breath, right));
}
