#include "print/print_section.h"

#include "app/language_texts.h"

using namespace platform;

CPrintSection::~CPrintSection() = default;

namespace {
constexpr COLORREF kSeparator = 0xADCDF9;
constexpr COLORREF kWhite = 0xFFFFFF;
const QString kFace = QStringLiteral("Times New Roman");
}  // namespace

void SetSectionFrame(CReportTable& table, int width, int height) {
    table.SetRect(CRect(0, 0, width, height));
    table.SetFramePenStyle(PS_SOLID);
    table.SetFramePenWidth(3);
    table.SetFramePenColor(0xBDBDBD);
}

void AddSectionColumn(CReportTable& table, const QString& caption, int width, int styleFirst) {
    table.AddColumn(caption, width, styleFirst, kFace, 110, 0, 0, 0, 0, 0, 1, PS_DOT, 1, kSeparator, 1, kWhite);
}

void AddSectionRow(CReportTable& table, const QString& caption, int styleFirst, int height) {
    table.AddRow(caption, height, styleFirst, kFace, 110, 0, 0, 0, 0, 0, 1, PS_DOT, 1, kSeparator, 1, kWhite);
}

void DrawSectionCells(CReportTable& table, CDC* dc, CRect outer, const std::vector<SectionCell>& cells) {
    table.DrawGrid(dc, outer, 1);
    for (const SectionCell& c : cells) table.DrawCellText(dc, c.row, c.column, c.text, outer, 1, c.align, c.subscriptSpO2);
}

QString ReportText(const char* key, const char* section) {
    return LoadLangString(QString::fromUtf8(key), QString::fromUtf8(section));
}

QString KnownMeasure(int value) { return value > 0 ? QString::number(value) : QString(); }

QString SleepShareTitle() { return QStringLiteral("%") + ReportText("IDS_SLEEPTIME", "Report"); }
