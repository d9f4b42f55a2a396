#include "print/heart_rate_section.h"

#include <cmath>

CHeartRateSection::CHeartRateSection() {
    SetSectionFrame(m_table, 140, 80);
    const int widths[] = {40, 25, 25, 25, 25};
    for (int c = 0; c < 5; ++c) AddSectionColumn(m_table, QString(), widths[c], c == 0 ? 1 : 0);
    for (int r = 0; r < 4; ++r) AddSectionRow(m_table, QString(), r == 0 ? 1 : 0);
}

CHeartRateSection::~CHeartRateSection() = default;

int CHeartRateSection::SetStatistics(const PulseStatBlock* statistics) {
    m_statistics = statistics;
    return 1;
}

QString CHeartRateSection::ExtremeText(double value) {
    if (std::fabs(value) < 1.0) return QStringLiteral("--");
    return QString::number(static_cast<int>(value));
}

std::vector<SectionCell> CHeartRateSection::Cells() const {
    const QString bpm = QStringLiteral("[bpm]");
    std::vector<SectionCell> cells = {
        {0, 0, QStringLiteral(" ")},
        {0, 1, ReportText("IDS_REPORT32", "Report") + bpm},
        {0, 2, ReportText("IDS_STD", "Report") + bpm},
        {0, 3, ReportText("IDS_REPORT38", "Report") + bpm},
        {0, 4, ReportText("IDS_REPORT36", "Report") + bpm},
        {1, 0, ReportText("IDS_POSALL", "DrawChan")},
        {2, 0, ReportText("IDS_POSE1", "DrawChan")},
        {3, 0, ReportText("IDS_NONPOSE1", "DrawChan")},
    };
    if (!m_statistics) return cells;
    for (int s = 0; s < 3; ++s) {
        const PulseStatRecord& r = m_statistics->rec[s];
        cells.push_back({s + 1, 1, QString::number(static_cast<int>(r.mean))});
        cells.push_back({s + 1, 2, QString::asprintf("%.1f", r.deviation)});
        cells.push_back({s + 1, 3, ExtremeText(r.lowest)});
        cells.push_back({s + 1, 4, ExtremeText(r.highest)});
    }
    return cells;
}

int CHeartRateSection::Draw(platform::CDC* dc, platform::CRect outer) {
    DrawSectionCells(m_table, dc, outer, Cells());
    return m_statistics ? 1 : 0;
}
