#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "print/breath_section.h"
#include "print/heart_rate_section.h"
#include "print/longest_event_section.h"
#include "print/patient_info_section.h"
#include "print/position_event_section.h"
#include "print/recording_time_section.h"
#include "print/start_date_section.h"
#include "print/type_data_table.h"
#include "tests/print/print_test_home.h"

using namespace platform;
using printtest::LanguageHome;

namespace {

QString CellText(const std::vector<SectionCell>& cells, int row, int column) {
    for (const SectionCell& c : cells)
        if (c.row == row && c.column == column) return c.text;
    return QStringLiteral("<none>");
}

const SectionCell* Cell(const std::vector<SectionCell>& cells, int row, int column) {
    for (const SectionCell& c : cells)
        if (c.row == row && c.column == column) return &c;
    return nullptr;
}

}  // namespace

TEST(PatientInfoSection, FormatsAgeHeightWeightAndBmi) {
    LanguageHome home;
    const struct {
        int age, height, weight;
        const char* bmi;
        const char *ageText, *heightText;
    } cases[] = {{52, 170, 65, "22.5", "52", "170"}, {0, 0, 65, "", "", ""}, {40, -3, 80, "", "40", ""}};
    for (const auto& c : cases) {
        CPatientInfoSection s;
        PatientInfoResult p;
        p.nAge = c.age;
        p.nHeight = c.height;
        p.nWeight = c.weight;
        p.strName = QStringLiteral("王芳");
        s.SetPatientInfo(p);
        const auto cells = s.Cells();
        EXPECT_EQ(CellText(cells, 2, 5), c.bmi);
        // A card without them stores 0: blank, not a measurement of 0.
        EXPECT_EQ(CellText(cells, 3, 1), c.ageText);
        EXPECT_EQ(CellText(cells, 0, 5), c.heightText);
        EXPECT_EQ(CellText(cells, 0, 1), QStringLiteral("王芳"));
    }
}

TEST(PatientInfoSection, CaptionsComeFromTheLanguageAndTheLastRowKeepsOnlyItsGrid) {
    LanguageHome home("Chinese");
    CPatientInfoSection s;
    EXPECT_EQ(s.GetPatientInfo().strCaption, QStringLiteral("病人信息"));
    const auto cells = s.Cells();
    EXPECT_EQ(CellText(cells, 0, 4), LanguageHome::Text("Case Manage", "IDS_STATIC_HEIGHT") + "(cm)");
    EXPECT_FALSE(LanguageHome::Text("Case Manage", "IDS_DEPART_ID").isEmpty());
    EXPECT_EQ(CellText(cells, 1, 0), "ID");
    for (int c = 2; c < 6; ++c) EXPECT_EQ(Cell(cells, 3, c), nullptr);
}

TEST(HeartRateSection, ValuesAndTheLowValueRule) {
    LanguageHome home;
    PulseStatBlock b;
    b.rec[0] = {72.9, 4.26, 0.4, 88.0};
    b.rec[1] = {0.6, 0.04, -0.5, -3.7};
    b.rec[2] = {65.0, 3.0, 51.9, 1.0};
    CHeartRateSection s;
    s.SetStatistics(&b);
    const auto cells = s.Cells();
    const char* expected[3][4] = {{"72", "4.3", "--", "88"}, {"0", "0.0", "--", "-3"}, {"65", "3.0", "51", "1"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_EQ(CellText(cells, r + 1, c + 1), expected[r][c]) << r << c;
    EXPECT_EQ(CellText(cells, 0, 1), LanguageHome::Text("Report", "IDS_REPORT32") + "[bpm]");
}

TEST(HeartRateSection, WithoutStatisticsDrawsTheFrameAndCaptionsAndReportsZero) {
    LanguageHome home;
    CHeartRateSection s;
    const auto cells = s.Cells();
    EXPECT_EQ(cells.size(), 8u);
    EXPECT_EQ(CellText(cells, 3, 0), LanguageHome::Text("DrawChan", "IDS_NONPOSE1"));
    QImage image(280, 160, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    CDC dc(&p);
    EXPECT_EQ(s.Draw(&dc, CRect(0, 0, 280, 160)), 0);
    p.end();
    EXPECT_EQ(image.pixelColor(140, 90), QColor(Qt::white));  // the grid was filled
}

TEST(PositionEventSection, SharesCountsAndDashes) {
    LanguageHome home;
    BreathStatBlock breath;
    // Hypopneas: 12 at 1.3 per hour, 7 in position 1, 5 in position 3.
    breath.rec[4].count = 12;
    breath.rec[4].perHour = 1.3;
    breath.rec[4].inPos1 = 7;
    breath.rec[4].inPos = {0, 5, 0, 0};
    PosStatBlock pos;
    const double shares[5] = {46.26, 21.7, 0.0, 24.9, 7.15};  // codes 1, 4, 2, 3, 6
    for (int i = 0; i < 5; ++i) pos.rec[i].share = shares[i];
    CPositionEventSection s;
    s.SetBlocks(&breath, &pos);
    const auto cells = s.Cells();
    EXPECT_EQ(CellText(cells, 1, 1), "100%");
    // Columns: positions 2, 1, 4, 3, 6.
    EXPECT_EQ(CellText(cells, 1, 2), "0.0%");
    EXPECT_EQ(CellText(cells, 1, 3), "46.3%");
    EXPECT_EQ(CellText(cells, 1, 4), "21.7%");
    EXPECT_EQ(CellText(cells, 1, 5), "24.9%");
    EXPECT_EQ(CellText(cells, 3, 1), "12(1.3)");
    EXPECT_EQ(CellText(cells, 3, 2), "--");
    EXPECT_EQ(CellText(cells, 3, 3), "7");
    EXPECT_EQ(CellText(cells, 3, 5), "5");
    for (int r : {2, 4, 5, 6, 7})
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(CellText(cells, r, c), "--") << r << c;
    EXPECT_EQ(CellText(cells, 0, 3), LanguageHome::Text("DrawChan", "IDS_POSE1"));
    EXPECT_EQ(CellText(cells, 3, 0), LanguageHome::Text("Mark Manage", "Hypopnea(H)") + "(" +
                                         LanguageHome::Text("Report", "IDS_STRING61719") + ")");
    EXPECT_FALSE(LanguageHome::Text("Mark Manage", "Hypopnea(H)").isEmpty());
}

TEST(PositionEventSection, BeforeTheBlocksOnlyHeadingsAndLabels) {
    LanguageHome home;
    CPositionEventSection s;
    const auto cells = s.Cells();
    EXPECT_EQ(cells.size(), 1u + 6u + 7u);
    EXPECT_EQ(CellText(cells, 1, 1), "<none>");
    QImage image(400, 320, QImage::Format_RGB32);
    QPainter p(&image);
    CDC dc(&p);
    EXPECT_EQ(s.Draw(&dc, CRect(0, 0, 400, 320)), 0);
}

TEST(LabelSections, CellTexts) {
    LanguageHome home;
    const auto date = CStartDateSection::Cells("2026-12-28");
    ASSERT_EQ(date.size(), 1u);
    EXPECT_EQ(date[0].text, LanguageHome::Text("Case Manage", "IDS_STATIC_STARTDATE") + "  2026-12-28");
    EXPECT_EQ(date[0].align, 0);
    const auto breath = CBreathSection::Cells(QString(), "15.4");
    EXPECT_EQ(CellText(breath, 0, 0), LanguageHome::Text("Report", "IDS_REPORT13"));
    EXPECT_EQ(CellText(breath, 0, 1), LanguageHome::Text("Report", "IDS_REPORT14") + "15.4");
    EXPECT_EQ(CellText(CRecordingTimeSection::Cells("a", "b", "c", "d", "e", "f"), 0, 0), QString());
    EXPECT_EQ(CellText(CRecordingTimeSection::Cells("a", "b", "c", "d", "e", "f"), 2, 3), "f");
    // Only the lowest-SpO2 heading gets the subscript.
    const auto longest = CLongestEventSection::Cells("SpO2", "b", "c", "d", "e", "f");
    for (const SectionCell& c : longest) EXPECT_EQ(c.subscriptSpO2, c.row == 0 && c.column == 3);
    EXPECT_EQ(CellText(longest, 0, 0), " ");
}

TEST(TypeDataTable, MapsTheTwentyTwoTexts) {
    LanguageHome home;
    QStringList texts;
    for (int i = 1; i <= 22; ++i) texts << QStringLiteral("t%1").arg(i);
    const auto cells = CTypeDataTable::Cells(texts);
    for (int r = 1; r <= 11; ++r) EXPECT_EQ(CellText(cells, r, 1), QStringLiteral("t%1").arg(r));
    EXPECT_EQ(CellText(cells, 1, 2), "--");
    EXPECT_EQ(CellText(cells, 2, 2), "t12");
    EXPECT_EQ(CellText(cells, 3, 2), "t14");
    EXPECT_EQ(CellText(cells, 11, 2), "t22");
    for (const SectionCell& c : cells) EXPECT_NE(c.text, "t13");
    EXPECT_EQ(CellText(cells, 9, 0), LanguageHome::Text("Report", "IDS_STRING61735"));
    EXPECT_EQ(CellText(cells, 0, 0), QString());
    // Value cells never get the subscript; header and labels do.
    for (const SectionCell& c : cells) EXPECT_EQ(c.subscriptSpO2, c.row == 0 || c.column == 0);
    // Too few texts leave cells empty rather than failing.
    EXPECT_EQ(CellText(CTypeDataTable::Cells({"x"}), 5, 1), QString());
    CTypeDataTable t;
    EXPECT_EQ(t.Table().GetRowCount(), 12);
    EXPECT_EQ(t.Table().GetColumn(0)->GetColumnStyleFirst(), 1);
}

TEST(SectionLanguage, EveryCaptionKeyExistsInBothLanguages) {
    for (const char* language : {"English", "Chinese"}) {
        LanguageHome home(language);
        std::vector<SectionCell> all = CTypeDataTable::Cells({});
        for (const SectionCell& c : CPatientInfoSection().Cells())
            if (c.column % 2 == 0) {
                EXPECT_FALSE(c.text.isEmpty()) << language << " patient " << c.row << "," << c.column;
            }
        for (const auto& v : {CHeartRateSection().Cells(), CPositionEventSection().Cells(),
                              CLongestEventSection::Cells("", "", "", "", "", ""),
                              CRecordingTimeSection::Cells("", "", "", "", "", ""), CBreathSection::Cells("", "")})
            all.insert(all.end(), v.begin(), v.end());
        for (const SectionCell& c : all)
            if (c.column == 0 || c.row == 0) {
                if (c.row == 0 && c.column == 0) continue;
                EXPECT_FALSE(c.text.isEmpty()) << language << " " << c.row << "," << c.column;
            }
    }
}
