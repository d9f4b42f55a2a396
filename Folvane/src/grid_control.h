#pragma once

// The grid control (template control type 2): horizontal and vertical lines
// in millimetres and cells covering blocks of rows and columns between them.
// The lines are also kept in page and view pixels; mouse work uses the view
// pixels. Every row and column command acts on the one selected cell and does
// nothing with none or several selected. Copied under "ZZGrid".

#include <vector>

#include "Folvane/src/container_control.h"
#include "Folvane/src/grid_cell.h"

namespace folvane {

// What AddGridCtrl passes for a grid.
struct GridCreateRecord {
    int Rows = 0;
    int Columns = 0;
    double RowHeight = 0.0;
    double ColumnWidth = 0.0;
};

class GridControl : public ContainerControl {
public:
    GridControl();

    int Create(const GridCreateRecord& record);
    void Relayout();
    void OffsetLines(double dx, double dy);

    int InsertRowAbove();
    int InsertRowBelow();
    int InsertColLeft();
    int InsertColRight();
    int DeleteRow();
    int DeleteCol();
    int MergeCells();
    int EvenRows();
    int EvenCols();
    int RelayoutCommand();

    const std::vector<double>& HLines() const { return m_h; }
    const std::vector<double>& VLines() const { return m_v; }
    const std::vector<int>& HLinesScreen() const { return m_hScreen; }
    const std::vector<int>& VLinesScreen() const { return m_vScreen; }
    int TrackedLine() const { return m_nTrackedLine; }
    GridCell* Cell(int i) const;

    // ContainerControl operations the grid replaces.
    void OffsetLogical(double dx, double dy) override;
    int ReadElement(const TiXmlElement* element) override;
    int WriteElement(TiXmlElement* element) const override;
    int Refresh() override;
    void HitRoutine(TrackState& state, QPoint point) override;
    int MouseDown(int flags, int x, int y) override;
    int MouseUp(int flags, int x, int y) override;
    int MoveEdge(int dx, int dy, int edge) override;
    void UpdatePageGeometry() override;
    void UpdateScreenGeometry() override;
    int DrawLabel(DrawContext* dc) override;
    // A page command with flag 0x01: the grid and every cell take its parts mask.
    int HandleCommand(const PageCommand& command) override;
    // The grid's own parts, then every cell's fills and figures, then their
    // borders, rulers and flow texts, so that no cell paints over a border.
    int DrawPartsAll(DrawContext* dc) override;
    int DrawPdfPartsAll(PdfContext* pdc) override;
    QString ClipFormat() const override { return QStringLiteral("ZZGrid"); }
    int Paste() override;
    std::unique_ptr<ReportControl> Clone() const override;

protected:
    std::unique_ptr<ContainerControl> MakeEmpty() const override;

private:
    enum class Axis { Rows, Columns };
    GridCell* CurrentCell() const;
    int InsertBand(Axis axis, bool after);
    int DeleteBand(Axis axis);
    int EvenBand(Axis axis);
    std::unique_ptr<GridCell> NewCell(int column, int row, int columnSpan, int rowSpan) const;
    void Rebuild();
    void ScreenLinesToMm();

    std::vector<double> m_h, m_v;            // millimetres
    std::vector<int> m_hPage, m_vPage;       // page pixels
    std::vector<int> m_hScreen, m_vScreen;   // view pixels
    int m_nTrackedLine = -1;
};

}  // namespace folvane
