#pragma once

// The column record of a report table: width, style-first flag, cell font,
// the separator at its right edge and the background of its cells.

#include <QString>
#include <utility>

#include "platform/gdi/gdi_types.h"

class CReportTableCell {
public:
    CReportTableCell() = default;
    virtual ~CReportTableCell();

    void SetCaption(QString v) { m_Caption = std::move(v); }
    QString GetCaption() const { return m_Caption; }
    void SetWidth(int v) { m_Width = v; }
    int GetWidth() const { return m_Width; }
    void SetColumnStyleFirst(int v) { m_ColumnStyleFirst = v; }
    int GetColumnStyleFirst() const { return m_ColumnStyleFirst; }
    void SetFontName(QString v) { m_FontName = std::move(v); }
    QString GetFontName() const { return m_FontName; }
    void SetFontSize(int v) { m_FontSize = v; }
    int GetFontSize() const { return m_FontSize; }
    void SetItalic(int v) { m_Italic = v; }
    int GetItalic() const { return m_Italic; }
    void SetUnderline(int v) { m_Underline = v; }
    int GetUnderline() const { return m_Underline; }
    void SetBold(int v) { m_Bold = v; }
    int GetBold() const { return m_Bold; }
    void SetStrikeOut(int v) { m_StrikeOut = v; }
    int GetStrikeOut() const { return m_StrikeOut; }
    void SetReserved1(int v) { m_Reserved1 = v; }
    int GetReserved1() const { return m_Reserved1; }
    void SetReserved2(int v) { m_Reserved2 = v; }
    int GetReserved2() const { return m_Reserved2; }
    void SetLineStyle(int v) { m_LineStyle = v; }
    int GetLineStyle() const { return m_LineStyle; }
    void SetLineWidth(int v) { m_LineWidth = v; }
    int GetLineWidth() const { return m_LineWidth; }
    void SetLineColor(platform::COLORREF v) { m_LineColor = v; }
    platform::COLORREF GetLineColor() const { return m_LineColor; }
    void SetReserved3(int v) { m_Reserved3 = v; }
    int GetReserved3() const { return m_Reserved3; }
    void SetBackColor(platform::COLORREF v) { m_BackColor = v; }
    platform::COLORREF GetBackColor() const { return m_BackColor; }

private:
    QString m_Caption;
    int m_Width = 0;
    int m_ColumnStyleFirst = 0;
    QString m_FontName;
    int m_FontSize = 0;
    int m_Italic = 0;
    int m_Underline = 0;
    int m_Bold = 0;
    int m_StrikeOut = 0;
    int m_Reserved1 = 0;
    int m_Reserved2 = 0;
    int m_LineStyle = 0;
    int m_LineWidth = 0;
    platform::COLORREF m_LineColor = 0;
    int m_Reserved3 = 0;
    platform::COLORREF m_BackColor = 0;
};
