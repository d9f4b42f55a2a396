#pragma once

// The chart control (template control type 3): a container of chart fields,
// drawn at design time with a "Chart:<ID>" label and copied under "ZZChart".

#include "Folvane/src/container_control.h"

namespace folvane {

constexpr int kCtrlTypeGrid = 2;
constexpr int kCtrlTypeChart = 3;
constexpr int kCtrlTypeChartField = 5;

class ChartControl : public ContainerControl {
public:
    int ChartAddField() override;
    int DeleteSelectedFields() override;

    int Initialise(const InitRecord& record) override;
    int DragMove() override;
    void SetValidMaskFrom(const CtrlHeader* header) override;
    // A page command with flag 0x02: the chart and its fields take its parts mask.
    int HandleCommand(const PageCommand& command) override;
    int DrawLabel(DrawContext* dc) override;
    QString ClipFormat() const override { return QStringLiteral("ZZChart"); }

protected:
    std::unique_ptr<ContainerControl> MakeEmpty() const override;
};

// A field added to a chart; no data or behaviour of its own.
class ChartFieldControl : public ReportControl {};

}  // namespace folvane
