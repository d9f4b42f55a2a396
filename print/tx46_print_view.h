#pragma once

// The three-page report of the TX46 recorder: page 1 and 2 a column of framed
// blocks under the page header (patient, recording times, summary gauges,
// breath and position, event statistics, SpO2; posture, heart rate,
// signature), page 3 the whole night's event overview. The case's result
// files are read once, at the first page, and kept for the view's life.

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

#include "print/heart_rate_section.h"
#include "print/patient_info_section.h"
#include "print/position_event_section.h"
#include "print/posture_chart_section.h"
#include "print/print_view.h"
#include "print/recording_time_section.h"
#include "print/type_data_table.h"
#include "results/report_data_record.h"
#include "results/report_info_tx41.h"

class CCaseFiles;
class CSettingsSet;
class CDrawCh;
class EventStore;
class MarkSettings;
struct ChannelInfo;

// The block rectangles of pages 1 and 2 for a drawing rectangle, in drawing
// order (page 1: patient, recording times, summary, breath and position,
// event statistics, SpO2; page 2: posture, heart rate, signature).
struct Tx46PageLayout {
    int D = 0;  // row unit
    int G = 0;  // gap unit
    platform::CRect header;
    std::array<platform::CRect, 6> first;
    std::array<platform::CRect, 3> second;
};
Tx46PageLayout Tx46Layout(const platform::CRect& page);

// Events of one kind by duration class (0-15 s, 16-30 s, 31-45 s, 46-60 s,
// more than 60 s), the kinds in bar order: hypopnea, obstructive, central,
// mixed apnea.
struct Tx46DurationClasses {
    static constexpr int kClasses = 5;
    static constexpr int kKinds = 4;
    std::array<std::array<int, kKinds>, kClasses> counts{};
    static int ClassOf(int64_t durationMs);
    static QString Label(int durationClass);
    // The largest count, at least 1: the common top of the five charts.
    int Maximum() const;
};
Tx46DurationClasses CountDurationClasses(const EventStore& store);
// Bar i of a duration-class chart (count bars, values 0..maximum; a value
// above the maximum fills the plot height) over a chart rectangle.
QRectF Tx46BarRect(const platform::CRect& chart, int D, int i, int count, int value, int maximum);

// Where a severity gauge's arrow points: the share of the bar (0..1) and the
// colour stops of its gradient. Thresholds that are out of order, equal or at
// the scale's end still give stops in order within 0..1.
struct Tx46Gauge {
    double fraction = 0;
    std::array<double, 4> stops{};
};
Tx46Gauge AhiGauge(double ahi, int mild, int moderate, int severe);
Tx46Gauge LowestSpO2Gauge(int lowest, int mild, int moderate, int severe);
// x of the arrow on a bar from x0, Wbar wide.
int GaugeMarkerX(int x0, int width, double fraction);

// The legend cell of entry e (from 1) of n: four rows from the top, the
// lines filled from the area's right edge.
platform::CRect Tx46LegendCell(const platform::CRect& area, int n, int entry);

// The 22 cell texts of the SpO2 table.
QStringList Tx46SpO2TableTexts(const SpO2Result& spo2);
// Seconds as "hh:mm:ss"; whole hours are not wrapped at a day.
QString Tx46TimeSpan(int64_t milliseconds);

// The text broken into at most maxLines lines of the width; a text that needs
// more ends its last line at a whole word with an ellipsis.
QStringList Tx46FitLines(const QString& text, const QFont& font, QPaintDevice* device, qreal width, int maxLines);

class CTX46PrintView : public CPrintView {
public:
    CTX46PrintView();
    ~CTX46PrintView() override;

    static const char* ClassName() { return "CTX46PrintView"; }
    static CPrintView* CreateObject() { return new CTX46PrintView(); }

    void OnPrint(platform::CDC* dc, CPrintInfo* info) override;
    void PrintPage(platform::CDC* dc, CPrintInfo* info);
    void DrawFirstPageBlocks(platform::CDC* dc, platform::CRect rect);
    void DrawSecondPageBlocks(platform::CDC* dc, platform::CRect rect);

    // The blocks, each into its block rectangle.
    void DrawPatientBlock(platform::CDC* dc, platform::CRect block);
    void DrawRecordTimesBlock(platform::CDC* dc, platform::CRect block);
    void DrawSummaryBlock(platform::CDC* dc, platform::CRect block);
    void DrawBreathPositionBlock(platform::CDC* dc, platform::CRect block);
    void DrawEventStatisticsBlock(platform::CDC* dc, platform::CRect block);
    void DrawDurationClassChart(platform::CDC* dc, platform::CRect chart, const QString& label, const int16_t* values,
                                int count, int maximum, int legend, platform::CRect legendRect,
                                const QStringList& names);
    void DrawSpO2StatisticsBlock(platform::CDC* dc, platform::CRect block);
    int DrawCumulativeSpO2Chart(platform::CDC* dc, platform::CRect chart);
    int DrawSpO2BandChart(platform::CDC* dc, platform::CRect chart);
    void DrawPostureStatisticsBlock(platform::CDC* dc, platform::CRect block);
    void DrawHeartRateBlock(platform::CDC* dc, platform::CRect block);

    // Page furniture and the closing block.
    void DrawPageHeader(platform::CDC* dc, int left, int top, int right, int bottom);
    void DrawPageNumber(platform::CDC* dc, const CPrintInfo* info);
    void DrawPageComment(platform::CDC* dc, const CPrintInfo* info);
    void DrawSignatureBlock(platform::CDC* dc, int left, int top, int right, int bottom, const QString& fontName,
                            int fontSize);

    // Page 3. 1 when drawn, 0 when a strip could not be prepared or drawn.
    int DrawEventOverviewPage(platform::CDC* dc, int left, int top, int right, int bottom,
                              const std::vector<ChannelInfo>& channels, const EventStore& store,
                              const MarkSettings& marks, const CSettingsSet& settings, const CCaseFiles& files);
    int DrawEventColumn(platform::CDC* dc, int left, int top, int right, int bottom, const MarkSettings& marks,
                        const EventStore& store, CDrawCh& drawer, int64_t beginMs, int64_t endMs, int axis);
    void DrawEventLegend(platform::CDC* dc, int left, int top, int right, int bottom, const MarkSettings& marks,
                         const CSettingsSet& settings);

    // The result readers, each into its record; a missing file keeps it.
    void ReadPatientInfo();
    void ReadDuration();
    void ReadBreathStats();
    void ReadPosStats();
    void ReadSpO2Result();
    void ReadPulseStats();
    // Share of the SpO2 histogram counts in bins from + 1 .. to.
    double GetSpO2HistogramFraction(int from, int to) const;

    // The report header of the open case into the process's report header
    // (the case's DiagnoseResult.ini, else the program's defaults).
    static void LoadReportHeaderOfCase();

    // The caption box over a block's caption strip.
    void DrawCaptionBox(platform::CDC* dc, const platform::CRect& block, const QString& caption);

    // How often the result files were read (for the read-once rule).
    int ResultReads() const { return m_nResultReads; }
    // The AHI the pages show (breath.res byte 376).
    float Ahi() const;
    // The case picture's rectangle in a patient block.
    static platform::CRect PictureRect(const platform::CRect& block, int G);

    int m_bResultsRead = 0;
    BreathStatBlock m_BreathStats;
    tPRINT_REPORT_INFO_TX41 m_Report;
    PosStatBlock m_PosStats;
    PulseStatBlock m_PulseStats;
    CPatientInfoSection m_PatientSection;
    CPositionEventSection m_BreathPositionSection;
    CRecordingTimeSection m_RecordTimesSection;
    CHeartRateSection m_HeartRateSection;
    CTypeDataTable m_SpO2Table;
    CPostureChartSection m_PostureChart;

    // Caption style of every block.
    QString m_strCaptionFace = QStringLiteral("Times New Roman");
    int m_nCaptionHeight = 120;
    platform::CRect m_rcCaptionReference{0, 0, 700, 20};
    platform::CRect m_rcCaptionInner{10, 0, 150, 20};
    platform::CRect m_rcCaptionBand{0, 10, 700, 10};
    platform::COLORREF m_crCaptionInnerPen = platform::RGB(255, 255, 250);
    platform::COLORREF m_crCaptionBandPen = platform::RGB(255, 255, 0);
    platform::COLORREF m_crCaptionFill = platform::RGB(167, 220, 224);
    platform::COLORREF m_crCaptionText = 0;

    int m_nG = 0;
    int m_nD = 0;

    // The SpO2 block's chart rectangles (band chart, cumulative chart).
    platform::CRect m_rcSpO2Band;
    platform::CRect m_rcSpO2Cumulative;

private:
    void ReadResultFiles();
    QString ResultFile(const char* name) const;
    int m_nResultReads = 0;
};
