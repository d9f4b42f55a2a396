#pragma once

// The channel drawer: one strip of a channel (or a time axis) on a device
// context, for the case window on screen and for the printed pages alike.
// It maps a time window onto a rectangle, the display range onto the other
// direction, draws the time axis, grid, value scale, the wave as min/max per
// pixel line, and the events.
//
// The numeric options of the drawing calls are defined here once:
//
//   DrawTimeAxis(dc, axis, span, direction, reverse, labels, divisions, ticks, seconds, turned)
//     direction  kVertical (0): time runs along y; kHorizontal (1): along x
//     reverse    0: time runs down / to the right; 1: up / to the left
//     labels     1: clock-time labels; 0: none
//     divisions  how many steps the window is cut into at most (FindFirstTimeTick)
//     ticks      1: tick marks on the axis line; 0: none
//     seconds    0: "hh:mm" for steps of whole minutes, "hh:mm:ss" otherwise; 1: always "hh:mm:ss"
//     turned     1: labels turned -90 degrees (reading downward); 0: upright
//   The print pages' 0, 0, 1, 10, 1, 0, 1 is a vertical axis, time downward,
//   labels turned -90 degrees. The tick positions (device units along the
//   time direction) replace the shared grid list.
//
//   DrawGridLines(dc, rect, penStyle, penWidth, colour, orientation)
//     penStyle   0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot, 5 none
//     orientation 0: horizontal lines at the shared y positions; 1: vertical lines at x positions
//
//   DrawValueAxis(dc, rect, span, direction, labels, ticks, turned)
//     direction  0: values run along x (left to right); 1: along y (bottom to top)
//     labels / ticks / turned as for the time axis
//   Labels sit at the YScaleSegNum + 1 segment bounds of the display range,
//   from segment YShowScaleStartIndex on.
//
//   PrepareColumns(rect, samples, count, direction)
//     direction  kTimeDown (0): one line per pixel row; kTimeAcross (1): per pixel column
//   DrawWave(dc, rect, direction, invert, connect, fill)
//     invert     0: larger values up (time across) or to the right (time down); 1: the other way
//     connect    1: neighbouring lines are joined into one trace; 0: bare min/max lines
//     fill       1: the rectangle is filled with the background colour first
//
//   LoadEvents(store, begin, end, type, longest)
//     type       null: every event type linked to the drawer's channel (types
//                linked to channel 0 belong to every channel); else that type only
//     longest    1: also keep the longest duration of the loaded events that
//                are not of a global kind (see IsGlobalEventKind)
//   DrawEvents(dc, rect, marks, alpha, direction, label, kinds)
//     alpha      opacity of the bars, 0..255; 0 writes the labels only
//     direction  kTimeDown (0) or kTimeAcross (1): bars across the whole width / height
//     label      0: none; 1: duration in seconds; 2: the event's value; 3: the type's name
//                (bars narrower than 6 device units are not labelled)
//     kinds      0: every loaded event; 1: the global kinds left out
//
// Colours are COLORREF values, 0x00BBGGRR. Font sizes are tenths of a point
// at 96 dots per inch, so a size gives the same pixel height on screen and
// on any printer DC (480: 64 device pixels).

#include <QRect>
#include <QString>
#include <cstdint>
#include <vector>

#include "platform/gdi/dc.h"

class CMinMaxPyramid;
class EventStore;
class LanguageTexts;
class MarkSettings;
struct EventTypeRecord;
struct MarkRecord;

class CDrawCh {
public:
    enum Direction { kVertical = 0, kHorizontal = 1 };
    enum WaveDirection { kTimeDown = 0, kTimeAcross = 1 };
    enum EventLabel { kNoLabel = 0, kDurationLabel = 1, kValueLabel = 2, kNameLabel = 3 };

    // One prepared line: digital minimum and maximum over its samples and the
    // first and last of them (for joining); empty when no sample falls in it.
    // With a pyramid a line's min and max may take in a little of its
    // neighbours; a line right after a filled one then takes in the previous
    // line's last sample (withPrevious), which joins the two, and first and
    // last are read only where a join needs them: first where no line
    // precedes, last where none follows.
    struct Column {
        int16_t min = 0;
        int16_t max = 0;
        int16_t first = 0;
        int16_t last = 0;
        bool empty = true;
        bool withPrevious = false;
    };

    struct LoadedEvent {
        int type = 0;
        int begin = 0;  // ms from the recording start
        int end = 0;
        int param = 0;
        uint32_t color = 0;
        bool global = false;
    };

    CDrawCh();
    ~CDrawCh();

    // kind: channel ID (0 for a time axis); start: recording start as a file
    // time; spanMs: the time the channel's samples cover (the sample count of
    // PrepareColumns over this span gives the sampling rate).
    void SetChanInfo(int kind, const QString& name, uint64_t startTime, int64_t spanMs, int dispDef);
    // Begin of the shown window in ms from the recording start; a change asks
    // for a new layout.
    void SetTimeSpan(int64_t beginMs);
    void SetWindowLength(int64_t lengthMs);
    void SetSampling(int digiMin, int digiMax);
    void SetPhysDigRange(double physMin, double physMax);
    void SetDispRange(double dispMin, double dispMax);
    void SetColors(uint32_t wave, uint32_t background, uint32_t grid);
    // lastValue: tick length in device units.
    void SetXScaleParams(int conflictSpan, const QString& face, int fontSize, uint32_t text, uint32_t line,
                         uint32_t background, int lastValue);
    void SetYScaleParams(int segNum, double scaleSpan, int firstIndex, int conflictSpan, const QString& face,
                         int fontSize, uint32_t text, uint32_t line, uint32_t background, int lastValue);
    // Names of the event types for kNameLabel (null: the mark's NameType).
    void SetLanguageTexts(const LanguageTexts* texts) { m_pTexts = texts; }
    // Bars of an opacity below 255 painted opaque, in the mark colour mixed
    // with the background colour: the same picture on a plain background,
    // without blending every pixel. The rectangle must hold only that
    // background: the gaps between the bars may be painted with it.
    void SetEventPremix(bool on) { m_bPremix = on; }
    // A pyramid over the same samples that PrepareColumns is given; used for
    // long windows. Null: every sample is read.
    void SetPyramid(const CMinMaxPyramid* pyramid) { m_pPyramid = pyramid; }

    int DrawTimeAxis(platform::CDC* dc, const QRect& axis, const QRect& span, int direction, int reverse,
                     int labels, int divisions, int ticks, int seconds, int turned);
    int DrawGridLines(platform::CDC* dc, const QRect& rect, int penStyle, int penWidth, uint32_t colour,
                      int orientation);
    int DrawValueAxis(platform::CDC* dc, const QRect& rect, const QRect& span, int direction, int labels,
                      int ticks, int turned);
    // count: the samples of the whole span; a count beyond a mapped view is
    // clamped to the view. 0 for an empty rectangle, no samples, or a digital
    // or display range of zero width.
    int PrepareColumns(const QRect& rect, const int16_t* samples, int64_t count, int direction);
    int DrawWave(platform::CDC* dc, const QRect& rect, int direction, int invert, int connect, int fill);
    int LoadEvents(const EventStore& store, int64_t beginMs, int64_t endMs, const EventTypeRecord* type,
                   int longest);
    // The same from a copy of the store's type records.
    int LoadEvents(const std::vector<EventTypeRecord>& types, int64_t beginMs, int64_t endMs,
                   const EventTypeRecord* type, int longest);
    int64_t GetMaxEventDuration() const { return m_nMaxEventDuration; }
    int DrawEvents(platform::CDC* dc, const QRect& rect, const MarkSettings& marks, int alpha, int direction,
                   int label, int kinds);

    // Arithmetic the drawing rests on, for the callers that hit-test.
    // First sample of pixel line i of n over the window (n is the next line's
    // first); clamped to 0..count.
    int64_t LineFirstSample(int i, int n, int64_t count) const;
    // Device position of a time (ms) along an extent [from, from + length).
    double TimeToPos(int64_t ms, int from, int length) const;
    int64_t PosToTime(double pos, int from, int length) const;
    double DigitalToPhysical(double digital) const;
    // Position of a physical value across the pixels from .. from + length - 1,
    // larger values nearer the end unless invert.
    double ValueToPos(double value, int from, int length, bool invert) const;

    const std::vector<Column>& Columns() const { return m_columns; }
    const std::vector<LoadedEvent>& Events() const { return m_events; }
    int64_t GetBeginMs() const { return m_nBeginMs; }
    int64_t GetLengthMs() const { return m_nLengthMs; }
    uint64_t GetStartTime() const { return m_nStartTime; }
    int GetKind() const { return m_nKind; }
    bool NeedsLayout() const { return m_bNeedLayout; }

    // The grid positions the last time axis left, shared by every drawer.
    static std::vector<int>& GridPositions();
    // SleepBegin, SleepEnd, ExceptionSeg, and any type linked to every channel (0).
    static bool IsGlobalEventKind(const MarkRecord& mark);
    // "hh:mm" or "hh:mm:ss" of the clock time ms after the start.
    static QString ClockText(uint64_t startTime, int64_t ms, bool seconds);

private:
    int m_nKind = 0;
    QString m_strName;
    uint64_t m_nStartTime = 0;
    int64_t m_nSpanMs = 0;
    int m_nDispDef = 0;
    int64_t m_nBeginMs = 0;
    int64_t m_nLengthMs = 0;
    bool m_bNeedLayout = true;

    int m_nDigiMin = -32768;
    int m_nDigiMax = 32767;
    double m_dPhysMin = -32768.0;
    double m_dPhysMax = 32767.0;
    double m_dDispMin = -32768.0;
    double m_dDispMax = 32767.0;
    uint32_t m_crWave = 0x000000;
    uint32_t m_crBack = 0xFFFFFF;
    uint32_t m_crGrid = 0xC0C0C0;

    struct Scale {
        int conflictSpan = 0;
        QString face = QStringLiteral("Arial");
        int fontSize = 90;
        uint32_t text = 0;
        uint32_t line = 0;
        uint32_t background = 0xFFFFFF;
        int tick = 4;
    };
    Scale m_x;
    Scale m_y;
    int m_nSegNum = 4;
    double m_dScaleSpan = 0.0;
    int m_nFirstIndex = 0;

    const LanguageTexts* m_pTexts = nullptr;
    const CMinMaxPyramid* m_pPyramid = nullptr;
    bool m_bPremix = false;
    std::vector<Column> m_columns;
    int m_nColumnDirection = kTimeAcross;
    // The samples just outside the window, where the trace runs on to
    // (position in lines from the first line; a sparse wave reaches the edges).
    struct Edge {
        bool valid = false;
        int16_t value = 0;
        double at = 0;
    };
    Edge m_before;
    Edge m_after;
    std::vector<LoadedEvent> m_events;
    int64_t m_nMaxEventDuration = 0;
    // The pixels [first, end) of each loaded event along the extent last
    // drawn (first > end: outside it): a strip's bars, their foot and their
    // labels share them.
    struct PixelsKey {
        int64_t beginMs = 0;
        int64_t lengthMs = -1;
        int from = 0;
        int length = -1;
        bool operator==(const PixelsKey&) const = default;
    };
    PixelsKey m_pixelsKey;
    std::vector<std::pair<int, int>> m_eventPixels;
};
