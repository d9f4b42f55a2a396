#pragma once

// The strips of the case window without a window: which channels are shown
// (visible display styles, in display-style order, that have a channel record
// and a channel file), their samples read through read-only views of the
// case files' mappings, a min/max pyramid per channel built on first need,
// and the drawing of the whole strip area (names, scale bars, grid, events,
// waves, time axis) on a device context. The case window paints with it, and
// so do the command line and the benchmark.

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "app/channel_settings.h"
#include "platform/gdi/dc.h"
#include "review/min_max_pyramid.h"
#include "analysis/event_store.h"
#include "app/show_chan_style.h"
#include "review/wave_layout.h"

class CCaseFiles;
class CSettingsSet;
class EventStore;
class LanguageTexts;
class MarkSettings;

struct WaveStrip {
    int id = 0;
    QString name;
    ChannelInfo info;
    const int16_t* samples = nullptr;  // read-only view of the channel file
    int64_t count = 0;                 // samples shown: the recording's, at most the file's
    int64_t spanMs = 0;                // the time those samples cover
    std::unique_ptr<CMinMaxPyramid> pyramid;
    std::vector<int16_t> breathRate;  // per second, from res/<name>.wave; empty when none
};

// What the pointer is over.
struct WaveHit {
    int strip = -1;
    int64_t ms = 0;   // from the recording start
    double value = 0; // physical
    bool hasValue = false;
};

class CWaveStrips {
public:
    CWaveStrips();
    ~CWaveStrips();
    CWaveStrips(const CWaveStrips&) = delete;
    CWaveStrips& operator=(const CWaveStrips&) = delete;

    // The strips of the settings set's display styles over the case files;
    // channels that can't be shown are left out and logged (and listed in
    // *skipped). resFolder: where the breathing-rate files are (empty: none).
    // Returns the strip count.
    int Build(const CSettingsSet& settings, const CCaseFiles& files, const QString& resFolder = QString(),
              QStringList* skipped = nullptr);
    void Clear();

    int Count() const { return static_cast<int>(m_strips.size()); }
    const WaveStrip& Strip(int i) const { return m_strips[static_cast<size_t>(i)]; }
    int64_t RecordMs() const { return m_nRecordMs; }
    uint64_t StartTime() const { return m_nStartTime; }

    // Takes a copy of the store's events (null: none). Drawing never reads
    // the live store: a processing worker may be filling it.
    void SetEvents(const EventStore* store);
    const std::vector<EventTypeRecord>& Events() const { return m_events; }
    void SetShowBreathRate(bool on) { m_bShowRR = on; }
    // The strip drawn as the current one (zoom and shift act on it); -1: none.
    void SetCurrent(int strip) { m_nCurrent = strip; }
    int Current() const { return m_nCurrent; }

    // Every pyramid now (they are otherwise made on first need).
    void BuildPyramids();

    // Draws the whole strip area for the window beginMs .. beginMs + lengthMs.
    void Draw(platform::CDC* dc, const QRect& area, int64_t beginMs, int64_t lengthMs);
    // The layout of the last Draw.
    const wave::Layout& LastLayout() const { return m_layout; }

    // Channel, time and value under a point of the last Draw.
    WaveHit HitTest(const QPoint& point) const;
    // "SpO2: 94 %" and the clock time, for the tooltip.
    QString HitText(const WaveHit& hit) const;
    // The value of a physical quantity as the scale bars and tooltips write
    // it: SpO2 and pulse in whole units.
    static QString ValueText(const WaveStrip& strip, double value);

private:
    const CMinMaxPyramid* PyramidOf(WaveStrip& s);
    void DrawLabel(platform::CDC* dc, const wave::StripGeometry& g, const WaveStrip& s, const tCHAN_STYLE& style,
                   bool current);

    std::vector<WaveStrip> m_strips;
    std::vector<const void*> m_views;
    const CShowChanStyle* m_pStyles = nullptr;
    const MarkSettings* m_pMarks = nullptr;
    const LanguageTexts* m_pTexts = nullptr;
    std::vector<EventTypeRecord> m_events;
    bool m_bHasEvents = false;
    uint64_t m_nStartTime = 0;
    int64_t m_nRecordMs = 0;
    int64_t m_nBeginMs = 0;
    int64_t m_nLengthMs = 0;
    bool m_bShowRR = false;
    int m_nCurrent = -1;
    wave::Layout m_layout;
};
