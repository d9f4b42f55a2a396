#include "print/print_view.h"

#include "app/app_globals.h"

using namespace platform;

int ScaledFontSize(int dpi, double k, int size, double f) { return static_cast<int>(dpi * k * size * f); }

CPrintView::CPrintView()
    : m_brushBlue(SolidBrush(RGB(0, 0, 255))), m_brushLightRed(SolidBrush(RGB(230, 150, 150))) {}

CPrintView::~CPrintView() = default;

int CPrintView::PageCountFor(const QString& project) {
    return project.compare(QLatin1String("TX46"), Qt::CaseInsensitive) == 0 ? 3 : 2;
}

bool CPrintView::OnPreparePrinting(CPrintInfo* info) {
    if (!info) return false;
    if (m_bDirectPrint) info->m_bDirect = true;
    return CWrapperView::OnPreparePrinting(info);
}

void CPrintView::CreateReportFonts(int dpiX, int dpiY, int stockHeight, int stockWidth) {
    struct Row {
        std::optional<LOGFONT>* font;
        const char* face;
        int weight;
        double k;
        double f;
        int escapement;
        int quality;
        bool scaled;
    };
    const double k72 = 1.0 / 72;
    const Row rows[] = {
        {&m_fontVerdanaBold, "Verdana", 700, k72, 0.8, 0, DEFAULT_QUALITY, true},
        {&m_fontVerdana90, "Verdana", 500, 1.0 / 62, 0.9, 0, DEFAULT_QUALITY, true},
        {&m_fontVerdanaSemibold, "Verdana", 600, k72, 0.6, 0, DEFAULT_QUALITY, true},
        {&m_fontTimes, "Times New Roman", 400, 0, 0, 0, DEFAULT_QUALITY, false},
        {&m_fontVerdanaLight, "Verdana", 200, k72, 0.45, 0, DEFAULT_QUALITY, true},
        {&m_fontVerdanaVertical, "Verdana", 500, k72, 0.7, -900, DEFAULT_QUALITY, true},
        {&m_fontArial70, "Arial", 500, k72, 0.7, 0, DEFAULT_QUALITY, true},
        {&m_fontArial55, "Arial", 500, k72, 0.55, 0, DEFAULT_QUALITY, true},
        {&m_fontArial45, "Arial", 500, k72, 0.45, 0, DEFAULT_QUALITY, true},
        {&m_fontVerdanaDiagonal, "Verdana", 900, 1.0 / 30, 1.0, 450, PROOF_QUALITY, true},
        {&m_fontVerdanaVertical2, "Verdana", 500, k72, 0.7, -900, DEFAULT_QUALITY, true},
    };
    for (const Row& r : rows) {
        if (r.font->has_value()) continue;
        LOGFONT lf;
        lf.lfHeight = r.scaled ? ScaledFontSize(dpiY, r.k, stockHeight, r.f) : 100;
        lf.lfWidth = r.scaled ? ScaledFontSize(dpiX, r.k, stockWidth, r.f) : 0;
        lf.lfEscapement = lf.lfOrientation = r.escapement;
        lf.lfWeight = r.weight;
        lf.lfQuality = static_cast<uint8_t>(r.quality);
        lf.lfPitchAndFamily = FF_ROMAN;
        lf.lfFaceName = QString::fromLatin1(r.face);
        *r.font = lf;
    }
}

void CPrintView::DeleteReportFonts() {
    for (auto* f : {&m_fontTimes, &m_fontVerdanaBold, &m_fontVerdanaSemibold, &m_fontSpare, &m_fontVerdanaLight,
                    &m_fontArial70, &m_fontArial55, &m_fontVerdanaVertical, &m_fontVerdanaDiagonal,
                    &m_fontVerdanaVertical2, &m_fontVerdana90, &m_fontArial45})
        f->reset();
}

void CPrintView::OnBeginPrinting(CDC* dc, CPrintInfo* info) {
    if (info) info->SetMaxPage(PageCountFor(g_strProject));
    if (dc) {
        const LOGFONT& stock = dc->GetCurrentFont();
        CreateReportFonts(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY), stock.lfHeight, stock.lfWidth);
    }
    CWrapperView::OnBeginPrinting(dc, info);
}

void CPrintView::OnPrint(CDC*, CPrintInfo*) {}

void CPrintView::OnEndPrinting(CDC* dc, CPrintInfo* info) {
    DeleteReportFonts();
    CWrapperView::OnEndPrinting(dc, info);
}

void CPrintView::OnDraw(CDC*) {}

// No model view draws through the base: it draws nothing and says so.
int CPrintView::DrawInRect(CDC*, CRect) { return 0; }
