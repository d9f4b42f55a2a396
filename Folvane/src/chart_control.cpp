#include "Folvane/src/chart_control.h"

#include <new>

namespace folvane {

namespace {
constexpr double kFieldSizeMm = 10.0;
constexpr std::uint32_t kLabelMagenta = 0xFFFF00FFu;
}  // namespace

std::unique_ptr<ContainerControl> ChartControl::MakeEmpty() const {
    return std::unique_ptr<ContainerControl>(new (std::nothrow) ChartControl);
}

int ChartControl::ChartAddField() {
    auto field = std::make_unique<ChartFieldControl>();
    field->SetDragAnchor(GetDragAnchor().x(), GetDragAnchor().y());
    field->SetView(GetView());
    InitRecord record;
    record.CtrlType = kCtrlTypeChartField;
    record.Rect = {GetLogicalRect().RcL, GetLogicalRect().RcT, kFieldSizeMm, kFieldSizeMm};
    field->Initialise(record);
    m_children.push_back(std::move(field));
    return kResultOk;
}

int ChartControl::DeleteSelectedFields() {
    // A field is deleted only after the whole list was looked at.
    std::vector<std::unique_ptr<ReportControl>> kept;
    for (auto& c : m_children)
        if (!c->IsSelected()) kept.push_back(std::move(c));
    m_children = std::move(kept);
    CountSelectedChildren(nullptr);
    return kResultOk;
}

int ChartControl::Initialise(const InitRecord& record) { return ReportControl::Initialise(record); }

int ChartControl::DragMove() {
    ReportControl::DragMove();
    for (auto& c : m_children) c->DragMove();
    return kResultOk;
}

void ChartControl::SetValidMaskFrom(const CtrlHeader* header) {
    if (header == nullptr || (header->ValidMask & 0x2) == 0) return;
    ReportControl::SetValidMaskFrom(header);
    for (auto& c : m_children) c->SetValidMaskFrom(header);
}

int ChartControl::HandleCommand(const PageCommand& command) {
    if ((command.Flags & 0x02) == 0) return kResultNotMine;
    TakeValidMaskAll(command.ValidMask);
    return kResultOk;
}

int ChartControl::DrawLabel(DrawContext* dc) {
    if (dc == nullptr) return kResultMissing;
    return dc->DrawLabel(QStringLiteral("Chart:%1").arg(GetId()), GetPageRect(), m_base.Content.Font, kLabelMagenta);
}

}  // namespace folvane
