#pragma once

// A drawing context that records the decorations a control draws.

#include <QRect>
#include <QString>

#include <string>
#include <vector>

#include "Folvane/src/render_list.h"

namespace ftest {

class RecordingCanvas final : public folvane::DrawContext {
public:
    int DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) override {
        calls.push_back("outline");
        outline = rect;
        outlineColour = argb;
        outlineDash = dashStyle;
        return 0;
    }
    int DrawLabel(const QString& text, const QRect& rect, const folvane::FontRecord&, std::uint32_t argb) override {
        calls.push_back("label");
        label = text;
        labelRect = rect;
        labelColour = argb;
        return labelAnswer;
    }
    int FillBoxes(const QRect* boxes, int count) override {
        calls.push_back("handles");
        this->boxes.assign(boxes, boxes + count);
        return 0;
    }

    std::vector<std::string> calls;
    QRect outline, labelRect;
    std::uint32_t outlineColour = 0, labelColour = 0;
    int outlineDash = 0;
    QString label;
    std::vector<QRect> boxes;
    int labelAnswer = 0;
};

}  // namespace ftest
