#include "print/whole_wave_page.h"

#include "app/error_log.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/fs/file_mapping.h"
#include "print/qel_page_items.h"
#include "print/trend_page.h"
#include "print/wave_overview_page.h"
#include "review/draw_ch.h"

using namespace platform;

void DrawPrintTimeAxis(CDC* dc, CDrawCh* drawer, const QRect& axis) {
    drawer->SetXScaleParams(0, QStringLiteral("Arial"), QelPrinterPixels(dc, 480), 0, 0, 0xFFFFFF,
                            QelPrinterPixels(dc, 50));
    drawer->DrawTimeAxis(dc, axis, axis, 0, 0, 1, 10, 1, 0, 1);
}

QFont PrintPageFont(const CDC* dc) {
    LOGFONT lf;
    lf.lfHeight = QelPrinterPixels(dc, 100);
    lf.lfEscapement = lf.lfOrientation = -900;
    lf.lfQuality = ANTIALIASED_QUALITY;
    lf.lfFaceName = QStringLiteral("Arial");
    return FontFromLogFont(lf);
}

void DrawTurnedTitle(CDC* dc, const QString& text, const QRectF& box) {
    StringFormat format;
    format.alignment = format.lineAlignment = StringFormat::Center;
    format.flags = StringFormat::DirectionVertical | StringFormat::DirectionRightToLeft;
    dc->DrawString(text, PrintPageFont(dc), box, format, QColor(0, 0, 0));
}

QRect WaveColumnRect(int left, int width, int top, int bottom, int i, int n) {
    const int x0 = left + MulDiv(width, i, n), x1 = left + MulDiv(width, i + 1, n);
    return RectFromEdges(x0, top, x1, bottom);
}

namespace {

// A read-only view of a channel file, unmapped on every way out.
class ChannelView {
public:
    explicit ChannelView(const MappingHandle& mapping)
        : m_view(mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0) : nullptr) {}
    ~ChannelView() {
        if (m_view) UnmapViewOfFile(m_view);
    }
    ChannelView(const ChannelView&) = delete;
    ChannelView& operator=(const ChannelView&) = delete;
    const int16_t* Samples() const { return static_cast<const int16_t*>(m_view); }
    int64_t Count() const { return m_view ? static_cast<int64_t>(ViewSize(m_view) / sizeof(int16_t)) : 0; }

private:
    void* m_view;
};

}  // namespace

int DrawWholeWavePage(CDC* dc, const CRect& page, const EventStore&, const CSettingsSet& settings,
                      const CCaseFiles& files, bool styleColours, WaveLabelRule labels) {
    if (!dc || page.IsRectEmpty()) return 1;
    const int L = page.left, T = page.top, R = page.right, B = page.bottom;
    const int W = R - L, H = B - T;
    const int top = T + H / 14, bottom = B - H / 15;
    const int areaLeft = L + W / 14, areaWidth = (R - W / 14) - areaLeft;
    const int64_t spanMs = static_cast<int64_t>(files.GetRecordLength()) * 1000;

    CDrawCh drawer;
    drawer.SetChanInfo(0, QString(), files.GetRecordStartTime(), spanMs, 0);
    drawer.SetTimeSpan(0);
    drawer.SetWindowLength(spanMs);
    DrawPrintTimeAxis(dc, &drawer, RectFromEdges(R - W / 14, top, R, bottom));

    const std::vector<ChannelInfo>& channels = settings.m_ChannelList.m_vecChannels;
    const int n = static_cast<int>(channels.size());
    for (int i = 0; i < n; ++i) {
        const ChannelInfo& info = channels[static_cast<size_t>(i)];
        const QRect column = WaveColumnRect(areaLeft, areaWidth, top, bottom, i, n);
        drawer.SetChanInfo(info.ID, info.Name, files.GetRecordStartTime(), spanMs, 0);
        const ChannelView view(files.GetChannelMapping(info.ID));
        const tCHAN_STYLE* style = settings.m_ShowChanStyle.Find(info.ID);
        if (view.Samples() && style) {
            drawer.SetSampling(info.DigiMin, info.DigiMax);
            drawer.SetPhysDigRange(info.PhysiMin, info.PhysiMax);
            drawer.SetDispRange(style->DispMin, style->DispMax);
            if (styleColours) drawer.SetColors(style->Color, 0xFFFFFF, 0);
            // The count the channel's rate gives, never more than the file holds.
            const int64_t count = std::min<int64_t>(static_cast<int64_t>(info.Samples) * files.GetRecordLength(),
                                                    view.Count());
            const QRect area = PrintedWaveArea(column);
            // An SpO2 dropout is a gap, not a fall of the saturation.
            HeldSpO2 held;
            if (info.ID == kTrendSpO2Channel)
                held = HoldSpO2Dropouts(view.Samples(), count, settings.m_SpO2Params.MinSpO2, settings.m_SpO2Params.MaxSpO2);
            const int16_t* samples = held.dropouts.empty() ? view.Samples() : held.samples.data();
            bool drawn = drawer.PrepareColumns(area, samples, count, CDrawCh::kTimeDown) != 0;
            if (drawn) {
                // Values beyond the shown range stay in their own column.
                QPainter* painter = dc->Painter();
                painter->save();
                painter->setClipRect(column, Qt::IntersectClip);
                drawn = drawer.DrawWave(dc, area, CDrawCh::kTimeDown, 0, 1, 0) != 0;
                painter->restore();
                BlankDropoutRows(dc, drawer, column, held.dropouts, info.Samples);
            }
            if (!drawn) {
                WriteErrorLog(QStringLiteral("The wave page stopped at channel %1 (%2): its samples could not be drawn.")
                                  .arg(info.ID)
                                  .arg(info.Name));
                return 0;
            }
        }
        drawer.DrawGridLines(dc, column, 1, 1, 0, 0);
        QelPageItems borders;
        borders.Line(column.left() + column.width(), top, column.left() + column.width(), bottom);
        borders.Line(column.left(), top, column.left(), bottom);
        PaintQelItems(dc, borders, nullptr);
    }
    for (int i = 0; i < n; ++i) {
        const ChannelInfo& info = channels[static_cast<size_t>(i)];
        const QRect column = WaveColumnRect(areaLeft, areaWidth, top, bottom, i, n);
        const ChannelInfo* named = labels == WaveLabelRule::FirstWithSameId ? FindChannelInfoById(channels, info.ID) : nullptr;
        DrawTurnedTitle(dc, named ? named->Name : info.Name, QRectF(column.left(), T, column.width(), H / 14));
    }
    return 1;
}
