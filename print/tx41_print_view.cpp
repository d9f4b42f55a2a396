#include "print/tx41_print_view.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "platform/fs/file_search.h"
#include "print/bitmap_file.h"
#include "print/breath_section.h"
#include "print/event_statistics_section.h"
#include "print/longest_event_section.h"
#include "print/patient_info_section.h"
#include "print/pie_panel_chart.h"
#include "print/print_item_box.h"
#include "print/pulse_section.h"
#include "print/recording_time_section.h"
#include "print/severity_bar.h"
#include "print/spo2_band_chart.h"
#include "print/spo2_distribution_chart.h"
#include "app/draw_text_spo2_dc.h"
#include "print/start_date_section.h"
#include "print/trend_page.h"
#include "results/report_export.h"
#include "print/tx41_cache_readers.h"
#include "print/tx41_page_layout.h"
#include "print/tx41_page_texts.h"
#include "print/tx41_trace.h"
#include "print/tx46_print_view.h"  // Tx46FitLines
#include "print/type_data_table.h"
#include "print/whole_wave_page.h"
#include "results/report_header.h"
#include "results/result_cache_files.h"

using namespace platform;

Q_LOGGING_CATEGORY(lcTx41Report, "vantorix.print.tx41", QtWarningMsg)

namespace {

QString ResFile(const char* name) {
    // The writer and older cases differ in the letter case of some names.
    return ResolveNoCase(g_strCaseFolder + QStringLiteral("res/") + QLatin1String(name));
}

// A point-font description (tenths of a point at 96 dpi) as tall as a font
// of the page in device units.
LOGFONT PointFontLike(const LOGFONT& pageFont, const QString& face, int weight) {
    LOGFONT lf;
    lf.lfFaceName = face;
    lf.lfWeight = weight;
    lf.lfHeight = std::abs(pageFont.lfHeight) * 720 / 96;
    return lf;
}

const COLORREF kPictureBackground = RGB(199, 237, 204);

}  // namespace

CTx41PrintView::CTx41PrintView() = default;
CTx41PrintView::~CTx41PrintView() = default;

// ---- loading ----

void CTx41PrintView::LoadReportTitle() {
    const int caseId = g_patientInfo.m_nOrderID;
    ReportHeader header = LoadCaseReportHeader(caseId);
    // A case opened outside the cases root keeps its header beside it.
    const QString own = g_strCaseFolder + QStringLiteral("DiagnoseResult.ini");
    if (!QFileInfo::exists(ReportHeaderPath(caseId)) && QFileInfo::exists(own)) LoadReportHeader(own, &header);
    DiagnosisTexts& d = m_record.Diagnosis;
    const QString hospital = g_pSettingsSet ? g_pSettingsSet->m_HospitalInfo.Name : QString();
    d.strTitle = hospital + QStringLiteral("\r\n") + header.strTitle;
    d.strDiagnosis = header.strDiagnose;
    d.strPhysician = header.strPhysician.isEmpty() ? g_patientInfo.m_strDiagnosePhysician : header.strPhysician;
    d.strAuditor = header.bAudit != 0 ? header.strAudit : QString();
    const QDateTime date = header.dtReportDate.isValid() ? header.dtReportDate : ReportClockNow();
    d.strReportDate = date.toString(QStringLiteral("yyyy-MM-dd"));
}

void CTx41PrintView::LoadPatientInfo() { ::LoadPatientInfo(g_strCaseFolder, &m_record); }
void CTx41PrintView::LoadDuration() { ::LoadDuration(g_strCaseFolder, &m_record); }

void CTx41PrintView::LoadBreathResult() { ReadResultRecord(ResFile("Flow.res"), &m_record.Breath, StreamInBreathResult); }

void CTx41PrintView::LoadSpO2Result() { ReadResultRecord(ResFile("spo2.res"), &m_record.SpO2, StreamInSpO2Result); }

void CTx41PrintView::LoadPulseResult() { ReadResultRecord(ResFile("Pulse.res"), &m_record.Pulse, StreamInPulseResult); }

void CTx41PrintView::LoadVariabilityValues() {
    const QString path = ResFile("Pleth.res");
    if (ReadResultRecord(path, &m_record.Extra, StreamInPlethResult))
        qCDebug(lcTx41Report, "RMSSD %.1f SDANN %.1f SDNN %.1f (%s)", m_record.Extra.dRMSSD, m_record.Extra.dSDANN,
               m_record.Extra.dSDNN, qPrintable(path));
}

void CTx41PrintView::LoadResultsOnce() {
    if (m_bLoaded) return;
    LoadReportTitle();
    LoadPatientInfo();
    LoadDuration();
    LoadBreathResult();
    LoadSpO2Result();
    LoadPulseResult();
    LoadVariabilityValues();
    m_bLoaded = 1;
}

float CTx41PrintView::GetHistogramShare(int from, int to) const {
    const auto& bins = m_record.SpO2.anHistogram;
    double total = 0, part = 0;
    for (int i = 0; i < SpO2Result::kHistogramBins; ++i) {
        total += bins[static_cast<size_t>(i)];
        if (i >= from + 1 && i <= to) part += bins[static_cast<size_t>(i)];
    }
    return total > 0 ? static_cast<float>(part / total) : 0.0f;
}

// ---- pages ----

void CTx41PrintView::OnPrint(CDC* dc, CPrintInfo* info) {
    if (!dc || !info) return;
    if (!HasReportFonts()) {
        // Drawn without a job's start (a single page): the fonts of this device.
        const LOGFONT& stock = dc->GetCurrentFont();
        CreateReportFonts(dc->GetDeviceCaps(LOGPIXELSX), dc->GetDeviceCaps(LOGPIXELSY), stock.lfHeight, stock.lfWidth);
    }
    LoadResultsOnce();
    dc->SetBkMode(TRANSPARENT);
    m_pOldFont = dc->SelectFont(*m_fontArial70);
    const CRect page = info->m_rectDraw;
    if (info->m_nCurPage == 1) DrawFirstPage(dc, page);
    else if (info->m_nCurPage == 2) DrawTrendPage(dc, page);
    DrawPageNumber(dc, info);
    DrawReportComment(dc, info);
    CPrintView::OnPrint(dc, info);
}

void CTx41PrintView::DrawTitleBar(CDC* dc, const CRect& rect, const QString& text) {
    const CPrintItemBox box(text, CRect(0, 0, 700, 20), CRect(10, 0, 150, 20), PS_SOLID, 2, RGB(255, 255, 250), 20,
                            20, QStringLiteral("Times New Roman"), 120, 0, 0, 1, 0, RGB(255, 255, 255),
                            CRect(0, 10, 700, 20), PS_NULL, 1, RGB(255, 255, 0), RGB(38, 188, 213));
    box.Paint(dc, rect, true);
}

int CTx41PrintView::DrawFirstPage(CDC* dc, const CRect& page) {
    const Tx41PageOneLayout l = LayOutTx41PageOne(page);
    const auto& bars = l.titleBars;
    DrawReportTitle(dc, l.title);
    DrawTitleBar(dc, bars[0], ReportText("IDS_STATIC_PATIENT_INFO", "Case Manage"));
    CPatientInfoSection patient;
    patient.SetPatientInfo(m_record.PatientInfo);
    patient.Draw(dc, l.patient);
    const QStringList photos = FindMatching(g_strCaseFolder + QStringLiteral("pic.*"));
    if (!photos.isEmpty()) DrawImageFile(dc, l.photo.left, l.photo.top, l.photo.right, l.photo.bottom, photos.first());

    DrawTitleBar(dc, bars[1], ReportText("IDS_STRING61727", "Report"));
    const DurationResult& t = m_record.Duration;
    CStartDateSection().Draw(dc, l.startDate, t.strReportDate);
    CRecordingTimeSection().Draw(dc, l.recordingTime, t.strRecordStart, t.strRecordEnd, t.strRecordLength,
                                 t.strSleepStart, t.strSleepEnd, t.strSleepLength);

    DrawTitleBar(dc, bars[2], ReportText("IDS_STRING61728", "Report"));
    DrawAhiBar(dc, l.ahiBar);
    RoundBreathShares(&m_record.Breath);
    const BreathResult& b = m_record.Breath;
    const auto longest = LongestEventTexts(b);
    CLongestEventSection().Draw(dc, l.longestEvent, longest[0], longest[1], longest[2], longest[3], longest[4],
                                longest[5]);
    const auto stats = EventStatisticsTexts(b);
    CEventStatisticsSection().Draw(dc, l.eventStatistics, stats[0], stats[1], stats[2], stats[3], stats[4], stats[5],
                                   stats[6], stats[7]);
    const auto breath = BreathTexts(b);
    CBreathSection().Draw(dc, l.breath, breath[0], breath[1]);
    m_rectBreathPanel = l.breathPanel;
    DrawBreathPanel(dc, l.breathPanel);

    DrawTitleBar(dc, bars[3], ReportText("IDS_STRING61729", "Report"));
    DrawLowestSpO2Bar(dc, l.lowestSpO2Bar);
    CTypeDataTable().DrawSpO2Table(dc, l.spo2Table.left, l.spo2Table.top, l.spo2Table.right, l.spo2Table.bottom,
                                   SpO2TableTexts(m_record.SpO2));
    m_rectSpO2Distribution = l.spo2Distribution;
    DrawSpO2Distribution(dc, l.spo2Distribution);
    m_rectSpO2Band = l.spo2Bands;
    DrawSpO2Bands(dc, l.spo2Bands);
    const QString pictures =
        !m_strPictureFolder.isEmpty() ? m_strPictureFolder : g_pSettingsSet ? g_pSettingsSet->m_strTempFolder : QString();
    if (!pictures.isEmpty() && QDir().mkpath(pictures)) SaveChartPictures(dc, pictures);

    DrawTitleBar(dc, bars[4], ReportText("IDS_STRING_HRPARAM", "Param Setting"));
    const auto pulse = PulseTexts(m_record.Pulse);
    CPulseSection().Draw(dc, l.pulse, pulse[0], pulse[1], pulse[2]);

    DrawTitleBar(dc, bars[5], ReportText("IDS_REPORT39", "Report"));
    const DiagnosisTexts& d = m_record.Diagnosis;
    const unsigned signFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    if (!d.strAuditor.isEmpty()) {
        CRect r = l.auditSignature;
        dc->DrawText(ReportText("IDS_STATIC_PHYNAME2", "Case Manage") + QStringLiteral(" ") + d.strAuditor, &r,
                     signFormat);
    }
    CRect physician = l.physicianSignature;
    dc->DrawText(ReportText("IDS_STATIC_SPENAME", "Report") + QStringLiteral(" ") + d.strPhysician, &physician,
                 signFormat);
    CRect date = l.reportDate;
    dc->DrawText(ReportText("IDS_REPORT41", "Report") + QStringLiteral(" ") + d.strReportDate, &date,
                 DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    m_pOldFont = dc->SelectFont(*m_fontArial70);
    CRect diagnosis = l.diagnosis;
    // Whole lines above the signatures only: a longer text ends with an
    // ellipsis instead of a line cut through.
    const int rows = (diagnosis.bottom - diagnosis.top) / std::max(1, dc->GetTextMetrics().tmHeight);
    const QStringList lines = Tx46FitLines(d.strDiagnosis, FontFromLogFont(dc->GetCurrentFont()),
                                           dc->Painter() ? dc->Painter()->device() : nullptr, diagnosis.Width(), rows);
    dc->DrawText(lines.join(QLatin1Char('\n')), &diagnosis, DT_NOPREFIX);
    dc->SelectFont(m_pOldFont);
    return 1;
}

int CTx41PrintView::DrawReportTitle(CDC* dc, CRect rect) {
    m_pOldFont = dc->SelectFont(*m_fontVerdana90);
    // A line wider than the page ends in an ellipsis rather than losing both ends.
    dc->DrawText(m_record.Diagnosis.strTitle, &rect, DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc->SelectFont(m_pOldFont);
    return 1;
}

void CTx41PrintView::DrawPageNumber(CDC* dc, CPrintInfo* info) {
    m_pOldFont = dc->SelectFont(*m_fontArial70);
    CRect box = Tx41PageNumberRect(info->m_rectDraw);
    dc->DrawText(QString::asprintf("- %d -", info->m_nCurPage), &box, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    dc->SelectFont(m_pOldFont);
}

void CTx41PrintView::DrawReportComment(CDC* dc, CPrintInfo* info) {
    const QString text = ReportText("IDS_REPORT_COMMENT", "Report");
    m_pOldFont = dc->SelectFont(*m_fontArial45);
    const QPoint at = Tx41CommentOrigin(info->m_rectDraw);
    dc->TextOut(at.x(), at.y(), text);
    dc->SelectFont(m_pOldFont);
}

// ---- severity bars ----

int CTx41PrintView::DrawAhiBar(CDC* dc, CRect rect) {
    const float ahi = m_record.Breath.fAHI;
    m_pOldFont = dc->SelectFont(*m_fontArial70);
    dc->TextOut(rect.left, rect.top,
                QString::asprintf("%s:%.2f", qUtf8Printable(ReportText("IDS_REPORT1", "Report")), static_cast<double>(ahi)));
    m_pOldFont = dc->SelectFont(*m_fontArial55);
    const FlowParams flow = g_pSettingsSet ? g_pSettingsSet->m_FlowParams : FlowParams();
    qCDebug(lcTx41Report, "%d, %d, %d", flow.MildThres, flow.ModerateThres, flow.SevereThres);
    const SeverityBarGeometry g =
        SeverityBarLayout(SeverityScale::Ahi, rect, ahi, flow.MildThres, flow.ModerateThres, flow.SevereThres);
    qCDebug(lcTx41Report, "nPoint = %d, rtIn.left + nPoint=%d", g.marker - g.x0, g.marker);
    DrawSeverityBar(dc, SeverityScale::Ahi, g, ahi, {flow.MildThres, flow.ModerateThres, flow.SevereThres});
    dc->SelectFont(m_pOldFont);
    return 1;
}

int CTx41PrintView::DrawLowestSpO2Bar(CDC* dc, CRect rect) {
    const int lowest = m_record.SpO2.nLowestSpO2;
    const QString label =
        QString::asprintf("%s:%d", qUtf8Printable(ReportText("IDS_STRING61725", "Report")), lowest);
    DrawTextSpO2(dc, label, rect.left, rect.top, PointFontLike(*m_fontArial70, QStringLiteral("Times New Roman"), 500),
                 dc->GetTextColor(), false);
    const LOGFONT old = dc->SelectFont(*m_fontArial55);
    const SpO2Params spo2 = g_pSettingsSet ? g_pSettingsSet->m_SpO2Params : SpO2Params();
    qCDebug(lcTx41Report, "%d, %d, %d", spo2.MildThres, spo2.ModerateThres, spo2.SevereThres);
    const SeverityBarGeometry g = SeverityBarLayout(SeverityScale::LowestSpO2, rect, lowest, spo2.MildThres,
                                                    spo2.ModerateThres, spo2.SevereThres);
    DrawSeverityBar(dc, SeverityScale::LowestSpO2, g, lowest, {spo2.MildThres, spo2.ModerateThres, spo2.SevereThres});
    dc->SelectFont(old);
    return 1;
}

// ---- charts ----

int CTx41PrintView::DrawSpO2Distribution(CDC* dc, CRect rect) {
    double values[50];
    values[0] = 100.0;
    for (int i = 1; i < 50; ++i) values[i] = GetHistogramShare(0, 100 - i) * 100.0;
    CSpO2DistributionChart().Draw(dc, rect.left, rect.top, rect.right, rect.bottom, values, 50);
    return 1;
}

int CTx41PrintView::DrawSpO2Bands(CDC* dc, CRect rect) {
    double values[10];
    for (int i = 0; i < 10; ++i) values[i] = GetHistogramShare((19 - i) * 5, (20 - i) * 5);
    CSpO2BandChart().Draw(dc, rect.left, rect.top, rect.right, rect.bottom, values, 10);
    return 1;
}

int CTx41PrintView::DrawBreathPanel(CDC* dc, CRect rect) {
    if (!dc) return 0;
    const float a = m_record.Breath.fApneaPercent, h = m_record.Breath.fHypopneaPercent;
    const BreathPanelShares shares = BreathPanelSharesOf(a, h);
    const CRect space(0, 0, 160, 205);
    const CRect legendPanel(10, 155, 150, 200);

    CPiePanelChart panel;
    panel.SetStartOffset(0.0);
    panel.SetCorner(30, 30);
    panel.SetSpace(space);
    panel.SetLineStyle(PS_SOLID);
    panel.SetLineWidth(3);
    panel.SetLineColor(RGB(160, 180, 220));
    panel.SetBackColor(RGB(255, 255, 255));
    const struct {
        float fraction;
        COLORREF colour;
        const char* key;
        const QString& text;
        CRect legend, box;
    } slices[] = {
        {shares.normal * 0.01f, RGB(199, 247, 213), "IDS_NORMAL_RESPITORY", shares.normalText, CRect(25, 155, 150, 170),
         CRect(10, 158, 20, 168)},
        {a * 0.01f, RGB(254, 117, 151), "IDS_STRING61720", shares.apneaText, CRect(25, 170, 150, 185), CRect(10, 173, 20, 183)},
        {h * 0.01f, RGB(254, 167, 201), "IDS_STRING61721", shares.hypopneaText, CRect(25, 185, 150, 200),
         CRect(10, 188, 20, 198)},
    };
    const ChartMapping m(space, rect);
    QStringList texts;
    for (const auto& s : slices) texts.append(ReportText(s.key, "Report") + s.text);
    // A legend row too long for its panel (a share of 100.00 %) sets all rows smaller.
    const ChartTextStyle labelStyle = ArialStyle(90);
    ChartTextStyle legendStyle = labelStyle;
    if (m.valid) {
        const CRect row = m.Map(slices[0].legend);
        const double f = static_cast<double>(row.Height()) / slices[0].legend.Height();
        const int room = m.Map(CRect(slices[0].legend.left, 0, legendPanel.right - 2, 0)).Width();
        const LOGFONT old = dc->SelectFont(PointFontIndirect(ChartFont(legendStyle, f)));
        int widest = 0;
        for (const QString& t : texts) widest = std::max(widest, dc->GetTextExtent(t).width());
        dc->SelectFont(old);
        if (widest > room && room > 0)
            legendStyle.FontSize = std::max(1, static_cast<int>(legendStyle.FontSize * static_cast<double>(room) / widest));
    }
    for (size_t i = 0; i < std::size(slices); ++i) {
        const auto& s = slices[i];
        PieSliceDesc d;
        d.Space = CRect(15, 10, 140, 140);
        // The slice's label (what it is and how much of the time it takes) is drawn below.
        d.Sweep = s.fraction;
        d.LegendSpace = s.legend;
        d.LegendBoxRect = s.box;
        d.LegendText = texts[static_cast<qsizetype>(i)];
        d.Style = legendStyle;
        d.LineColor = RGB(189, 189, 189);
        d.FillColor = s.colour;
        panel.AddSlice(d);
    }
    panel.SetLegendPanel(legendPanel, PS_DOT, 1, RGB(0, 0, 0), RGB(250, 250, 250), 10, 10);
    if (!panel.Draw(dc, rect.left, rect.top, rect.right, rect.bottom, 0, true, true)) return 0;

    // A label centred at its slice can reach past the panel (a long name at
    // the side of the pie): it is moved in, above the legend.
    const CRect room = m.Map(CRect(space.left + 3, space.top + 3, space.right - 3, legendPanel.top - 2));
    const int mode = dc->SetBkMode(TRANSPARENT);
    for (size_t i = 0; i < panel.GetSlices().size(); ++i) {
        const CPieChart& s = *panel.GetSlices()[i];
        if (!s.Drawn() || !CPiePanelChart::LabelShown(s.Sweep)) continue;
        const QString& label = texts[static_cast<qsizetype>(i)];
        const LOGFONT old = dc->SelectFont(PointFontIndirect(ChartFont(labelStyle, m.sy)));
        const QSize size = dc->GetTextExtent(label);
        const QPoint c = s.LabelCentre(m.Map(s.Space));
        const int w = std::min(size.width(), room.Width()), ht = size.height();
        const int left = std::clamp(c.x() - w / 2, room.left, std::max(room.left, room.right - w));
        const int top = std::clamp(c.y() - ht / 2, room.top, std::max(room.top, room.bottom - ht));
        CRect box(left, top, left + w, top + ht);
        dc->DrawText(label, &box,
                     DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        dc->SelectFont(old);
    }
    dc->SetBkMode(mode);
    return 1;
}

int CTx41PrintView::SaveChartPictures(CDC* dc, const QString& folder) {
    const int dpiX = dc ? dc->GetDeviceCaps(LOGPIXELSX) : 96, dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : 96;
    auto picture = [&](int w, int h) {
        QImage image(std::max(1, w), std::max(1, h), QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(dpiX / 0.0254));
        image.setDotsPerMeterY(qRound(dpiY / 0.0254));
        image.fill(ColorFromRef(kPictureBackground));
        return image;
    };
    const int bw = m_rectBreathPanel.right - m_rectBreathPanel.left;
    const int bh = m_rectBreathPanel.bottom - m_rectBreathPanel.top;
    QImage breath = picture(bw, bh);
    {
        QPainter painter(&breath);
        CDC memory(&painter);
        DrawBreathPanel(&memory, CRect(0, 0, bw, bh));
    }
    SaveBitmapFile(breath, QDir(folder).filePath(QStringLiteral("breath.bmp")));

    const int dw = m_rectSpO2Distribution.right - m_rectSpO2Distribution.left;
    const int dh = m_rectSpO2Distribution.bottom - m_rectSpO2Distribution.top;
    const int bandWidth = m_rectSpO2Band.right - m_rectSpO2Band.left;
    const int bandHeight = m_rectSpO2Band.bottom - m_rectSpO2Band.top;
    QImage spo2 = picture(dw, dh + bandHeight);
    {
        QPainter painter(&spo2);
        CDC memory(&painter);
        DrawSpO2Distribution(&memory, CRect(0, 0, dw, dh));
        DrawSpO2Bands(&memory, CRect(0, dh, bandWidth, dh + bandHeight));
    }
    SaveBitmapFile(spo2, QDir(folder).filePath(QStringLiteral("spo2.bmp")));
    return 1;
}

int CTx41PrintView::DrawTrendPage(CDC* dc, CRect rect) {
    if (!g_pSettingsSet) return 0;
    const int textHeight = m_fontTimes ? m_fontTimes->lfHeight : 100;
    return ::DrawTrendPage(dc, rect, *g_pSettingsSet, g_eventStore, g_caseFiles, textHeight);
}

int CTx41PrintView::DrawWavePage(CDC* dc, CRect rect) {
    if (!g_pSettingsSet) return 0;
    return DrawWholeWavePage(dc, rect, g_eventStore, *g_pSettingsSet, g_caseFiles, true, WaveLabelRule::OwnName);
}

bool SaveTx41ChartPictures(const QString& caseFolder, const QString& folder) {
    if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
    const QDir out(folder);
    for (const char* name : {"breath.bmp", "spo2.bmp"}) QFile::remove(out.filePath(QLatin1String(name)));
    // The view reads the open case's folder.
    const QString openCase = g_strCaseFolder;
    g_strCaseFolder = caseFolder.endsWith('/') ? caseFolder : caseFolder + '/';
    {
        CTx41PrintView view;
        view.SetPictureFolder(folder);
        CPrintInfo info;
        constexpr int kDpi = 300;
        const QSize size = QPageSize(QPageSize::A4).sizePixels(kDpi);
        QImage page(size, QImage::Format_RGB32);
        page.setDotsPerMeterX(qRound(kDpi / 0.0254));
        page.setDotsPerMeterY(qRound(kDpi / 0.0254));
        page.fill(Qt::white);
        if (view.OnPreparePrinting(&info)) {
            QPainter painter(&page);
            CDC dc(&painter);
            view.OnBeginPrinting(&dc, &info);
            info.m_nCurPage = 1;
            info.m_rectDraw = CRect(0, 0, page.width(), page.height());
            view.OnPrint(&dc, &info);
            view.OnEndPrinting(&dc, &info);
        }
    }
    g_strCaseFolder = openCase;
    return QFile::exists(out.filePath(QStringLiteral("breath.bmp"))) && QFile::exists(out.filePath(QStringLiteral("spo2.bmp")));
}

ExportRequest MakeTx41ExportRequest(const QString& target, const tPRINT_REPORT_INFO_TX41& record,
                                    const QString& caseFolder, QString* problem) {
    const QString folder = QDir(caseFolder).filePath(QStringLiteral("res"));
    if (SaveTx41ChartPictures(caseFolder, folder)) return MakeExportRequest(target, record, caseFolder, folder);
    if (problem) *problem = ReportText("IDS_EXPORT_NO_CHARTS", "Excel");
    return MakeExportRequest(target, record, caseFolder);
}
