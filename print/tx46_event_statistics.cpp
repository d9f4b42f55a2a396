// The event statistics block: five hatched bar charts, one per class of event
// duration, each with a bar for hypopneas, obstructive, central and mixed
// apneas, counted from the case's events.

#include <algorithm>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "print/print_section.h"
#include "results/counted_events.h"
#include "print/tx46_drawing.h"
#include "print/tx46_print_view.h"
#include "platform/gdiplus/gdiplus.h"

using namespace platform;

int Tx46DurationClasses::ClassOf(int64_t durationMs) {
    if (durationMs <= 15000) return 0;
    if (durationMs <= 30000) return 1;
    if (durationMs <= 45000) return 2;
    if (durationMs <= 60000) return 3;
    return 4;
}

QString Tx46DurationClasses::Label(int durationClass) {
    static const char* const labels[kClasses] = {"0-15 Sec", "16-30 Sec", "31-45 Sec", "46-60 Sec", ">60 Sec"};
    return durationClass >= 0 && durationClass < kClasses ? QString::fromLatin1(labels[durationClass]) : QString();
}

int Tx46DurationClasses::Maximum() const {
    int top = 1;
    for (const auto& row : counts)
        for (int c : row) top = std::max(top, c);
    return top;
}

Tx46DurationClasses CountDurationClasses(const EventStore& store) {
    Tx46DurationClasses classes;
    // The events every other figure counts: inside the analysis segments, each apnea once.
    const AnalysisSegments segments = CountingSegments(store);
    const CountedApneas apneas = CountApneas(store, g_EventMarkCodes, &segments);
    std::vector<EventRecord> hypopneas;
    store.GetEventsOfType(hypopneas, g_EventMarkCodes.Hypopnea);
    const std::vector<EventRecord>* lists[Tx46DurationClasses::kKinds] = {
        nullptr, &apneas.byKind[CountedApneas::Obstructive], &apneas.byKind[CountedApneas::Central],
        &apneas.byKind[CountedApneas::Mixed]};
    const std::vector<EventRecord> counted = InSegments(hypopneas, segments);
    lists[0] = &counted;
    for (int k = 0; k < Tx46DurationClasses::kKinds; ++k) {
        for (const EventRecord& e : *lists[k]) {
            const int64_t length = static_cast<int64_t>(e.End) - e.Begin;
            ++classes.counts[static_cast<size_t>(Tx46DurationClasses::ClassOf(length))][static_cast<size_t>(k)];
        }
    }
    return classes;
}

QRectF Tx46BarRect(const CRect& chart, int D, int i, int count, int value, int maximum) {
    const int w = chart.right - chart.left;
    const int slot = w / (count + 1);
    const int half = slot / 2;
    const int plotTop = chart.top + D;
    const int hp = chart.bottom - 2 * D - chart.top;
    const int xi = chart.left + half + i * slot;
    const double q =
        (maximum <= 0 || value > maximum) ? 0.0 : static_cast<double>(maximum - std::max(value, 0)) / maximum;
    return QRectF(xi + 0.1 * slot, plotTop + q * hp, 0.8 * slot, hp - q * hp);
}

void CTX46PrintView::DrawEventStatisticsBlock(CDC* dc, CRect block) {
    if (!dc) return;
    const QStringList names = {ReportText("Hypopnea(H)", "Mark Manage"), ReportText("Obstructive Apnea(OA)", "Mark Manage"),
                               ReportText("Central Apnea(CA)", "Mark Manage"), ReportText("Mixed Apnea(MA)", "Mark Manage")};
    const int L = block.left, T = block.top, B = block.bottom;
    const int Wb = block.right - block.left;
    const int D = m_nD;
    const int x0 = L + Wb / 10;
    const int xe = x0 + 8 * Wb / 10;
    const int Wi = xe - x0;
    const int c = Wi / 5;
    const Tx46DurationClasses classes = CountDurationClasses(g_eventStore);
    const int maximum = classes.Maximum();
    const int lefts[Tx46DurationClasses::kClasses] = {x0, x0 + c, x0 + 2 * Wi / 5, x0 + 3 * Wi / 5, x0 + 4 * Wi / 5};
    for (int k = 0; k < Tx46DurationClasses::kClasses; ++k) {
        int16_t values[Tx46DurationClasses::kKinds];
        for (int i = 0; i < Tx46DurationClasses::kKinds; ++i)
            values[i] = static_cast<int16_t>(std::min(classes.counts[static_cast<size_t>(k)][static_cast<size_t>(i)], 32767));
        const bool legend = k == 0;
        DrawDurationClassChart(dc, CRect(lefts[k], T + D, lefts[k] + c, B), Tx46DurationClasses::Label(k), values,
                               Tx46DurationClasses::kKinds, maximum, legend ? 1 : 0,
                               legend ? CRect(x0 + Wi / 4, T, xe, T + D) : CRect(), names);
    }
}

void CTX46PrintView::DrawDurationClassChart(CDC* dc, CRect chart, const QString& label, const int16_t* values,
                                            int count, int maximum, int legend, CRect legendRect,
                                            const QStringList& names) {
    if (!dc || !dc->Painter() || count <= 0 || !values) return;
    QPainter* p = dc->Painter();
    const double k = Tx46DeviceScale(dc);
    const QFont font = Tx46WorldFont(QStringLiteral("Times New Roman"), 75.0 * k);
    StringFormat centre;
    centre.alignment = StringFormat::Center;
    StringFormat near;
    // GDI+ hatch brushes of styles 2..5 and a frame pen 1.0 wide.
    const QColor frame(100, 100, 100);
    constexpr std::uint32_t fore = 0xFF1C7887, back = 0xFFA7DCE0;
    const double frameWidth = 1.0;
    auto hatch = [&](const QRectF& r, int i) {
        gdiplus::Graphics graphics(p);
        graphics.FillRectangle(gdiplus::Brush::MakeHatch(i + 2, fore, back), r);
    };
    const int l = chart.left, b = chart.bottom;
    const int w = chart.right - chart.left;
    const int D = m_nD;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->setRenderHint(QPainter::TextAntialiasing, true);

    const QRectF measureBox(0, 0, 1000 * k, 2000 * k);
    for (int i = 0; i < count; ++i) {
        const int v = values[i];
        const QRectF bar = Tx46BarRect(chart, D, i, count, v, maximum);
        hatch(bar, i);
        p->setPen(QPen(frame, frameWidth));
        p->setBrush(Qt::NoBrush);
        p->drawRect(bar);
        const QString text = QString::number(v);
        const QSizeF m = dc->MeasureString(text, font, measureBox, near);
        dc->DrawString(text, font, QRectF(bar.left(), bar.top() - m.height(), m.width(), m.height()), centre,
                       Qt::black);
    }
    dc->DrawString(label, font, QRectF(l, b - D, w, D), centre, Qt::black);

    if (legend && !names.isEmpty()) {
        const int cw = (legendRect.right - legendRect.left) / count;
        const int lh = legendRect.bottom - legendRect.top;
        for (int i = 0; i < count && i < names.size(); ++i) {
            const QRectF swatch(legendRect.left + i * cw + 0.1 * cw, legendRect.top + 0.1 * lh, 0.8 * lh, 0.8 * lh);
            hatch(swatch, i);
            p->setPen(QPen(frame, frameWidth));
            p->drawRect(swatch);
            const QSizeF m = dc->MeasureString(names[i], font, measureBox, near);
            dc->DrawString(names[i], font, QRectF(swatch.right(), swatch.top(), m.width() + 1, m.height()), near,
                           Qt::black);
        }
    }
    p->restore();
}
