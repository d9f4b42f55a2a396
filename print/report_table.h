#pragma once

// The grid every report section draws through: laid out once in design
// units, scaled into any output rectangle when drawn.

#include <QString>
#include <memory>
#include <vector>

#include "platform/gdi/dc.h"
#include "print/report_table_cell.h"
#include "print/report_table_row.h"

// Which record styles a cell: the row's, the column's, or neither (the
// drawing stops) when the flags tie and the mode is neither 0 nor 1.
enum class CellStyleSource { Row, Column, Stop };
CellStyleSource ChooseCellStyle(int rowStyleFirst, int columnStyleFirst, int styleMode);

// The DrawText format of a cell by its align value.
unsigned CellTextFormat(int align);

class CReportTable {
public:
    CReportTable();
    virtual ~CReportTable();
    CReportTable(const CReportTable&) = delete;
    CReportTable& operator=(const CReportTable&) = delete;

    void SetRect(const platform::CRect& rect) { m_DesignRect = rect; }
    platform::CRect GetRect() const { return m_DesignRect; }
    void SetFramePenStyle(int style) { m_FramePenStyle = style; }
    void SetFramePenWidth(int width) { m_FramePenWidth = width; }
    void SetFramePenColor(platform::COLORREF colour) { m_FramePenColor = colour; }

    int AddColumn(QString caption, int width, int columnStyleFirst, QString fontName, int fontSize, int italic,
                  int underline, int bold, int strikeOut, int reserved1, int reserved2, int lineStyle,
                  int lineWidth, platform::COLORREF lineColor, int reserved3, platform::COLORREF backColor);
    int AddRow(QString caption, int height, int rowStyleFirst, QString fontName, int fontSize, int italic,
               int underline, int bold, int strikeOut, int reserved1, int reserved2, int lineStyle, int lineWidth,
               platform::COLORREF lineColor, int reserved3, platform::COLORREF backColor);

    int GetColumnCount() const { return static_cast<int>(m_Columns.size()); }
    int GetRowCount() const { return static_cast<int>(m_Rows.size()); }
    CReportTableCell* GetColumn(int index) const;
    CReportTableRow* GetRow(int index) const;

    bool GetCellRect(platform::CRect* cell, int row, int column, platform::CRect outer) const;
    // The cell's font before it becomes a point font (height in tenths of a
    // point); false when the cell is outside or the style rule stops.
    bool GetCellFont(platform::LOGFONT* font, int row, int column, platform::CRect outer, int styleMode) const;

    bool DrawGrid(platform::CDC* dc, platform::CRect outer, int styleMode);
    bool DrawCellText(platform::CDC* dc, int row, int column, QString text, platform::CRect outer, int styleMode,
                      int align, bool subscriptSpO2);

private:
    platform::CRect m_DesignRect;
    std::vector<std::unique_ptr<CReportTableCell>> m_Columns;
    std::vector<std::unique_ptr<CReportTableRow>> m_Rows;
    int m_FramePenStyle = platform::PS_SOLID;
    int m_FramePenWidth = 1;
    platform::COLORREF m_FramePenColor = 0;
};
