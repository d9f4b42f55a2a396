#pragma once

// The base of the model print views: the brushes and the report fonts every
// page painter selects, created for each print or preview job at sizes
// derived from the printer, and the job's page count by model.

#include <QString>
#include <optional>

#include "print/wrapper_view.h"

// trunc(dpi * k * size * f), in double precision in that order.
int ScaledFontSize(int dpi, double k, int size, double f);

class CPrintView : public CWrapperView {
public:
    CPrintView();
    ~CPrintView() override;

    // The last page of a job for a model word: 3 for "TX46", else 2.
    static int PageCountFor(const QString& project);

    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(platform::CDC* dc, CPrintInfo* info) override;
    void OnPrint(platform::CDC* dc, CPrintInfo* info) override;
    void OnEndPrinting(platform::CDC* dc, CPrintInfo* info) override;
    void OnDraw(platform::CDC* dc) override;
    // The model views draw their own pages; the base draws nothing (0).
    virtual int DrawInRect(platform::CDC* dc, platform::CRect rect);

    // The report fonts from a printer's resolution and stock font; fonts that
    // exist are kept.
    void CreateReportFonts(int dpiX, int dpiY, int stockHeight, int stockWidth);
    void DeleteReportFonts();
    bool HasReportFonts() const { return m_fontArial70.has_value(); }

public:
    int m_bDirectPrint = 0;
    platform::LOGBRUSH m_brushBlue;
    platform::LOGBRUSH m_brushLightRed;
    platform::TEXTMETRIC m_tm;
    std::optional<platform::LOGFONT> m_fontTimes, m_fontVerdanaBold, m_fontVerdanaSemibold, m_fontSpare,
        m_fontVerdanaLight, m_fontArial70, m_fontArial55, m_fontVerdanaVertical, m_fontVerdanaDiagonal,
        m_fontVerdanaVertical2, m_fontVerdana90, m_fontArial45;
    platform::LOGFONT m_pOldFont;
};
