#pragma once

// The print views of the QEL recorders share one design: page 1 with the
// title, patient, breath, SpO2 and position, rate line and diagnosis
// sections; page 2 the whole-recording wave page; page 3 the event overview;
// on every page the logo, the page number and the company line. The two
// model views differ only in the few points this base asks them.

#include <QString>
#include <array>

#include "print/print_view.h"
#include "results/result_cache_files.h"

class CCaseFiles;
class CSettingsSet;
class EventStore;
class MarkSettings;
struct ChannelInfo;

class CQelPrintViewBase : public CPrintView {
public:
    CQelPrintViewBase();
    ~CQelPrintViewBase() override;

    // The report header of the open case is read for the job; the job has
    // three pages, the event overview being the third.
    void OnBeginPrinting(platform::CDC* dc, CPrintInfo* info) override;
    void OnPrint(platform::CDC* dc, CPrintInfo* info) override;
    // The event overview page over the global case, settings and events.
    int DrawInRect(platform::CDC* dc, platform::CRect rect) override;
    void DrawEventOverview(platform::CDC* dc, platform::CRect rect, const std::vector<ChannelInfo>& channels,
                           const MarkSettings& marks, const EventStore& store, const CCaseFiles& files);
    virtual int DrawWavePage(platform::CDC* dc, platform::CRect rect, const EventStore& store,
                             const CSettingsSet& settings, const CCaseFiles& files);

    // The page-1 boxes of the six sections for a draw rectangle and a line
    // height of the page font, in drawing order.
    static std::array<platform::CRect, 6> PageOneBoxes(const platform::CRect& draw, int lineHeight);

    void DrawTitleBlock(platform::CDC* dc, platform::CRect box);
    void DrawPatientSection(platform::CDC* dc, platform::CRect box);
    void DrawBreathSection(platform::CDC* dc, platform::CRect box);
    void DrawSpO2PositionSection(platform::CDC* dc, platform::CRect box);
    void DrawDiagnosisSection(platform::CDC* dc, platform::CRect box);
    void DrawPageNumber(platform::CDC* dc, CPrintInfo* info);
    void DrawCompanyLine(platform::CDC* dc, CPrintInfo* info);

    // Where the logo is read from: the program folder.
    static QString LogoPath();

    QelBreathResult m_breathResult;
    QelSpO2Result m_spo2Result;
    QString m_szReportTitle;  // at most 253 characters
    QelPulseResult m_pulseResult;
    QelPatientInfo m_patientInfo;

protected:
    // The fifth section of page 1.
    virtual void DrawRateSection(platform::CDC* dc, platform::CRect box) = 0;
    virtual void DrawLogo(platform::CDC* dc, const platform::CRect& box) = 0;
    virtual bool BmiWithDecimal() const = 0;
    virtual bool WavesInStyleColours() const = 0;
    // The event overview's channels from the time axis leftwards.
    virtual std::array<int, 3> OverviewChannels() const = 0;
};
