#include "review/wave_strips.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "analysis/event_store.h"
#include "app/draw_text_spo2.h"
#include "app/error_log.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/fs/file_mapping.h"
#include "review/draw_ch.h"

namespace {

constexpr uint32_t kPlotBack = 0xFFFFFF;
constexpr uint32_t kGrid = 0xC8C8C8;
constexpr uint32_t kSeparator = 0x808080;
constexpr uint32_t kCurrentMark = 0xD77800;  // blue bar beside the current strip's name
constexpr int kEventAlpha = 0x50;
constexpr int kEventBarHeight = 5;
constexpr int kLabelFont = 90;
constexpr int kScaleFont = 80;

QColor Colour(uint32_t c) {
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
}

QString Text(const char* key) { return LoadLangString(QLatin1String(key), QStringLiteral("Case Window")); }

bool WholeUnits(const WaveStrip& s) {
    const QString n = s.name.trimmed();
    const QString unit = s.info.PysiDim.trimmed();
    return n.compare(QLatin1String("SpO2"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("Pulse"), Qt::CaseInsensitive) == 0 ||
           n.compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0 || unit == QLatin1String("%") ||
           unit.compare(QLatin1String("bpm"), Qt::CaseInsensitive) == 0;
}

std::vector<int16_t> ReadBreathRate(const QString& path) {
    QFile f(path);
    std::vector<int16_t> rates;
    if (!f.open(QIODevice::ReadOnly)) return rates;
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 8) return rates;
    const qsizetype n = (bytes.size() - 8) / 2;
    rates.resize(static_cast<size_t>(n));
    for (qsizetype i = 0; i < n; ++i) {
        const auto lo = static_cast<uint8_t>(bytes[8 + 2 * i]);
        const auto hi = static_cast<uint8_t>(bytes[9 + 2 * i]);
        rates[static_cast<size_t>(i)] = static_cast<int16_t>(lo | (hi << 8));
    }
    return rates;
}

}  // namespace

CWaveStrips::CWaveStrips() = default;

CWaveStrips::~CWaveStrips() { Clear(); }

void CWaveStrips::Clear() {
    m_strips.clear();
    for (const void* v : m_views) platform::UnmapViewOfFile(v);
    m_views.clear();
    m_nCurrent = -1;
}

int CWaveStrips::Build(const CSettingsSet& settings, const CCaseFiles& files, const QString& resFolder,
                       QStringList* skipped) {
    Clear();
    m_pStyles = &settings.m_ShowChanStyle;
    m_pMarks = &settings.m_MarkSettings;
    m_pTexts = &settings.m_LanguageTexts;
    m_nStartTime = files.GetRecordStartTime();
    m_nRecordMs = static_cast<int64_t>(std::max<int32_t>(files.GetRecordLength(), 0)) * 1000;
    auto skip = [&](const QString& name, int id, const char* why) {
        const QString line = QStringLiteral("case window: channel %1 (ID %2) not shown: %3").arg(name).arg(id).arg(
            QLatin1String(why));
        WriteErrorLog(line);
        if (skipped) skipped->append(line);
    };
    int64_t longestMs = 0;
    for (const tCHAN_STYLE& style : settings.m_ShowChanStyle.GetStyles()) {
        if (!style.IsVisible) continue;
        const ChannelInfo* info = settings.m_ChannelList.FindChannelInfoById(style.ID);
        if (info == nullptr) continue;  // a channel this model doesn't record: nothing to say
        const platform::MappingHandle mapping = files.GetChannelMapping(style.ID);
        if (!mapping) {
            skip(info->Name, style.ID, "no channel file");
            continue;
        }
        if (info->Samples <= 0) {
            skip(info->Name, style.ID, "no sampling rate");
            continue;
        }
        const void* view = platform::MapViewOfFile(mapping, platform::FILE_MAP_READ, 0, 0);
        if (view == nullptr) {
            skip(info->Name, style.ID, "the channel file could not be mapped");
            continue;
        }
        m_views.push_back(view);
        WaveStrip s;
        s.id = style.ID;
        s.name = info->Name;
        s.info = *info;
        s.samples = static_cast<const int16_t*>(view);
        const int64_t inFile = static_cast<int64_t>(platform::ViewSize(view) / sizeof(int16_t));
        const int64_t recorded = m_nRecordMs / 1000 * info->Samples;
        // The recording's length decides what is shown; a shorter file is
        // shown as far as it goes, never read beyond.
        s.count = recorded > 0 ? std::min(recorded, inFile) : inFile;
        s.spanMs = s.count * 1000 / info->Samples;
        longestMs = std::max(longestMs, s.spanMs);
        if (!resFolder.isEmpty()) s.breathRate = ReadBreathRate(resFolder + QLatin1Char('/') + info->Name + ".wave");
        m_strips.push_back(std::move(s));
    }
    for (const ChannelInfo& info : settings.m_ChannelList.m_vecChannels) {
        if (settings.m_ShowChanStyle.Find(info.ID) == nullptr) skip(info.Name, info.ID, "no display style");
    }
    if (m_nRecordMs <= 0) m_nRecordMs = longestMs;
    return Count();
}

void CWaveStrips::SetEvents(const EventStore* store) {
    m_bHasEvents = store != nullptr;
    m_events = store != nullptr ? store->GetTypeRecords() : std::vector<EventTypeRecord>();
}

const CMinMaxPyramid* CWaveStrips::PyramidOf(WaveStrip& s) {
    if (!s.pyramid) {
        s.pyramid = std::make_unique<CMinMaxPyramid>();
        s.pyramid->Build(s.samples, s.count);
    }
    return s.pyramid.get();
}

void CWaveStrips::BuildPyramids() {
    for (WaveStrip& s : m_strips) PyramidOf(s);
}

void CWaveStrips::DrawLabel(platform::CDC* dc, const wave::StripGeometry& g, const WaveStrip& s,
                            const tCHAN_STYLE& style, bool current) {
    QPainter* p = dc->Painter();
    const QRect names(g.label.left() + 6, g.label.top() + 2, g.label.width() - g.scale.width() - 8,
                      g.label.height() - 4);
    if (current) p->fillRect(QRect(g.label.left(), g.label.top() + 1, 3, g.label.height() - 2), Colour(kCurrentMark));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(kLabelFont * 96 / 720 + 1);
    font.setBold(true);
    p->setFont(font);
    p->setPen(Colour(style.Color));
    const QFontMetrics fm(font);
    const QRect nameRect(names.left(), names.top(), names.width(), fm.height());
    // "SpO2" with its "2" lowered, as everywhere in the program.
    p->save();
    p->setClipRect(nameRect);
    DrawTextSpO2WithFont(dc, s.name, nameRect.left(), nameRect.top(), font, Colour(style.Color), false);
    p->restore();
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(kScaleFont * 96 / 720 + 1);
    p->setFont(small);
    p->setPen(Colour(0x404040));
    const QFontMetrics sm(small);
    int y = nameRect.bottom() + 2;
    if (!s.info.PysiDim.trimmed().isEmpty() && y + sm.height() <= names.bottom() + 1) {
        p->drawText(QRect(names.left(), y, names.width(), sm.height()), Qt::AlignLeft, s.info.PysiDim.trimmed());
        y += sm.height();
    }
    if (style.Zoom != 1.0 && y + sm.height() <= names.bottom() + 1) {
        p->drawText(QRect(names.left(), y, names.width(), sm.height()), Qt::AlignLeft,
                    QStringLiteral("x%1").arg(style.Zoom, 0, 'g', 3));
        y += sm.height();
    }
    if (m_bShowRR && !s.breathRate.empty() && y + sm.height() <= names.bottom() + 1) {
        // The mean rate of the breaths in the shown window.
        const int64_t from = std::max<int64_t>(0, m_nBeginMs / 1000);
        const int64_t to = std::min<int64_t>(static_cast<int64_t>(s.breathRate.size()), (m_nBeginMs + m_nLengthMs) / 1000);
        int64_t sum = 0, n = 0;
        for (int64_t i = from; i < to; ++i) {
            if (s.breathRate[static_cast<size_t>(i)] > 0) {
                sum += s.breathRate[static_cast<size_t>(i)];
                ++n;
            }
        }
        const QString rr = n > 0 ? Text("IDS_BREATH_RATE").arg(std::lround(static_cast<double>(sum) / n))
                                 : Text("IDS_BREATH_RATE").arg(QStringLiteral("-"));
        p->drawText(QRect(names.left(), y, names.width(), sm.height()), Qt::AlignLeft, rr);
    }
}

void CWaveStrips::Draw(platform::CDC* dc, const QRect& area, int64_t beginMs, int64_t lengthMs) {
    if (dc == nullptr || area.isEmpty()) return;
    m_nBeginMs = beginMs;
    m_nLengthMs = lengthMs;
    QPainter* p = dc->Painter();
    p->save();
    m_layout = wave::LayoutStrips(area, Count());
    const uint32_t face = CShowChanStyle::kButtonFaceColor;
    p->fillRect(area, Colour(face));

    CDrawCh d;
    d.SetChanInfo(0, QString(), m_nStartTime, m_nRecordMs, 0);
    d.SetTimeSpan(beginMs);
    d.SetWindowLength(lengthMs);
    d.SetXScaleParams(0, QStringLiteral("Arial"), kScaleFont, 0, 0x404040, face, 5);
    const int divisions = std::max(1, m_layout.plotColumn.width() / 130);
    d.DrawTimeAxis(dc, m_layout.timeAxis, m_layout.plotColumn, CDrawCh::kHorizontal, 0, 1, divisions, 1, 0, 0);

    for (int i = 0; i < Count(); ++i) {
        WaveStrip& s = m_strips[static_cast<size_t>(i)];
        const wave::StripGeometry& g = m_layout.strips[static_cast<size_t>(i)];
        tCHAN_STYLE style;
        if (const tCHAN_STYLE* found = m_pStyles ? m_pStyles->Find(s.id) : nullptr) style = *found;
        double dmin = style.DispMin, dmax = style.DispMax;
        if (m_pStyles) m_pStyles->GetDispRange(dmin, dmax, s.id);
        const uint32_t scaleBack = style.ScaleBkColor != 0 ? style.ScaleBkColor : face;

        d.SetChanInfo(s.id, s.name, m_nStartTime, s.spanMs, 0);
        d.SetTimeSpan(beginMs);
        d.SetWindowLength(lengthMs);
        d.SetSampling(s.info.DigiMin, s.info.DigiMax);
        d.SetPhysDigRange(s.info.PhysiMin, s.info.PhysiMax);
        d.SetDispRange(dmin, dmax);
        d.SetColors(style.Color, kPlotBack, kGrid);
        d.SetLanguageTexts(m_pTexts);

        p->fillRect(g.label, Colour(scaleBack));
        DrawLabel(dc, g, s, style, i == m_nCurrent);
        d.SetYScaleParams(style.YScaleSegNum, style.YScaleScaleSpan, style.YShowScaleStartIndex, 2,
                          QStringLiteral("Arial"), kScaleFont, 0, 0x404040, scaleBack, 4);
        // Inset so the top and bottom labels stay inside the strip.
        const QRect scaleSpan = g.plot.adjusted(0, 2, 0, -2);
        d.DrawValueAxis(dc, g.scale, scaleSpan, 1, 1, 1, 0);

        p->fillRect(g.plot, Colour(kPlotBack));
        if (m_bHasEvents && m_pMarks != nullptr) {
            d.LoadEvents(m_events, beginMs, beginMs + lengthMs, nullptr, 0);
            d.SetEventPremix(true);
            d.DrawEvents(dc, g.plot, *m_pMarks, kEventAlpha, CDrawCh::kTimeAcross, CDrawCh::kNoLabel, 0);
            const QRect bar(g.plot.left(), g.plot.bottom() - kEventBarHeight + 1, g.plot.width(), kEventBarHeight);
            d.DrawEvents(dc, bar, *m_pMarks, 0xFF, CDrawCh::kTimeAcross, CDrawCh::kNoLabel, 0);
        }
        d.DrawGridLines(dc, g.plot, 2, 1, kGrid, 1);
        // A long window reads the pyramid; a short one the samples themselves.
        const int64_t shown = s.count * lengthMs / std::max<int64_t>(1, s.spanMs);
        d.SetPyramid(shown > 4 * g.plot.width() ? PyramidOf(s) : nullptr);
        const QRect wave = scaleSpan;
        if (d.PrepareColumns(wave, s.samples, s.count, CDrawCh::kTimeAcross))
            d.DrawWave(dc, wave, CDrawCh::kTimeAcross, 0, 1, 0);
        if (m_bHasEvents && m_pMarks != nullptr && m_pMarks->m_nShowText) {
            // Names only (alpha 0): over the wave, so they stay readable.
            d.DrawEvents(dc, g.plot, *m_pMarks, 0, CDrawCh::kTimeAcross, CDrawCh::kNameLabel, 0);
        }
        p->setPen(QPen(Colour(kSeparator), 0));
        p->drawLine(g.strip.left(), g.strip.bottom(), g.strip.right(), g.strip.bottom());
        p->drawLine(g.plot.left(), g.plot.top(), g.plot.left(), g.plot.bottom());
    }
    if (Count() == 0) {
        p->setPen(Colour(0x404040));
        p->drawText(m_layout.plotColumn, Qt::AlignCenter, Text("IDS_NO_CHANNELS"));
    }
    p->restore();
}

WaveHit CWaveStrips::HitTest(const QPoint& point) const {
    WaveHit hit;
    const int i = wave::StripAt(m_layout, point);
    if (i < 0 || i >= Count()) return hit;
    const wave::StripGeometry& g = m_layout.strips[static_cast<size_t>(i)];
    if (!g.plot.contains(point) || m_nLengthMs <= 0 || g.plot.width() <= 0) return hit;
    hit.strip = i;
    hit.ms = m_nBeginMs + (static_cast<int64_t>(point.x() - g.plot.left()) * m_nLengthMs) / g.plot.width();
    const WaveStrip& s = Strip(i);
    if (s.spanMs <= 0) return hit;
    const int64_t index = hit.ms * s.count / s.spanMs;
    if (index < 0 || index >= s.count || s.samples == nullptr) return hit;
    CDrawCh d;
    d.SetSampling(s.info.DigiMin, s.info.DigiMax);
    d.SetPhysDigRange(s.info.PhysiMin, s.info.PhysiMax);
    hit.value = d.DigitalToPhysical(s.samples[index]);
    hit.hasValue = true;
    return hit;
}

QString CWaveStrips::ValueText(const WaveStrip& strip, double value) {
    if (WholeUnits(strip)) return QString::number(std::lround(value));
    return QString::number(value, 'f', std::fabs(value) >= 100 ? 0 : 1);
}

QString CWaveStrips::HitText(const WaveHit& hit) const {
    if (hit.strip < 0 || hit.strip >= Count()) return QString();
    const WaveStrip& s = Strip(hit.strip);
    const QString time = CDrawCh::ClockText(m_nStartTime, hit.ms, true);
    if (!hit.hasValue) return Text("IDS_TIP_NO_VALUE").arg(s.name, time);
    QString value = ValueText(s, hit.value);
    if (!s.info.PysiDim.trimmed().isEmpty()) value += QLatin1Char(' ') + s.info.PysiDim.trimmed();
    return Text("IDS_TIP_VALUE").arg(s.name, value, time);
}
