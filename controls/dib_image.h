#pragma once

// A device-independent bitmap held as one packed block: header fields,
// palette, then the pixel rows bottom-up with 4-byte aligned strides. The
// pattern effects write palette indices into it, so a recolouring changes
// only the palette.

#include <QImage>
#include <cstdint>
#include <vector>

#include "controls/colorref.h"

class QPainter;

struct DibHeader {
    uint32_t biSize = 0;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 0;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;
    uint32_t biSizeImage = 0;
};

class CDibImage {
public:
    CDibImage() = default;
    virtual ~CDibImage() = default;

    void Clear();
    // 1, 4, 8 or 24 bits per pixel; the block, or null for another depth or
    // an empty size.
    uint8_t* Create(int width, int height, int bitCount);
    // The pixel rows, or null before Create.
    uint8_t* GetBits();
    const DibHeader& Header() const { return m_header; }
    int Stride() const { return m_nStride; }
    int PaletteCount() const { return m_nPaletteCount; }
    COLORREF PaletteEntry(int index) const;

    // Every entry moves percent (at most 100) of the way to the colour.
    void BlendPalette(COLORREF colour, int percent);
    void Fill(uint8_t value);
    // Row y counts from the top; outside points, or no palette, are ignored.
    void SetPixelIndex(int x, int y, uint8_t index);
    uint8_t PixelIndex(int x, int y) const;
    void SetPaletteEntry(int index, int red, int green, int blue);

    // The picture as an image (top row first).
    QImage ToImage() const;
    void Draw(QPainter* painter, int x, int y);

private:
    std::vector<uint8_t> m_block;  // header + palette + rows
    DibHeader m_header;
    int m_nStride = 0;
    int m_nPaletteCount = 0;
    size_t m_nBitsOffset = 0;
};
