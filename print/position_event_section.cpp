#include "print/position_event_section.h"

namespace {

QString EventLabel(const char* key) {
    return ReportText(key, "Mark Manage") + QStringLiteral("(") + ReportText("IDS_STRING61719", "Report") +
           QStringLiteral(")");
}

// Columns 2..6: positions 2, 1, 4, 3, 6; their record in pos.res and their
// count in a breath record.
struct PositionColumn {
    const char* heading;
    int shareRecord;
    int32_t (*count)(const BreathStatRecord&);
};
const PositionColumn kColumns[] = {
    {"IDS_POSE2", 2, [](const BreathStatRecord& r) { return r.inPos[0]; }},
    {"IDS_POSE1", 0, [](const BreathStatRecord& r) { return r.inPos1; }},
    {"IDS_POSE4", 1, [](const BreathStatRecord& r) { return r.inPos[2]; }},
    {"IDS_POSE3", 3, [](const BreathStatRecord& r) { return r.inPos[1]; }},
    {"IDS_POSE6", 4, [](const BreathStatRecord& r) { return r.inPos[3]; }},
};

QString CountText(int count, const QString& text) { return count == 0 ? QStringLiteral("--") : text; }

}  // namespace

CPositionEventSection::CPositionEventSection() {
    SetSectionFrame(m_table, 200, 160);
    AddSectionColumn(m_table, QStringLiteral("类型"), 50, 1);
    for (int c = 0; c < 6; ++c) AddSectionColumn(m_table, QStringLiteral("数据"), 25, 0);
    AddSectionRow(m_table, QStringLiteral("类型"), 1);
    for (int r = 0; r < 7; ++r) AddSectionRow(m_table, QStringLiteral("属性值"), 0);
}

CPositionEventSection::~CPositionEventSection() = default;

int CPositionEventSection::SetBlocks(const BreathStatBlock* breathStats, const PosStatBlock* positionStats) {
    BreathStats = breathStats;
    PositionStats = positionStats;
    return 1;
}

std::vector<SectionCell> CPositionEventSection::Cells() const {
    std::vector<SectionCell> cells = {{0, 0, QStringLiteral(" ")}, {0, 1, ReportText("IDS_POSALL", "DrawChan")}};
    for (int c = 0; c < 5; ++c) cells.push_back({0, c + 2, ReportText(kColumns[c].heading, "DrawChan")});
    // Rows 2..7 and the breath record each shows.
    static const struct {
        const char* key;
        bool markLabel;
        int record;
    } kRows[] = {{"All Events", false, 5},          {"Hypopnea(H)", true, 4},       {"Apnea(A)", true, 0},
                 {"Obstructive Apnea(OA)", true, 1}, {"Central Apnea(CA)", true, 2}, {"Mixed Apnea(MA)", true, 3}};
    cells.push_back({1, 0, ReportText("IDS_SLEEPTIME", "Report")});
    for (int r = 0; r < 6; ++r)
        cells.push_back({r + 2, 0, kRows[r].markLabel ? EventLabel(kRows[r].key) : ReportText(kRows[r].key, "Mark Manage")});
    if (!BreathStats || !PositionStats) return cells;
    cells.push_back({1, 1, QString::asprintf("%d%%", 100)});
    for (int c = 0; c < 5; ++c)
        cells.push_back({1, c + 2, QString::asprintf("%.1f%%", PositionStats->rec[kColumns[c].shareRecord].share)});
    for (int r = 0; r < 6; ++r) {
        const BreathStatRecord& rec = BreathStats->rec[kRows[r].record];
        cells.push_back({r + 2, 1, CountText(rec.count, QString::asprintf("%d(%.1f)", rec.count, rec.perHour))});
        for (int c = 0; c < 5; ++c) {
            const int n = kColumns[c].count(rec);
            cells.push_back({r + 2, c + 2, CountText(n, QString::number(n))});
        }
    }
    return cells;
}

int CPositionEventSection::Draw(platform::CDC* dc, platform::CRect outer) {
    DrawSectionCells(m_table, dc, outer, Cells());
    return BreathStats && PositionStats ? 1 : 0;
}
