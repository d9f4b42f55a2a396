#include "review/draw_ch.h"

#include <QFont>
#include <QFontMetrics>
#include <QLineF>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>

#include "analysis/event_store.h"
#include "app/mark_settings.h"
#include "app/language_texts.h"
#include "app/utilities.h"
#include "platform/fs/file_mapping.h"
#include "platform/time/win_time.h"
#include "review/min_max_pyramid.h"

namespace {

QColor Colour(uint32_t c, int alpha = 255) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF),
                  alpha);
}

QFont ScaleFont(const QString& face, int size) {
    QFont f(face);
    f.setPixelSize(std::max(1, size * 96 / 720));
    return f;
}

Qt::PenStyle PenStyleOf(int style) {
    switch (style) {
        case 1: return Qt::DashLine;
        case 2: return Qt::DotLine;
        case 3: return Qt::DashDotLine;
        case 4: return Qt::DashDotDotLine;
        case 5: return Qt::NoPen;
        default: return Qt::SolidLine;
    }
}

// floor(a / b) for b > 0.
__int128 FloorDiv(__int128 a, __int128 b) {
    __int128 q = a / b;
    if ((a % b != 0) && (a < 0)) --q;
    return q;
}

// Decimals that show a step of the scale without noise.
int DecimalsFor(double step) {
    if (step <= 0.0 || step >= 1.0) return 0;
    return std::clamp(static_cast<int>(std::ceil(-std::log10(step) - 1e-9)), 0, 3);
}

QString ValueText(double v, int decimals) {
    if (std::fabs(v) < 1e-9) v = 0.0;
    return QString::number(v, 'f', decimals);
}

// Whether the painter puts its pixels one for one into a raster image, with
// nothing that blends a fully transparent pixel into something visible.
bool DrawsPixelsAtScale(const QPainter& p) {
    const QPaintEngine* engine = p.paintEngine();
    if (engine == nullptr || engine->type() != QPaintEngine::Raster) return false;
    if (p.compositionMode() != QPainter::CompositionMode_SourceOver || p.opacity() != 1.0) return false;
    const QTransform t = p.deviceTransform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// Pixels for an image drawn at once, left as they were: the caller writes
// every one. One buffer a thread, grown as needed.
uint32_t* ScratchPixels(size_t count) {
    thread_local std::unique_ptr<uint32_t[]> pixels;
    thread_local size_t capacity = 0;
    if (count > capacity) {
        pixels.reset(new uint32_t[count]);
        capacity = count;
    }
    return pixels.get();
}

// Runs [first[i], last[i]] of device pixels across line i of rect (first >
// last: none) as one rectangle each, runs of the same extent on neighbouring
// lines as one. Each rectangle also gets a hairline through its middle, along
// its longer side: at the drawing's own scale it adds no pixel, but when the
// page is shown smaller (the print preview replays it scaled down) a stretch
// one device pixel thick would otherwise fall between the screen's pixels.
void DrawSpanRects(QPainter* p, const QRect& rect, bool across, const std::vector<int>& first,
                   const std::vector<int>& last, const QColor& colour) {
    const int base = across ? rect.left() : rect.top();
    QVector<QRect> rects;
    rects.reserve(static_cast<qsizetype>(first.size()));
    int prevIndex = -2;
    for (int i = 0; i < static_cast<int>(first.size()); ++i) {
        const int top = first[static_cast<size_t>(i)];
        if (top > last[static_cast<size_t>(i)]) continue;
        const int extent = last[static_cast<size_t>(i)] - top + 1;
        QRect* prev = prevIndex == i - 1 ? &rects.last() : nullptr;
        if (prev != nullptr && across && prev->top() == top && prev->height() == extent) {
            prev->setWidth(prev->width() + 1);
        } else if (prev != nullptr && !across && prev->left() == top && prev->width() == extent) {
            prev->setHeight(prev->height() + 1);
        } else {
            rects.append(across ? QRect(base + i, top, 1, extent) : QRect(top, base + i, extent, 1));
        }
        prevIndex = i;
    }
    p->setPen(Qt::NoPen);
    p->setBrush(colour);
    p->drawRects(rects);
    QVector<QLineF> hairlines;
    hairlines.reserve(rects.size());
    for (const QRect& r : rects) {
        if (r.width() <= 1 && r.height() <= 1) continue;
        const QRectF f(r);
        hairlines.append(f.width() >= f.height()
                             ? QLineF(f.left() + 0.5, f.center().y(), f.right() - 0.5, f.center().y())
                             : QLineF(f.center().x(), f.top() + 0.5, f.center().x(), f.bottom() - 0.5));
    }
    QPen hairline(colour, 0);
    hairline.setCapStyle(Qt::FlatCap);
    p->setPen(hairline);
    p->drawLines(hairlines);
}

// The same vertical runs, one per pixel column of rect, written row by row
// into an image and laid over the device in one go. A tall run one pixel wide
// costs the rasterizer a fill call per pixel; here a row of the strip costs
// about what copying it does, so a whole night of tall envelopes draws as
// fast as 30 seconds of thin lines.
void DrawColumnSpans(QPainter* p, const QRect& rect, const std::vector<int>& first, const std::vector<int>& last,
                     const QColor& colour) {
    const int w = rect.width();
    int from = w, to = -1, top = rect.bottom() + 1, bottom = rect.top() - 1;
    for (int i = 0; i < w; ++i) {
        if (first[static_cast<size_t>(i)] > last[static_cast<size_t>(i)]) continue;
        from = std::min(from, i);
        to = i;
        top = std::min(top, first[static_cast<size_t>(i)]);
        bottom = std::max(bottom, last[static_cast<size_t>(i)]);
    }
    // Only what the clip to rect leaves.
    top = std::max(top, rect.top());
    bottom = std::min(bottom, rect.bottom());
    if (from > to || top > bottom) return;
    const int width = to - from + 1, height = bottom - top + 1;
    uint32_t* pixels = ScratchPixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    thread_local std::vector<int32_t> start;
    thread_local std::vector<uint32_t> span;
    start.resize(static_cast<size_t>(width));
    span.resize(static_cast<size_t>(width));
    for (int x = 0; x < width; ++x) {
        const int a = first[static_cast<size_t>(from + x)], b = last[static_cast<size_t>(from + x)];
        // An empty line starts far below every row, so no row falls in it.
        start[static_cast<size_t>(x)] = a <= b ? a : INT32_MAX / 2;
        span[static_cast<size_t>(x)] = a <= b ? static_cast<uint32_t>(b - a) : 0u;
    }
    const uint32_t ink = colour.rgba();  // opaque, so premultiplied as it is
    // Row y is in a run iff y - start (unsigned) <= span: one compare a pixel,
    // with no branch, so the loop runs several pixels a step.
    auto band = [&](int y0, int y1) {
        if (y0 > y1) return;
        uint32_t* rows = pixels + static_cast<size_t>(y0 - top) * static_cast<size_t>(width);
        for (int at = y0; at <= y1; ++at) {
            uint32_t* row = rows + static_cast<size_t>(at - y0) * static_cast<size_t>(width);
            const int32_t* s = start.data();
            const uint32_t* d = span.data();
            for (int x = 0; x < width; ++x) row[x] = static_cast<uint32_t>(at - s[x]) <= d[x] ? ink : 0u;
        }
        const QImage image(reinterpret_cast<const uchar*>(rows), width, y1 - y0 + 1, static_cast<qsizetype>(width) * 4,
                           QImage::Format_ARGB32_Premultiplied);
        p->drawImage(QPoint(rect.left() + from, y0), image);
    };
    // The rows every line covers (a night of a dense wave is a solid band)
    // are one plain fill.
    int coreTop = top, coreBottom = bottom;
    for (int x = 0; x < width; ++x) {
        coreTop = std::max(coreTop, first[static_cast<size_t>(from + x)]);
        coreBottom = std::min(coreBottom, last[static_cast<size_t>(from + x)]);
    }
    constexpr int kCoreRows = 4;
    if (coreTop > coreBottom || coreBottom - coreTop + 1 < kCoreRows) {
        band(top, bottom);
        return;
    }
    band(top, coreTop - 1);
    p->fillRect(QRect(rect.left() + from, coreTop, width, coreBottom - coreTop + 1), colour);
    band(coreBottom + 1, bottom);
}

constexpr int kMinLabelledBar = 6;

}  // namespace

CDrawCh::CDrawCh() = default;
CDrawCh::~CDrawCh() = default;

std::vector<int>& CDrawCh::GridPositions() {
    static std::vector<int> positions;
    return positions;
}

QString CDrawCh::ClockText(uint64_t startTime, int64_t ms, bool seconds) {
    platform::SYSTEMTIME st;
    const int64_t ticks = static_cast<int64_t>(startTime) + ms * platform::kTicksPerMillisecond;
    if (ticks < 0 || !platform::FileTimeToSystemTime(static_cast<uint64_t>(ticks), &st)) return QString();
    QString text = QStringLiteral("%1:%2").arg(st.wHour, 2, 10, QLatin1Char('0')).arg(st.wMinute, 2, 10, QLatin1Char('0'));
    if (seconds) text += QStringLiteral(":%1").arg(st.wSecond, 2, 10, QLatin1Char('0'));
    return text;
}

void CDrawCh::SetChanInfo(int kind, const QString& name, uint64_t startTime, int64_t spanMs, int dispDef) {
    m_nKind = kind;
    m_strName = name;
    m_nStartTime = startTime;
    m_nSpanMs = spanMs;
    m_nDispDef = dispDef;
    m_bNeedLayout = true;
}

void CDrawCh::SetTimeSpan(int64_t beginMs) {
    if (beginMs != m_nBeginMs) m_bNeedLayout = true;
    m_nBeginMs = beginMs;
}

void CDrawCh::SetWindowLength(int64_t lengthMs) {
    if (lengthMs != m_nLengthMs) m_bNeedLayout = true;
    m_nLengthMs = lengthMs;
}

void CDrawCh::SetSampling(int digiMin, int digiMax) {
    m_nDigiMin = digiMin;
    m_nDigiMax = digiMax;
}

void CDrawCh::SetPhysDigRange(double physMin, double physMax) {
    m_dPhysMin = physMin;
    m_dPhysMax = physMax;
}

void CDrawCh::SetDispRange(double dispMin, double dispMax) {
    m_dDispMin = dispMin;
    m_dDispMax = dispMax;
}

void CDrawCh::SetColors(uint32_t wave, uint32_t background, uint32_t grid) {
    m_crWave = wave;
    m_crBack = background;
    m_crGrid = grid;
}

void CDrawCh::SetXScaleParams(int conflictSpan, const QString& face, int fontSize, uint32_t text, uint32_t line,
                              uint32_t background, int lastValue) {
    m_x = Scale{conflictSpan, face, fontSize, text, line, background, lastValue};
}

void CDrawCh::SetYScaleParams(int segNum, double scaleSpan, int firstIndex, int conflictSpan, const QString& face,
                              int fontSize, uint32_t text, uint32_t line, uint32_t background, int lastValue) {
    m_nSegNum = segNum;
    m_dScaleSpan = scaleSpan;
    m_nFirstIndex = firstIndex;
    m_y = Scale{conflictSpan, face, fontSize, text, line, background, lastValue};
}

// ---- arithmetic ----

int64_t CDrawCh::LineFirstSample(int i, int n, int64_t count) const {
    if (n <= 0 || m_nSpanMs <= 0 || count <= 0) return 0;
    // sample = (begin + i * length / n) * count / span, exact in 128 bits.
    const __int128 num = (static_cast<__int128>(m_nBeginMs) * n + static_cast<__int128>(i) * m_nLengthMs) * count;
    const __int128 den = static_cast<__int128>(m_nSpanMs) * n;
    const __int128 s = FloorDiv(num + den - 1, den);  // the first sample at or after the line's start
    return static_cast<int64_t>(std::clamp<__int128>(s, 0, count));
}

double CDrawCh::TimeToPos(int64_t ms, int from, int length) const {
    if (m_nLengthMs <= 0) return from;
    return from + static_cast<double>(ms - m_nBeginMs) * length / static_cast<double>(m_nLengthMs);
}

int64_t CDrawCh::PosToTime(double pos, int from, int length) const {
    if (length <= 0) return m_nBeginMs;
    return m_nBeginMs + static_cast<int64_t>(std::floor((pos - from) * static_cast<double>(m_nLengthMs) / length));
}

double CDrawCh::DigitalToPhysical(double digital) const {
    if (m_nDigiMax == m_nDigiMin) return m_dPhysMin;
    return m_dPhysMin + (digital - m_nDigiMin) * (m_dPhysMax - m_dPhysMin) / (m_nDigiMax - m_nDigiMin);
}

double CDrawCh::ValueToPos(double value, int from, int length, bool invert) const {
    const double range = m_dDispMax - m_dDispMin;
    if (range == 0.0) return from;
    double f = (value - m_dDispMin) / range;
    if (invert) f = 1.0 - f;
    // The last pixel of the extent is from + length - 1.
    return from + f * std::max(0, length - 1);
}

// ---- time axis and grid ----

int CDrawCh::DrawTimeAxis(platform::CDC* dc, const QRect& axis, const QRect& span, int direction, int reverse,
                          int labels, int divisions, int ticks, int seconds, int turned) {
    if (dc == nullptr || axis.isEmpty()) return 0;
    std::vector<int>& grid = GridPositions();
    grid.clear();
    const bool vertical = direction == kVertical;
    const int from = vertical ? span.top() : span.left();
    const int length = vertical ? span.height() : span.width();
    QPainter* p = dc->Painter();
    p->save();
    p->fillRect(axis, Colour(m_x.background));
    p->setPen(QPen(Colour(m_x.line), 0));
    if (vertical) {
        p->drawLine(axis.left(), axis.top(), axis.left(), axis.bottom());
    } else {
        p->drawLine(axis.left(), axis.top(), axis.right(), axis.top());
    }
    if (m_nLengthMs <= 0 || length <= 0) {
        p->restore();
        return 1;
    }

    platform::SYSTEMTIME st0, st1, first;
    const uint64_t t0 = m_nStartTime + static_cast<uint64_t>(std::max<int64_t>(m_nBeginMs, 0)) *
                                           platform::kTicksPerMillisecond;
    const uint64_t t1 = t0 + static_cast<uint64_t>(m_nLengthMs) * platform::kTicksPerMillisecond;
    int step = 0;
    bool ok = platform::FileTimeToSystemTime(t0, &st0) && platform::FileTimeToSystemTime(t1, &st1);
    int64_t firstMs = std::max<int64_t>(m_nBeginMs, 0);
    if (ok) {
        first = st0;
        FindFirstTimeTick(st0, st1, std::max(1, divisions), &step, &first);
        uint64_t ft = 0;
        if (step > 0 && platform::SystemTimeToFileTime(first, &ft) && ft >= m_nStartTime)
            firstMs = static_cast<int64_t>((ft - m_nStartTime) / platform::kTicksPerMillisecond);
    }
    if (step < 10) {
        // Short windows: steps of 1, 2 or 5 clock seconds.
        step = step >= 5 ? 5 : step >= 2 ? 2 : 1;
        const int64_t stepMs = static_cast<int64_t>(step) * 1000;
        const int64_t clockMs = static_cast<int64_t>(t0 / platform::kTicksPerMillisecond);
        const int64_t startMs = static_cast<int64_t>(t0 - m_nStartTime) / platform::kTicksPerMillisecond;
        const int64_t into = clockMs % stepMs;
        firstMs = into == 0 ? startMs : startMs + (stepMs - into);
    }
    const bool showSeconds = seconds != 0 || step % 60 != 0;

    QFont font = ScaleFont(m_x.face, m_x.fontSize);
    p->setFont(font);
    const QFontMetrics fm(font);
    const int tick = std::max(0, m_x.tick);
    int lastLabelEnd = INT32_MIN;
    for (int64_t t = firstMs; t <= m_nBeginMs + m_nLengthMs; t += static_cast<int64_t>(step) * 1000) {
        double pos = TimeToPos(t, from, length);
        if (reverse) pos = 2.0 * from + length - pos;
        const int ipos = static_cast<int>(std::lround(pos));
        if (ipos < from || ipos > from + length) continue;
        grid.push_back(ipos);
        p->setPen(QPen(Colour(m_x.line), 0));
        if (ticks) {
            if (vertical) {
                p->drawLine(axis.left(), ipos, axis.left() + tick, ipos);
            } else {
                p->drawLine(ipos, axis.top(), ipos, axis.top() + tick);
            }
        }
        if (!labels) continue;
        const QString text = ClockText(m_nStartTime, t, showSeconds);
        const int extent = fm.horizontalAdvance(text);
        // Along the time direction a label takes its advance when it runs
        // along the axis (horizontal, or turned on a vertical axis), else its height.
        const int along = (vertical && !turned) ? fm.height() : extent;
        int a0 = ipos - along / 2;
        const int a1 = from + length;
        a0 = std::clamp(a0, from, std::max(from, a1 - along));
        if (a0 < lastLabelEnd + std::max(m_x.conflictSpan, fm.averageCharWidth())) continue;
        lastLabelEnd = a0 + along;
        p->setPen(Colour(m_x.text));
        if (vertical && turned) {
            p->save();
            p->translate(axis.left() + tick + 2 + fm.ascent(), a0);
            p->rotate(90);
            p->drawText(0, 0, text);
            p->restore();
        } else if (vertical) {
            p->drawText(QRect(axis.left() + tick + 2, a0, axis.width() - tick - 2, along),
                        Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            p->drawText(QRect(a0, axis.top() + tick + 1, along, std::max(fm.height(), axis.height() - tick - 1)),
                        Qt::AlignHCenter | Qt::AlignTop, text);
        }
    }
    p->restore();
    return 1;
}

int CDrawCh::DrawGridLines(platform::CDC* dc, const QRect& rect, int penStyle, int penWidth, uint32_t colour,
                           int orientation) {
    if (dc == nullptr || rect.isEmpty()) return 0;
    QPainter* p = dc->Painter();
    p->save();
    QPen pen(Colour(colour), penWidth <= 1 ? 0 : penWidth, PenStyleOf(penStyle));
    p->setPen(pen);
    for (int pos : GridPositions()) {
        if (orientation == 0) {
            if (pos >= rect.top() && pos <= rect.bottom()) p->drawLine(rect.left(), pos, rect.right(), pos);
        } else if (pos >= rect.left() && pos <= rect.right()) {
            p->drawLine(pos, rect.top(), pos, rect.bottom());
        }
    }
    p->restore();
    return 1;
}

// ---- value scale ----

int CDrawCh::DrawValueAxis(platform::CDC* dc, const QRect& rect, const QRect& span, int direction, int labels,
                           int ticks, int turned) {
    if (dc == nullptr || rect.isEmpty() || m_dDispMax == m_dDispMin) return 0;
    const bool alongY = direction == 1;
    const int from = alongY ? span.top() : span.left();
    const int length = alongY ? span.height() : span.width();
    QPainter* p = dc->Painter();
    p->save();
    p->setClipRect(rect);
    p->fillRect(rect, Colour(m_y.background));
    p->setPen(QPen(Colour(m_y.line), 0));
    if (alongY) {
        p->drawLine(rect.right(), rect.top(), rect.right(), rect.bottom());
    } else {
        p->drawLine(rect.left(), rect.bottom(), rect.right(), rect.bottom());
    }
    const int segments = std::max(1, m_nSegNum);
    const double step = (m_dDispMax - m_dDispMin) / segments;
    const int decimals = DecimalsFor(std::fabs(step));
    const QFont font = ScaleFont(m_y.face, m_y.fontSize);
    p->setFont(font);
    const QFontMetrics fm(font);
    const int tick = std::max(0, m_y.tick);
    int lastEnd = INT32_MIN;  // along the value direction, in drawing order
    for (int k = std::max(0, m_nFirstIndex); k <= segments; ++k) {
        const double v = m_dDispMin + k * step;
        // Values grow upward along y, to the right along x.
        const double pos = alongY ? ValueToPos(v, from, length, true) : ValueToPos(v, from, length, false);
        const int ipos = static_cast<int>(std::lround(pos));
        p->setPen(QPen(Colour(m_y.line), 0));
        if (ticks) {
            if (alongY) {
                p->drawLine(rect.right() - tick, ipos, rect.right(), ipos);
            } else {
                p->drawLine(ipos, rect.bottom() - tick, ipos, rect.bottom());
            }
        }
        if (!labels) continue;
        const QString text = ValueText(v, decimals);
        p->setPen(Colour(m_y.text));
        if (alongY && !turned) {
            const int h = fm.height();
            const int top = std::clamp(ipos - h / 2, rect.top(), std::max(rect.top(), rect.bottom() + 1 - h));
            // Drawn from the bottom up: a label must end above the previous one.
            if (lastEnd != INT32_MIN && top + h > lastEnd - m_y.conflictSpan) continue;
            lastEnd = top;
            p->drawText(QRect(rect.left(), top, rect.width() - tick - 2, h), Qt::AlignRight | Qt::AlignVCenter, text);
        } else if (!alongY) {
            const int w = fm.horizontalAdvance(text);
            if (turned) {
                const int h = fm.height();
                const int left = std::clamp(ipos - h / 2, rect.left(), std::max(rect.left(), rect.right() + 1 - h));
                if (lastEnd != INT32_MIN && left < lastEnd + m_y.conflictSpan) continue;
                lastEnd = left + h;
                p->save();
                p->translate(left + fm.ascent(), rect.top());
                p->rotate(90);
                p->drawText(0, 0, text);
                p->restore();
            } else {
                const int left = std::clamp(ipos - w / 2, rect.left(), std::max(rect.left(), rect.right() + 1 - w));
                if (lastEnd != INT32_MIN && left < lastEnd + std::max(m_y.conflictSpan, fm.averageCharWidth()))
                    continue;
                lastEnd = left + w;
                p->drawText(QRect(left, rect.top(), w, rect.height() - tick - 1), Qt::AlignHCenter | Qt::AlignBottom,
                            text);
            }
        } else {
            // Turned labels on a vertical scale run along it.
            const int w = fm.horizontalAdvance(text);
            const int top = std::clamp(ipos - w / 2, rect.top(), std::max(rect.top(), rect.bottom() + 1 - w));
            if (lastEnd != INT32_MIN && top + w > lastEnd - m_y.conflictSpan) continue;
            lastEnd = top;
            p->save();
            p->translate(rect.right() - tick - 2 - fm.descent(), top);
            p->rotate(90);
            p->drawText(0, 0, text);
            p->restore();
        }
    }
    p->restore();
    return 1;
}

// ---- wave ----

int CDrawCh::PrepareColumns(const QRect& rect, const int16_t* samples, int64_t count, int direction) {
    m_columns.clear();
    m_before = Edge();
    m_after = Edge();
    m_nColumnDirection = direction;
    const int n = direction == kTimeAcross ? rect.width() : rect.height();
    if (n <= 0 || count < 0 || (count > 0 && samples == nullptr)) return 0;
    if (m_nDigiMax == m_nDigiMin || m_dDispMax == m_dDispMin) return 0;
    m_columns.resize(static_cast<size_t>(n));
    m_bNeedLayout = false;
    if (count == 0 || m_nSpanMs <= 0 || m_nLengthMs <= 0) return 1;

    // Never read past the samples that exist, whatever count the caller asks.
    int64_t readable = count;
    if (const uint64_t bytes = platform::ViewSize(samples); bytes > 0)
        readable = std::min<int64_t>(readable, static_cast<int64_t>(bytes / sizeof(int16_t)));
    const CMinMaxPyramid* pyramid =
        (m_pPyramid != nullptr && m_pPyramid->Samples() == samples) ? m_pPyramid : nullptr;
    if (pyramid != nullptr) readable = std::min(readable, pyramid->Count());

    auto lineOf = [&](int64_t k) {
        const double ms = static_cast<double>(k) * static_cast<double>(m_nSpanMs) / static_cast<double>(count);
        return (ms - static_cast<double>(m_nBeginMs)) * n / static_cast<double>(m_nLengthMs);
    };
    const int64_t firstInWindow = LineFirstSample(0, n, count);
    const int64_t firstAfter = LineFirstSample(n, n, count);
    if (firstInWindow > 0 && firstInWindow - 1 < readable)
        m_before = Edge{true, samples[firstInWindow - 1], lineOf(firstInWindow - 1)};
    if (firstAfter < readable) m_after = Edge{true, samples[firstAfter], lineOf(firstAfter)};

    int64_t next = firstInWindow;
    int filled = -1;          // the last line with samples
    int64_t filledEnd = 0;    // and the end of its samples
    bool filledLast = false;  // whether its last sample was read
    for (int i = 0; i < n; ++i) {
        const int64_t f = std::min(next, readable);
        next = LineFirstSample(i + 1, n, count);
        const int64_t l = std::min(next, readable);
        if (f >= l) continue;
        Column& c = m_columns[static_cast<size_t>(i)];
        c.empty = false;
        // Across a gap the trace joins the previous line's last sample.
        if (filled >= 0 && filled != i - 1 && !filledLast)
            m_columns[static_cast<size_t>(filled)].last = samples[filledEnd - 1];
        c.withPrevious = pyramid != nullptr && filled >= 0 && filled == i - 1;
        if (pyramid != nullptr && l - f > 2 * CMinMaxPyramid::kFirstBlock) {
            // A line is a pixel: its extremes may take in a little of the
            // neighbours' samples, which the eye cannot tell, and the whole
            // night then costs what 30 seconds do. The samples themselves lie
            // a page or more apart there, each read a cache miss: the line
            // reads them only where a join needs them.
            int64_t from = f;
            pyramid->QueryCovering(f, l, &c.min, &c.max, &from);
            if (c.withPrevious && from == f) {
                c.min = std::min(c.min, samples[f - 1]);
                c.max = std::max(c.max, samples[f - 1]);
            }
            if (!c.withPrevious) c.first = samples[f];
            filledLast = false;
        } else {
            int16_t mn = samples[f], mx = samples[f];
            for (int64_t k = c.withPrevious ? f - 1 : f + 1; k < l; ++k) {
                mn = std::min(mn, samples[k]);
                mx = std::max(mx, samples[k]);
            }
            c.min = mn;
            c.max = mx;
            c.first = samples[f];
            c.last = samples[l - 1];
            filledLast = true;
        }
        filled = i;
        filledEnd = l;
    }
    if (filled >= 0 && !filledLast) m_columns[static_cast<size_t>(filled)].last = samples[filledEnd - 1];
    return 1;
}

int CDrawCh::DrawWave(platform::CDC* dc, const QRect& rect, int direction, int invert, int connect, int fill) {
    if (dc == nullptr || rect.isEmpty()) return 0;
    const int n = direction == kTimeAcross ? rect.width() : rect.height();
    if (m_columns.empty() || static_cast<int>(m_columns.size()) != n || direction != m_nColumnDirection) return 0;
    QPainter* p = dc->Painter();
    p->save();
    p->setClipRect(rect);
    if (fill) p->fillRect(rect, Colour(m_crBack));
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(QPen(Colour(m_crWave), 0));

    const bool across = direction == kTimeAcross;
    // Far-off values are pinned just outside the rectangle: the clip hides
    // them and the coordinates stay small.
    const double lo = (across ? rect.top() : rect.left()) - 2.0;
    const double hi = (across ? rect.bottom() : rect.right()) + 2.0;
    // Digital value to position is linear: two points give it.
    auto exactPos = [&](double d) {
        const double v = DigitalToPhysical(d);
        return across ? ValueToPos(v, rect.top(), rect.height(), invert == 0)
                      : ValueToPos(v, rect.left(), rect.width(), invert != 0);
    };
    const double origin = exactPos(0.0);
    const double slope = exactPos(1.0) - origin;
    auto valuePos = [&](int16_t d) { return std::clamp(origin + slope * d, lo, hi); };
    // Each line is a run of whole pixels, stretched to the previous line's
    // last value so neighbours join. Lines with empty ones between (a sparse
    // wave) are joined by line segments.
    const int base = across ? rect.left() : rect.top();
    std::vector<int> spanFirst(static_cast<size_t>(n), INT_MAX), spanLast(static_cast<size_t>(n), INT_MIN);
    QVector<QLineF> joins;
    int prevIndex = -2;
    double prevValue = 0;
    for (int i = 0; i < n; ++i) {
        const Column& c = m_columns[static_cast<size_t>(i)];
        if (c.empty) continue;
        double a = valuePos(c.min), b = valuePos(c.max);
        if (a > b) std::swap(a, b);
        if (connect && prevIndex == i - 1) {
            if (!c.withPrevious) {
                a = std::min(a, prevValue);
                b = std::max(b, prevValue);
            }
        } else if (connect && prevIndex >= 0) {
            const double at0 = base + prevIndex + 0.5, at1 = base + i + 0.5, v = valuePos(c.first);
            joins.append(across ? QLineF(at0, prevValue, at1, v) : QLineF(prevValue, at0, v, at1));
        }
        // The nudge keeps a value exactly on a pixel edge from rounding off it;
        // a flat line still shows its pixel.
        spanFirst[static_cast<size_t>(i)] = static_cast<int>(std::floor(a + 1e-7));
        spanLast[static_cast<size_t>(i)] = static_cast<int>(std::floor(b + 1e-7));
        prevIndex = i;
        prevValue = valuePos(c.last);
    }
    // The trace runs on to the samples just outside the window.
    if (connect && prevIndex >= 0) {
        int firstIndex = 0;
        while (m_columns[static_cast<size_t>(firstIndex)].empty) ++firstIndex;
        if (m_before.valid) {
            const double at0 = base + m_before.at + 0.5, at1 = base + firstIndex + 0.5;
            const double v0 = valuePos(m_before.value), v1 = valuePos(m_columns[static_cast<size_t>(firstIndex)].first);
            joins.append(across ? QLineF(at0, v0, at1, v1) : QLineF(v0, at0, v1, at1));
        }
        if (m_after.valid) {
            const double at0 = base + prevIndex + 0.5, at1 = base + m_after.at + 0.5;
            const double v1 = valuePos(m_after.value);
            joins.append(across ? QLineF(at0, prevValue, at1, v1) : QLineF(prevValue, at0, v1, at1));
        }
    }
    if (across && DrawsPixelsAtScale(*p)) {
        DrawColumnSpans(p, rect, spanFirst, spanLast, Colour(m_crWave));
    } else {
        DrawSpanRects(p, rect, across, spanFirst, spanLast, Colour(m_crWave));
    }
    p->setPen(QPen(Colour(m_crWave), 0));
    p->drawLines(joins);
    p->restore();
    return 1;
}

// ---- events ----

int CDrawCh::LoadEvents(const EventStore& store, int64_t beginMs, int64_t endMs, const EventTypeRecord* type,
                        int longest) {
    return LoadEvents(store.GetTypeRecords(), beginMs, endMs, type, longest);
}

int CDrawCh::LoadEvents(const std::vector<EventTypeRecord>& types, int64_t beginMs, int64_t endMs,
                        const EventTypeRecord* type, int longest) {
    m_events.clear();
    m_eventPixels.clear();
    m_pixelsKey = PixelsKey();
    m_nMaxEventDuration = 0;
    auto earlier = [](const LoadedEvent& a, const LoadedEvent& b) { return a.begin < b.begin; };
    bool ordered = true;
    for (const EventTypeRecord& t : types) {
        if (type != nullptr) {
            if (t.TypeID() != type->TypeID()) continue;
        } else if (!t.mark.IsLinkedTo(m_nKind) && !t.mark.IsLinkedTo(0)) {
            continue;
        }
        const bool global = IsGlobalEventKind(t.mark);
        const size_t from = m_events.size();
        for (const EventRecord& e : t.events) {
            if (e.End < beginMs || e.Begin > endMs) continue;
            ordered = ordered && (m_events.size() == from || m_events.back().begin <= e.Begin);
            m_events.push_back(LoadedEvent{t.TypeID(), e.Begin, e.End, e.Param, t.mark.Color, global});
            if (longest && !global) m_nMaxEventDuration = std::max<int64_t>(m_nMaxEventDuration, e.End - e.Begin);
        }
        // A store keeps each type in time order: merging the types is enough.
        if (ordered) std::inplace_merge(m_events.begin(), m_events.begin() + static_cast<std::ptrdiff_t>(from),
                                        m_events.end(), earlier);
    }
    // In time order, so labels are placed from left to right.
    if (!ordered) std::stable_sort(m_events.begin(), m_events.end(), earlier);
    return 1;
}

int CDrawCh::DrawEvents(platform::CDC* dc, const QRect& rect, const MarkSettings& marks, int alpha, int direction,
                        int label, int kinds) {
    if (dc == nullptr || rect.isEmpty()) return 0;
    const bool across = direction == kTimeAcross;
    const int from = across ? rect.left() : rect.top();
    const int length = across ? rect.width() : rect.height();
    QPainter* p = dc->Painter();
    p->save();
    p->setClipRect(rect);
    const int alphaValue = std::clamp(alpha, 0, 255);
    // Bars of one colour that meet on the same pixels are filled once: a
    // night of snores is hundreds of bars on a few pixels.
    struct Pending {
        uint32_t colour;
        int first, end;  // pixels [first, end)
    };
    std::vector<Pending> pending;  // a few colours: a list beats a map
    struct Bar {
        QColor colour;
        int first, end;
    };
    std::vector<Bar> bars;  // in the order they are painted
    auto fill = [&](uint32_t colour, int first, int end) {
        if (alphaValue == 0) return;  // labels only
        if (m_bPremix && alphaValue < 255) {
            const QColor c = Colour(colour), back = Colour(m_crBack);
            auto mix = [&](int fg, int bg) { return (fg * alphaValue + bg * (255 - alphaValue) + 127) / 255; };
            bars.push_back({QColor(mix(c.red(), back.red()), mix(c.green(), back.green()), mix(c.blue(), back.blue())),
                            first, end});
        } else {
            bars.push_back({Colour(colour, alphaValue), first, end});
        }
    };
    const PixelsKey key{m_nBeginMs, m_nLengthMs, from, length};
    if (!(key == m_pixelsKey) || m_eventPixels.size() != m_events.size()) {
        m_eventPixels.resize(m_events.size());
        for (size_t k = 0; k < m_events.size(); ++k) {
            const double a = TimeToPos(m_events[k].begin, from, length);
            const double b = TimeToPos(m_events[k].end, from, length);
            if (b < from || a > from + length) {
                m_eventPixels[k] = {1, 0};
                continue;
            }
            const int first = static_cast<int>(std::floor(std::max<double>(a, from)));
            // The shortest event still shows one pixel.
            m_eventPixels[k] = {first, std::max(first + 1, static_cast<int>(std::ceil(std::min<double>(b, from + length))))};
        }
        m_pixelsKey = key;
    }
    auto pixels = [&](const LoadedEvent& e, int* first, int* end) {
        const std::pair<int, int>& q = m_eventPixels[static_cast<size_t>(&e - m_events.data())];
        *first = q.first;
        *end = q.second;
        return q.first <= q.second;
    };
    // A night has thousands of events of a few types.
    std::vector<std::pair<int, uint32_t>> colours;
    auto colourOf = [&](const LoadedEvent& e) {
        for (const auto& [type, colour] : colours)
            if (type == e.type) return colour;
        const MarkRecord* mark = marks.Find(e.type);
        colours.emplace_back(e.type, mark != nullptr ? mark->Color : e.color);
        return colours.back().second;
    };
    for (const LoadedEvent& e : m_events) {
        if (alphaValue == 0) break;  // labels only
        int first = 0, end = 0;
        if ((kinds == 1 && e.global) || !pixels(e, &first, &end)) continue;
        const uint32_t colour = colourOf(e);
        auto it = std::find_if(pending.begin(), pending.end(), [&](const Pending& q) { return q.colour == colour; });
        if (it == pending.end()) {
            pending.push_back({colour, first, end});
        } else if (first <= it->end) {
            it->end = std::max(it->end, end);
        } else {
            fill(colour, it->first, it->end);
            *it = {colour, first, end};
        }
    }
    // What is left, by colour.
    std::sort(pending.begin(), pending.end(), [](const Pending& a, const Pending& b) { return a.colour < b.colour; });
    for (const Pending& q : pending) fill(q.colour, q.first, q.end);
    // Every fill costs the rasterizer a call and a call per pixel row, however
    // narrow the bar: a night of opaque bars across a strip is cheaper painted
    // into one row, repeated down an image and laid over the strip once.
    constexpr int64_t kPixelsPerFill = 800, kPixelsPerRow = 16;
    const int rows = across ? rect.height() : rect.width();
    const bool opaque = std::all_of(bars.begin(), bars.end(), [](const Bar& b) { return b.colour.alpha() == 255; });
    if (across && opaque && !bars.empty() &&
        static_cast<int64_t>(bars.size()) * (kPixelsPerFill + kPixelsPerRow * rows) >
            static_cast<int64_t>(rect.width()) * rows &&
        DrawsPixelsAtScale(*p)) {
        int left = INT_MAX, right = INT_MIN;
        for (const Bar& b : bars) {
            left = std::min(left, b.first);
            right = std::max(right, b.end);
        }
        const int width = right - left;
        uint32_t* pixels = ScratchPixels(static_cast<size_t>(width) * static_cast<size_t>(rows));
        // Premixed bars are drawn on a plain background: the gaps between
        // them are that background too, and the image is copied, not blended.
        const bool plain = m_bPremix && alphaValue < 255;
        std::fill_n(pixels, width, plain ? Colour(m_crBack).rgba() : 0u);
        for (const Bar& b : bars) std::fill(pixels + (b.first - left), pixels + (b.end - left), b.colour.rgba());
        for (int y = 1; y < rows; ++y) std::copy_n(pixels, width, pixels + static_cast<std::ptrdiff_t>(y) * width);
        const QImage image(reinterpret_cast<const uchar*>(pixels), width, rows, static_cast<qsizetype>(width) * 4,
                           plain ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
        p->drawImage(QPoint(left, rect.top()), image);
    } else {
        for (const Bar& b : bars) {
            p->fillRect(across ? QRect(b.first, rect.top(), b.end - b.first, rect.height())
                               : QRect(rect.left(), b.first, rect.width(), b.end - b.first),
                        b.colour);
        }
    }
    if (label == kNoLabel) {
        p->restore();
        return 1;
    }

    // Labels go into the first text row where they don't run into the
    // previous one; an event with no room left keeps its bar only.
    const QFont font = ScaleFont(m_x.face, m_x.fontSize);
    p->setFont(font);
    p->setPen(Colour(0));
    const QFontMetrics fm(font);
    std::vector<double> rowEnds;
    const int maxRows = std::clamp((across ? rect.height() : rect.width()) / std::max(1, 2 * fm.height()), 1, 2);
    std::map<int, std::pair<QString, int>> names;  // type -> name and its advance
    for (const LoadedEvent& e : m_events) {
        int first = 0, end = 0;
        if ((kinds == 1 && e.global) || !pixels(e, &first, &end)) continue;
        // A bar of a few pixels (a long window) takes no label: a night of
        // names would hide the waves.
        if (end - first < kMinLabelledBar) continue;
        const double start = first + 2;
        size_t row = 0;
        while (row < rowEnds.size() && rowEnds[row] + 4 > start) ++row;
        if (row == rowEnds.size() && static_cast<int>(row) >= maxRows) continue;
        QString text;
        int advance = 0;
        if (label == kDurationLabel || label == kValueLabel) {
            text = label == kDurationLabel ? QStringLiteral("%1 s").arg(std::lround((e.end - e.begin) / 1000.0))
                                           : QString::number(e.param);
            advance = fm.horizontalAdvance(text);
        } else {
            auto it = names.find(e.type);
            if (it == names.end()) {
                const MarkRecord* mark = marks.Find(e.type);
                QString name;
                if (mark != nullptr) name = m_pTexts != nullptr ? m_pTexts->FindText(mark->MarkName) : mark->NameType;
                it = names.emplace(e.type, std::make_pair(name, fm.horizontalAdvance(name))).first;
            }
            text = it->second.first;
            advance = it->second.second;
        }
        if (text.isEmpty()) continue;
        if (row == rowEnds.size()) rowEnds.push_back(0);
        rowEnds[row] = start + advance;
        const int offset = static_cast<int>(row) * fm.height();
        // A light patch under the name keeps it readable over a dense wave.
        const QColor patch = Colour(m_crBack, 200);
        if (across) {
            p->fillRect(QRectF(start - 1, rect.top() + offset + 1, advance + 2, fm.height()), patch);
            p->drawText(QPointF(start, rect.top() + offset + fm.ascent() + 1), text);
        } else {
            p->fillRect(QRectF(rect.right() - offset - 1 - fm.height(), start - 1, fm.height(), advance + 2), patch);
            p->save();
            p->translate(rect.right() - offset - 2 - fm.descent(), start);
            p->rotate(90);
            p->drawText(0, 0, text);
            p->restore();
        }
    }
    p->restore();
    return 1;
}
