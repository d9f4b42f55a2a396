#include "controls/memory_dc.h"

#include <QPaintDevice>
#include <QPaintEngine>

QRect PainterClipBox(QPainter* painter) {
    if (!painter || !painter->device()) return {};
    const QRect device(0, 0, painter->device()->width(), painter->device()->height());
    if (!painter->hasClipping()) return device;
    return painter->clipBoundingRect().toAlignedRect().intersected(device);
}

bool PainterIsPrinting(QPainter* painter) {
    if (!painter || !painter->device()) return false;
    if (painter->device()->devType() == QInternal::Printer) return true;
    const QPaintEngine* engine = painter->paintEngine();
    return engine && (engine->type() == QPaintEngine::Pdf);
}

namespace {
QPainter* ChoosePainter(platform::CDC* target, QPainter* memory) {
    if (!target || !target->Painter()) return nullptr;
    return PainterIsPrinting(target->Painter()) ? target->Painter() : memory;
}
}  // namespace

CMemoryDC::CMemoryDC(platform::CDC* target) : CMemoryDC(target, target ? PainterClipBox(target->Painter()) : QRect()) {}

CMemoryDC::CMemoryDC(platform::CDC* target, const QRect& clipBox)
    : CMemoryDCBuffer(), platform::CDC(ChoosePainter(target, &m_memPainter)), m_pDC(target), m_rect(clipBox),
      m_bMemDC(Painter() == &m_memPainter) {
    if (!m_bMemDC) return;
    if (m_rect.isEmpty()) {
        m_bMemDC = false;
        return;
    }
    m_bitmap = QImage(m_rect.size(), QImage::Format_ARGB32_Premultiplied);
    m_bitmap.fill(Qt::transparent);
    m_memPainter.begin(&m_bitmap);
    m_memPainter.setFont(target->Painter()->font());
    m_memPainter.setPen(target->Painter()->pen());
    m_memPainter.translate(-m_rect.topLeft());
}

CMemoryDC::~CMemoryDC() {
    if (!m_bMemDC) return;
    m_memPainter.end();
    if (m_pDC && m_pDC->Painter()) m_pDC->Painter()->drawImage(m_rect.topLeft(), m_bitmap);
}
