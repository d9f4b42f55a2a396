#include "print/report_table.h"

#include "app/draw_text_spo2_dc.h"

#include <algorithm>

using namespace platform;

CellStyleSource ChooseCellStyle(int rowStyleFirst, int columnStyleFirst, int styleMode) {
    if (rowStyleFirst && !columnStyleFirst) return CellStyleSource::Row;
    if (!rowStyleFirst && columnStyleFirst) return CellStyleSource::Column;
    if (styleMode == 0) return CellStyleSource::Row;
    if (styleMode == 1) return CellStyleSource::Column;
    return CellStyleSource::Stop;
}

unsigned CellTextFormat(int align) {
    const unsigned base = DT_VCENTER | DT_NOCLIP | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (align == 1) return base | DT_CENTER;
    if (align == 2) return base | DT_RIGHT;
    return base | DT_LEFT;
}

CReportTable::CReportTable() = default;
CReportTable::~CReportTable() = default;

int CReportTable::AddColumn(QString caption, int width, int columnStyleFirst, QString fontName, int fontSize,
                            int italic, int underline, int bold, int strikeOut, int reserved1, int reserved2,
                            int lineStyle, int lineWidth, COLORREF lineColor, int reserved3, COLORREF backColor) {
    auto c = std::make_unique<CReportTableCell>();
    c->SetCaption(std::move(caption));
    c->SetWidth(width);
    c->SetColumnStyleFirst(columnStyleFirst);
    c->SetFontName(std::move(fontName));
    c->SetFontSize(fontSize);
    c->SetItalic(italic);
    c->SetUnderline(underline);
    c->SetBold(bold);
    c->SetStrikeOut(strikeOut);
    c->SetReserved1(reserved1);
    c->SetReserved2(reserved2);
    c->SetLineStyle(lineStyle);
    c->SetLineWidth(lineWidth);
    c->SetLineColor(lineColor);
    c->SetReserved3(reserved3);
    c->SetBackColor(backColor);
    m_Columns.push_back(std::move(c));
    return 1;
}

int CReportTable::AddRow(QString caption, int height, int rowStyleFirst, QString fontName, int fontSize, int italic,
                         int underline, int bold, int strikeOut, int reserved1, int reserved2, int lineStyle,
                         int lineWidth, COLORREF lineColor, int reserved3, COLORREF backColor) {
    auto r = std::make_unique<CReportTableRow>();
    r->SetCaption(std::move(caption));
    r->SetHeight(height);
    r->SetRowStyleFirst(rowStyleFirst);
    r->SetFontName(std::move(fontName));
    r->SetFontSize(fontSize);
    r->SetItalic(italic);
    r->SetUnderline(underline);
    r->SetBold(bold);
    r->SetStrikeOut(strikeOut);
    r->SetReserved1(reserved1);
    r->SetReserved2(reserved2);
    r->SetLineStyle(lineStyle);
    r->SetLineWidth(lineWidth);
    r->SetLineColor(lineColor);
    r->SetReserved3(reserved3);
    r->SetBackColor(backColor);
    m_Rows.push_back(std::move(r));
    return 1;
}

CReportTableCell* CReportTable::GetColumn(int index) const {
    return index >= 0 && index < GetColumnCount() ? m_Columns[index].get() : nullptr;
}

CReportTableRow* CReportTable::GetRow(int index) const {
    return index >= 0 && index < GetRowCount() ? m_Rows[index].get() : nullptr;
}

bool CReportTable::GetCellRect(CRect* cell, int row, int column, CRect outer) const {
    const int w = m_DesignRect.Width();
    const int h = m_DesignRect.Height();
    if (w == 0 || h == 0 || !cell) return false;
    if (row < 0 || row >= GetRowCount() || column < 0 || column >= GetColumnCount()) return false;
    const double sx = static_cast<double>(outer.Width()) / w;
    const double sy = static_cast<double>(outer.Height()) / h;
    int x0 = 0;
    for (int c = 0; c < column; ++c) x0 += m_Columns[c]->GetWidth();
    const int x1 = x0 + m_Columns[column]->GetWidth();
    int y0 = 0;
    for (int r = 0; r < row; ++r) y0 += m_Rows[r]->GetHeight();
    const int y1 = y0 + m_Rows[row]->GetHeight();
    cell->left = outer.left + static_cast<int>(x0 * sx);
    cell->right = column == GetColumnCount() - 1 ? outer.right : outer.left + static_cast<int>(x1 * sx);
    cell->top = outer.top + static_cast<int>(y0 * sy);
    cell->bottom = row == GetRowCount() - 1 ? outer.bottom : outer.top + static_cast<int>(y1 * sy);
    return true;
}

bool CReportTable::GetCellFont(LOGFONT* font, int row, int column, CRect outer, int styleMode) const {
    const CReportTableRow* r = GetRow(row);
    const CReportTableCell* c = GetColumn(column);
    const int h = m_DesignRect.Height();
    if (!font || !r || !c || h == 0) return false;
    const CellStyleSource src = ChooseCellStyle(r->GetRowStyleFirst(), c->GetColumnStyleFirst(), styleMode);
    if (src == CellStyleSource::Stop) return false;
    const bool fromRow = src == CellStyleSource::Row;
    const double sy = static_cast<double>(outer.Height()) / h;
    LOGFONT lf;
    lf.lfHeight = static_cast<int>((fromRow ? r->GetFontSize() : c->GetFontSize()) * sy);
    lf.lfWeight = (fromRow ? r->GetBold() : c->GetBold()) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = static_cast<uint8_t>(fromRow ? r->GetItalic() : c->GetItalic());
    lf.lfUnderline = static_cast<uint8_t>(fromRow ? r->GetUnderline() : c->GetUnderline());
    lf.lfStrikeOut = static_cast<uint8_t>(fromRow ? r->GetStrikeOut() : c->GetStrikeOut());
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfFaceName = (fromRow ? r->GetFontName() : c->GetFontName()).left(31);
    *font = lf;
    return true;
}

namespace {

void StrokeLine(CDC* dc, const LOGPEN& pen, int x0, int y0, int x1, int y1) {
    const LOGPEN old = dc->SelectPen(pen);
    dc->BeginPath();
    dc->MoveTo(x0, y0);
    dc->LineTo(x1, y1);
    dc->EndPath();
    dc->FlattenPath();
    dc->StrokePath();
    dc->SelectPen(old);
}

}  // namespace

bool CReportTable::DrawGrid(CDC* dc, CRect outer, int styleMode) {
    if (!dc) return false;
    for (int r = 0; r < GetRowCount(); ++r) {
        for (int c = 0; c < GetColumnCount(); ++c) {
            CRect cell;
            if (!GetCellRect(&cell, r, c, outer)) continue;
            const CellStyleSource src =
                ChooseCellStyle(m_Rows[r]->GetRowStyleFirst(), m_Columns[c]->GetColumnStyleFirst(), styleMode);
            if (src == CellStyleSource::Stop) return false;
            dc->FillSolidRect(cell, src == CellStyleSource::Row ? m_Rows[r]->GetBackColor()
                                                                : m_Columns[c]->GetBackColor());
        }
    }
    for (int r = 0; r + 1 < GetRowCount(); ++r) {
        CRect cell;
        if (!GetCellRect(&cell, r, 0, outer)) continue;
        const CReportTableRow& row = *m_Rows[r];
        StrokeLine(dc, MakePen(row.GetLineStyle(), row.GetLineWidth(), row.GetLineColor()), outer.left, cell.bottom,
                   outer.right, cell.bottom);
    }
    for (int c = 0; c + 1 < GetColumnCount(); ++c) {
        CRect cell;
        if (!GetCellRect(&cell, 0, c, outer)) continue;
        const CReportTableCell& col = *m_Columns[c];
        StrokeLine(dc, MakePen(col.GetLineStyle(), col.GetLineWidth(), col.GetLineColor()), cell.right, outer.top,
                   cell.right, outer.bottom);
    }
    if (m_FramePenStyle != PS_NULL) {
        const LOGBRUSH oldBrush = dc->SelectBrush(LOGBRUSH{BS_HOLLOW, 0, HS_CROSS});
        const LOGPEN oldPen = dc->SelectPen(MakePen(m_FramePenStyle, m_FramePenWidth, m_FramePenColor));
        dc->BeginPath();
        dc->Rectangle(outer);
        dc->EndPath();
        dc->FlattenPath();
        dc->StrokePath();
        dc->SelectBrush(oldBrush);
        dc->SelectPen(oldPen);
    }
    return true;
}

bool CReportTable::DrawCellText(CDC* dc, int row, int column, QString text, CRect outer, int styleMode, int align,
                                bool subscriptSpO2) {
    CRect cell;
    LOGFONT pointFont;
    if (!dc || !GetCellRect(&cell, row, column, outer)) return false;
    if (!GetCellFont(&pointFont, row, column, outer, styleMode)) return false;
    LOGFONT font = PointFontIndirect(pointFont);
    cell.InflateRect(-5, -5);
    const unsigned format = CellTextFormat(align);
    // Measured in the font that draws it.
    const LOGFONT old = dc->SelectFont(font);
    int textWidth = dc->GetTextExtent(text).width();
    // A label wider than its cell is drawn smaller rather than cut: down to
    // 60 % of its size, past that the ellipsis shows that something is left out.
    const int fullHeight = pointFont.lfHeight;
    for (int pass = 0; pass < 4 && textWidth > cell.Width() && cell.Width() > 0; ++pass) {
        const double factor = static_cast<double>(cell.Width()) / textWidth;
        const int floor = static_cast<int>(fullHeight * 0.6);
        int height = static_cast<int>(pointFont.lfHeight * std::min(factor, 0.97));
        if (std::abs(height) < std::abs(floor)) height = floor;
        if (height == 0 || height == pointFont.lfHeight) break;
        if (pointFont.lfWidth != 0)
            pointFont.lfWidth = static_cast<int>(pointFont.lfWidth * static_cast<double>(height) / pointFont.lfHeight);
        pointFont.lfHeight = height;
        font = PointFontIndirect(pointFont);
        dc->SelectFont(font);
        textWidth = dc->GetTextExtent(text).width();
    }
    const int centred = cell.left + (cell.Width() / 2 - textWidth / 2);
    const int x = align == 0 ? cell.left : centred;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    if (subscriptSpO2 && text.contains(QLatin1String("SpO2"))) {
        // A text wider than its cell starts at the cell's left and stays in it.
        QPainter* painter = dc->Painter();
        if (painter) {
            painter->save();
            painter->setClipRect(cell.ToQRect(), Qt::IntersectClip);
        }
        DrawTextSpO2(dc, text, std::max(x, cell.left), cell.top, pointFont, 0, false);
        if (painter) painter->restore();
    } else {
        dc->DrawText(text, &cell, format);
    }
    dc->SetBkMode(oldMode);
    dc->SelectFont(old);
    return true;
}
