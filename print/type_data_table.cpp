#include "print/type_data_table.h"

using namespace platform;

CTypeDataTable::CTypeDataTable() {
    m_table.SetRect(CRect(0, 0, 110, 240));
    m_table.SetFramePenStyle(PS_SOLID);
    m_table.SetFramePenWidth(3);
    m_table.SetFramePenColor(0xBDBDBD);
    const struct {
        const char* text;
        int width;
        int flag;
    } columns[] = {{"类型", 50, 1}, {"数据", 30, 0}, {"数据", 30, 0}};
    const QString face = QStringLiteral("Times New Roman");
    for (const auto& c : columns)
        m_table.AddColumn(QString::fromUtf8(c.text), c.width, c.flag, face, 110, 0, 0, 0, 0, 0, 1, PS_DOT, 1,
                          0xADCDF9, 1, 0xFFFFFF);
    for (int r = 0; r < 12; ++r)
        m_table.AddRow(r == 0 ? QStringLiteral("类型") : QStringLiteral("属性值"), 20, r == 0 ? 1 : 0, face, 110, 0, 0, 0,
                       0, 0, 1, PS_DOT, 1, 0xADCDF9, 1, 0xFFFFFF);
}

CTypeDataTable::~CTypeDataTable() = default;

std::vector<SectionCell> CTypeDataTable::Cells(const QStringList& texts) {
    static const char* const kLabels[] = {"IDS_REPORT33",    "IDS_REPORT44",    "IDS_STRING61732", "IDS_STRING61726",
                                          "IDS_STRING61737", "IDS_STRING61738", "IDS_STRING61734", "IDS_STRING61739",
                                          "IDS_STRING61735", "IDS_STRING61740", "IDS_STRING61741"};
    auto text = [&](int n) { return n - 1 < texts.size() ? texts[n - 1] : QString(); };
    std::vector<SectionCell> cells = {{0, 0, QString(), 1, true},
                                      {0, 1, ReportText("IDS_STRING61722", "Report"), 1, true},
                                      {0, 2, ReportText("IDS_STRING61723", "Report"), 1, true}};
    for (int r = 1; r <= 11; ++r) {
        cells.push_back({r, 0, ReportText(kLabels[r - 1], "Report"), 1, true});
        cells.push_back({r, 1, text(r), 1, false});
        // Text 12 is row 2's second value, texts 14..22 rows 3..11; 13 is not shown.
        cells.push_back({r, 2, r == 1 ? QStringLiteral("--") : text(r == 2 ? 12 : r + 11), 1, false});
    }
    return cells;
}

int CTypeDataTable::DrawSpO2Table(CDC* dc, int left, int top, int right, int bottom, const QStringList& texts) {
    DrawSectionCells(m_table, dc, CRect(left, top, right, bottom), Cells(texts));
    return 1;
}
