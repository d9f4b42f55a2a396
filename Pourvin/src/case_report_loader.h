#pragma once

// The case loader: reads the case the review program handed over (the case
// configuration file of the program folder, the report data file, the event
// file and the position, SpO2 and pulse channel files), loads the report
// template, applies the report language file, and fills the template's
// fields and trend charts with the case.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Pourvin/src/case_files.h"

class IReportLibrary;

namespace folvane {
struct LineFigure;
struct RulerSide;
}  // namespace folvane

namespace pourvin {

class EventCodeTable;
class IniReader;
struct TimeAxis;

// What a load found wrong, for a host that tells the user.
struct LoadReportState {
    bool cnfStartFound = false;
    bool caseFolderUsable = false;
    bool reportDataRead = false;
    QStringList problems;
};

class CaseReportLoader {
public:
    CaseReportLoader();
    virtual ~CaseReportLoader();
    CaseReportLoader(const CaseReportLoader&) = delete;
    CaseReportLoader& operator=(const CaseReportLoader&) = delete;

    // Reads the case and loads the template; false when something threw.
    virtual bool LoadRpt(IReportLibrary* fieldLibrary, IReportLibrary* templateLibrary);
    virtual bool Placeholder1() { return true; }
    virtual bool Placeholder2() { return true; }
    virtual bool Placeholder3() { return true; }
    virtual bool Placeholder4() { return true; }

    bool FillReport();
    int FillData1();
    int FillData2();
    int FillData3();
    int FillData4();
    int SetFieldText(int group, int id, int child, const QString& text, int alignH, int alignV);

    // The clock of the page headers' date (tests replace it).
    static void SetClock(std::function<QDateTime()> clock);
    // The event codes used; the library's table unless a test gives one.
    void SetEventCodes(const EventCodeTable* codes) { m_codes = codes; }

    const LoadReportState& State() const { return m_state; }
    const ReportDataRecord& Record() const { return m_rpt; }
    const std::vector<Point>& PositionTrend() const { return m_pos; }
    const std::vector<Segment>& SpO2Trend() const { return m_spo2; }
    const std::vector<Segment>& PulseTrend() const { return m_pulse; }
    const std::vector<Segment>& Marks(int series) const { return m_marks[static_cast<size_t>(series)]; }
    const std::vector<std::pair<int, int>>& Periods() const { return m_periods; }
    const EventRecord& SleepBegin() const { return m_sleepBegin; }
    const EventRecord& SleepEnd() const { return m_sleepEnd; }
    const QString& CaseFolder() const { return m_caseFolder; }
    const QString& LanguagePath() const { return m_languagePath; }

    enum MarkSeries { kDesatMarks, kOsaMarks, kCsaMarks, kMsaMarks, kHypopneaMarks, kMarkSeriesCount };

    // The recording begin and end of the report data's head (invalid when
    // the head holds no date).
    QDateTime RecordingBegin() const;
    QDateTime RecordingEnd() const;

private:
    void ReadCnfStart(const QString& base);
    void ReadCaseFiles();
    void BuildSeries();
    void LoadTrends();
    void ApplyLanguage();
    QString Word(const QString& key, const QString& defaultValue) const;
    // The report language file, read once per path (a read per word took time
    // growing with the square of the file).
    const IniReader& Language() const;
    void Problem(const QString& text);

    folvane::RulerSide TimeSide(const TimeAxis& axis, bool belowChart) const;
    int WriteOffsets(int id, const folvane::RulerSide& side);
    int WriteSegments(int id, const std::vector<Segment>& segments, int styleId);

    IReportLibrary* m_pLib = nullptr;
    QString m_languagePath;
    mutable std::shared_ptr<const IniReader> m_language;
    ReportDataRecord m_rpt;
    std::vector<EventTypeRecord> m_types;
    int m_spo2Rate = 60, m_posRate = 1, m_pulseRate = 60;
    QString m_department, m_hospital, m_hospitalId, m_bedId;
    std::vector<Point> m_pos;
    std::vector<Segment> m_spo2, m_pulse;
    std::vector<std::vector<Segment>> m_marks;
    std::vector<std::pair<int, int>> m_periods;
    EventRecord m_sleepBegin, m_sleepEnd;
    QString m_caseFolder;
    const EventCodeTable* m_codes = nullptr;
    LoadReportState m_state;
};

// The case folder a handed-over path names, when it is a folder of the
// program's own cases (inside "<base>/Case"); else "" with the reason.
QString CaseFolderInside(const QString& base, const QString& casePath, QString* why);

// The figure ids the shipped template gives a chart's lines: the grid line
// repeated at every tick, the position polyline, the style of event marks and
// the style of trend lines.
enum ChartLineId : int { kGridLineId = 1, kPositionLineId = 2, kMarkStyleId = 3, kTrendStyleId = 4 };

}  // namespace pourvin
