#include "Folvane/src/graphics_draw_context.h"

#include "Folvane/src/draw_resources.h"
#include "platform/gdiplus/gdiplus.h"

namespace folvane {

namespace {

constexpr std::uint32_t kMagenta = 0xFFFF00FFu;

}  // namespace

GraphicsDrawContext::GraphicsDrawContext(gdiplus::Graphics* graphics, const ViewParams* view) : m_pGraphics(graphics) {
    m_view.SetSource(view);
}

int GraphicsDrawContext::DrawOutline(const QRect& rect, std::uint32_t argb, int dashStyle) {
    if (m_pGraphics == nullptr) return 1;
    gdiplus::Pen pen(gdiplus::Brush::MakeSolid(argb), 1.0);
    if (dashStyle != 0) pen.SetDashPattern({2.0f, 8.0f});
    const QPointF tl(rect.x(), rect.y()), tr(rect.x() + rect.width(), rect.y()), bl(rect.x(), rect.y() + rect.height()),
        br(rect.x() + rect.width(), rect.y() + rect.height());
    m_pGraphics->DrawLine(pen, tl, bl);
    m_pGraphics->DrawLine(pen, tl, tr);
    m_pGraphics->DrawLine(pen, tr, br);
    m_pGraphics->DrawLine(pen, bl, br);
    return 0;
}

int GraphicsDrawContext::DrawLabel(const QString& text, const QRect& rect, const FontRecord& font, std::uint32_t argb) {
    if (m_pGraphics == nullptr) return 1;
    const gdiplus::Font f(WideText(font.FtName), font.Size, font.Style, font.Unit);
    gdiplus::StringFormat format;
    format.flags = gdiplus::FlagNoWrap;
    format.alignment = gdiplus::AlignFar;
    format.lineAlignment = gdiplus::AlignNear;
    return m_pGraphics->DrawString(text, f, QRectF(rect.x(), rect.y(), 0, 0), format, gdiplus::Brush::MakeSolid(argb)) ==
                   gdiplus::Ok
               ? 0
               : 1;
}

int GraphicsDrawContext::FillBoxes(const QRect* boxes, int count) {
    if (m_pGraphics == nullptr || boxes == nullptr) return 1;
    const gdiplus::Brush magenta = gdiplus::Brush::MakeSolid(kMagenta);
    int result = 0;
    for (int i = 0; i < count; ++i)
        if (m_pGraphics->FillRectangle(magenta, QRectF(boxes[i])) != gdiplus::Ok) result = 1;
    return result;
}

int GraphicsDrawContext::FillRect(const QRect& rect, std::uint32_t argb) {
    if (m_pGraphics == nullptr) return 1;
    return m_pGraphics->FillRectangle(gdiplus::Brush::MakeSolid(argb), QRectF(rect)) == gdiplus::Ok ? 0 : 1;
}

int GraphicsDrawContext::DrawLine(QPoint from, QPoint to, const PenRecord* pen) {
    if (m_pGraphics == nullptr) return 1;
    if (pen == nullptr) {
        m_pGraphics->DrawLine(gdiplus::Pen(gdiplus::Brush::MakeSolid(0xFF000000u), 1.0), from, to);
        return 0;
    }
    if (const auto p = CreatePen(*pen, m_view)) m_pGraphics->DrawLine(*p, from, to);
    return 0;
}

int GraphicsDrawContext::DrawText(const QString& text, QPoint anchor, const FontRecord& font, int align) {
    if (m_pGraphics == nullptr) return 1;
    const int hint = m_pGraphics->GetTextRenderingHint();
    m_pGraphics->SetTextRenderingHint(gdiplus::TextClearTypeGridFit);
    const gdiplus::Font f(WideText(font.FtName), font.Size, font.Style, font.Unit);
    gdiplus::StringFormat format;
    format.flags = gdiplus::FlagNoWrap;
    format.alignment = align == 1 ? gdiplus::AlignMiddle : align == 2 ? gdiplus::AlignFar : gdiplus::AlignNear;
    format.lineAlignment = gdiplus::AlignNear;
    const gdiplus::Status s =
        m_pGraphics->DrawString(text, f, QRectF(anchor, QSizeF(0, 0)), format, gdiplus::Brush::MakeSolid(0xFF000000u));
    m_pGraphics->SetTextRenderingHint(hint);
    return s == gdiplus::Ok ? 0 : 1;
}

}  // namespace folvane
