#pragma once

// An off-screen device context: drawing goes to an image of the target's
// clip box and is copied to the target in one piece when the object ends,
// so a repaint never flickers. On a printer it draws straight to the target.

#include <QImage>
#include <QPainter>
#include <QRect>

#include "platform/gdi/dc.h"

// Holds the off-screen picture; a base so that it exists before the DC.
class CMemoryDCBuffer {
protected:
    QImage m_bitmap;
    QPainter m_memPainter;
};

class CMemoryDC : private CMemoryDCBuffer, public platform::CDC {
public:
    // The target's clip box (its whole device when it has no clipping).
    explicit CMemoryDC(platform::CDC* target);
    CMemoryDC(platform::CDC* target, const QRect& clipBox);
    ~CMemoryDC();
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;

    bool IsOffScreen() const { return m_bMemDC; }
    QRect ClipBox() const { return m_rect; }

private:
    platform::CDC* m_pDC;
    QRect m_rect;
    bool m_bMemDC;
};

// The box a painter may draw into: its clip bounds, else its whole device.
QRect PainterClipBox(QPainter* painter);
// Whether a painter draws on a printer or a PDF.
bool PainterIsPrinting(QPainter* painter);
