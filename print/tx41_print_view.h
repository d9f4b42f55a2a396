#pragma once

// The TX41 report, and the report of every model word no other view claims:
// page 1 all results of the case (patient, recording times, respiration,
// SpO2, pulse, diagnosis and signatures), page 2 the trend page. The results
// come from the case's result cache files, read once into the view's own
// report record, which the spreadsheet export takes as it stands.

#include <QString>

#include "print/print_view.h"
#include "results/report_info_tx41.h"

class CTx41PrintView : public CPrintView {
public:
    CTx41PrintView();
    ~CTx41PrintView() override;

    void OnPrint(platform::CDC* dc, CPrintInfo* info) override;

    // Reading the case (g_strCaseFolder) into the record; each leaves its
    // block as it was when its file cannot be read.
    void LoadReportTitle();
    void LoadPatientInfo();
    void LoadDuration();
    void LoadBreathResult();
    void LoadSpO2Result();
    void LoadPulseResult();
    void LoadVariabilityValues();
    // All of the above once in the life of the view.
    void LoadResultsOnce();

    int DrawFirstPage(platform::CDC* dc, const platform::CRect& page);
    int DrawReportTitle(platform::CDC* dc, platform::CRect rect);
    void DrawPageNumber(platform::CDC* dc, CPrintInfo* info);
    void DrawReportComment(platform::CDC* dc, CPrintInfo* info);
    int DrawAhiBar(platform::CDC* dc, platform::CRect rect);
    int DrawLowestSpO2Bar(platform::CDC* dc, platform::CRect rect);
    int DrawSpO2Distribution(platform::CDC* dc, platform::CRect rect);
    int DrawSpO2Bands(platform::CDC* dc, platform::CRect rect);
    int DrawBreathPanel(platform::CDC* dc, platform::CRect rect);
    // "breath.bmp" and "spo2.bmp" in the folder, at the output's resolution.
    int SaveChartPictures(platform::CDC* dc, const QString& folder);
    // The share of the SpO2 histogram in the bins from + 1 .. to.
    float GetHistogramShare(int from, int to) const;

    // Page 2 (the settings set, event store and case files of the open case).
    int DrawTrendPage(platform::CDC* dc, platform::CRect rect);
    // The whole-recording wave page every model view carries (not printed by
    // this view's page plan).
    virtual int DrawWavePage(platform::CDC* dc, platform::CRect rect);

    const tPRINT_REPORT_INFO_TX41& Record() const { return m_record; }
    tPRINT_REPORT_INFO_TX41& Record() { return m_record; }
    bool IsLoaded() const { return m_bLoaded != 0; }
    // For the tests: the record read without the cache files.
    void MarkLoaded() { m_bLoaded = 1; }

    // Where page 1 keeps its chart pictures; the temporary folder when empty.
    void SetPictureFolder(const QString& folder) { m_strPictureFolder = folder; }

    platform::CRect m_rectBreathPanel;
    platform::CRect m_rectSpO2Band;
    platform::CRect m_rectSpO2Distribution;

private:
    void DrawTitleBar(platform::CDC* dc, const platform::CRect& rect, const QString& text);

    CPrintInfo m_printInfo;
    QString m_strPictureFolder;
    int m_bLoaded = 0;
    tPRINT_REPORT_INFO_TX41 m_record;
};

struct ExportRequest;
struct tPRINT_REPORT_INFO_TX41;

// Draws page 1 of the TX41 report of the case in caseFolder (its result
// files) and keeps its two chart pictures, "breath.bmp" and "spo2.bmp", in
// folder; false when they could not be drawn or written.
bool SaveTx41ChartPictures(const QString& caseFolder, const QString& folder);

// The spreadsheet export of that case with the chart pictures drawn for it
// (in its "res" folder). When they cannot be drawn, *problem names it and the
// request has none.
ExportRequest MakeTx41ExportRequest(const QString& target, const tPRINT_REPORT_INFO_TX41& record,
                                    const QString& caseFolder, QString* problem);

