#include "controls/dib_image.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {
constexpr size_t kHeaderBytes = 40;
constexpr size_t kPaletteEntryBytes = 4;
}  // namespace

void CDibImage::Clear() {
    m_block.clear();
    m_block.shrink_to_fit();
    m_header = DibHeader();
    m_nStride = 0;
    m_nPaletteCount = 0;
    m_nBitsOffset = 0;
}

uint8_t* CDibImage::Create(int width, int height, int bitCount) {
    Clear();
    if (width <= 0 || height <= 0) return nullptr;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return nullptr;
    m_nStride = static_cast<int>(((static_cast<long long>(bitCount) * width + 31) / 32) * 4);
    m_nPaletteCount = bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
    m_header.biSize = 40;
    m_header.biWidth = width;
    m_header.biHeight = height;
    m_header.biPlanes = 1;
    m_header.biBitCount = static_cast<uint16_t>(bitCount);
    m_header.biSizeImage = static_cast<uint32_t>(m_nStride) * static_cast<uint32_t>(height);
    m_nBitsOffset = kHeaderBytes + kPaletteEntryBytes * m_nPaletteCount;
    m_block.assign(m_nBitsOffset + m_header.biSizeImage, 0);
    std::memcpy(m_block.data(), &m_header.biSize, 4);
    std::memcpy(m_block.data() + 4, &m_header.biWidth, 4);
    std::memcpy(m_block.data() + 8, &m_header.biHeight, 4);
    std::memcpy(m_block.data() + 12, &m_header.biPlanes, 2);
    std::memcpy(m_block.data() + 14, &m_header.biBitCount, 2);
    std::memcpy(m_block.data() + 20, &m_header.biSizeImage, 4);
    return m_block.data();
}

uint8_t* CDibImage::GetBits() { return m_block.empty() ? nullptr : m_block.data() + m_nBitsOffset; }

COLORREF CDibImage::PaletteEntry(int index) const {
    if (index < 0 || index >= m_nPaletteCount) return 0;
    const uint8_t* e = m_block.data() + kHeaderBytes + kPaletteEntryBytes * index;  // B, G, R, 0
    return RGB(e[2], e[1], e[0]);
}

void CDibImage::SetPaletteEntry(int index, int red, int green, int blue) {
    if (index < 0 || index >= m_nPaletteCount) return;
    uint8_t* e = m_block.data() + kHeaderBytes + kPaletteEntryBytes * index;
    e[0] = static_cast<uint8_t>(blue);
    e[1] = static_cast<uint8_t>(green);
    e[2] = static_cast<uint8_t>(red);
    e[3] = 0;
}

void CDibImage::BlendPalette(COLORREF colour, int percent) {
    const int p = std::clamp(percent, 0, 100);
    for (int i = 0; i < m_nPaletteCount; ++i) {
        const COLORREF e = PaletteEntry(i);
        SetPaletteEntry(i, (GetRValue(e) * (100 - p) + GetRValue(colour) * p) / 100,
                        (GetGValue(e) * (100 - p) + GetGValue(colour) * p) / 100,
                        (GetBValue(e) * (100 - p) + GetBValue(colour) * p) / 100);
    }
}

void CDibImage::Fill(uint8_t value) {
    if (uint8_t* bits = GetBits()) std::memset(bits, value, m_header.biSizeImage);
}

void CDibImage::SetPixelIndex(int x, int y, uint8_t index) {
    if (m_nPaletteCount == 0 || x < 0 || y < 0 || x >= m_header.biWidth || y >= m_header.biHeight) return;
    uint8_t* row = GetBits() + static_cast<size_t>(m_header.biHeight - 1 - y) * m_nStride;
    switch (m_header.biBitCount) {
        case 8: row[x] = index; break;
        case 4: {
            uint8_t& b = row[x / 2];
            b = (x % 2) ? static_cast<uint8_t>((b & 0xF0) | (index & 0x0F))
                        : static_cast<uint8_t>((b & 0x0F) | ((index & 0x0F) << 4));
            break;
        }
        case 1: {
            uint8_t& b = row[x / 8];
            const uint8_t bit = static_cast<uint8_t>(0x80 >> (x % 8));
            b = (index & 1) ? (b | bit) : (b & ~bit);
            break;
        }
        default: break;
    }
}

uint8_t CDibImage::PixelIndex(int x, int y) const {
    if (m_nPaletteCount == 0 || x < 0 || y < 0 || x >= m_header.biWidth || y >= m_header.biHeight) return 0;
    const uint8_t* row = m_block.data() + m_nBitsOffset + static_cast<size_t>(m_header.biHeight - 1 - y) * m_nStride;
    switch (m_header.biBitCount) {
        case 8: return row[x];
        case 4: return (x % 2) ? (row[x / 2] & 0x0F) : (row[x / 2] >> 4);
        case 1: return (row[x / 8] >> (7 - x % 8)) & 1;
        default: return 0;
    }
}

QImage CDibImage::ToImage() const {
    if (m_block.empty()) return {};
    const int w = m_header.biWidth;
    const int h = m_header.biHeight;
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = m_block.data() + m_nBitsOffset + static_cast<size_t>(h - 1 - y) * m_nStride;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (m_header.biBitCount == 24) {
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            } else {
                const COLORREF c = PaletteEntry(PixelIndex(x, y));
                out[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
            }
        }
    }
    return img;
}

void CDibImage::Draw(QPainter* painter, int x, int y) {
    if (!painter || m_block.empty()) return;
    painter->drawImage(QPoint(x, y), ToImage());
}
