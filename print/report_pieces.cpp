#include "print/report_pieces.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>

#include "print/breath_section.h"
#include "print/event_statistics_section.h"
#include "print/heart_rate_section.h"
#include "print/longest_event_section.h"
#include "print/patient_info_section.h"
#include "print/pie_panel_chart.h"
#include "print/position_event_section.h"
#include "print/posture_chart_section.h"
#include "print/print_item_box.h"
#include "print/pulse_section.h"
#include "print/pulse_spo2_chart_section.h"
#include "print/recording_time_section.h"
#include "print/spo2_band_chart_section.h"
#include "print/spo2_cumulative_chart_section.h"
#include "print/start_date_section.h"
#include "print/type_data_table.h"

using namespace platform;

namespace {

// A night of a 52-year-old man with moderate obstructive apnea.
PatientInfoResult SamplePatient() {
    PatientInfoResult p;
    p.strName = QStringLiteral("张伟");
    p.strSex = QStringLiteral("Male");
    p.strPatientID = QStringLiteral("20261229-07");
    p.strDepartment = QStringLiteral("Respiratory");
    p.strHospitalNo = QStringLiteral("H-104233");
    p.strBedNo = QStringLiteral("12");
    p.nAge = 52;
    p.nHeight = 172;
    p.nWeight = 86;
    return p;
}

PulseStatBlock SamplePulse() {
    PulseStatBlock b;
    b.rec[0] = {68.4, 6.21, 51.0, 97.0};
    b.rec[1] = {70.2, 5.83, 55.0, 97.0};
    b.rec[2] = {66.1, 6.02, 51.0, 88.0};
    return b;
}

BreathStatBlock SampleBreath() {
    BreathStatBlock b;
    // 0 apneas, 1 OSA, 2 CSA, 3 MSA, 4 hypopnea, 5 all.
    const struct {
        int count;
        double perHour;
        int pos1, pos2, pos3, pos4, pos6;
    } rows[] = {{58, 8.1, 41, 3, 6, 8, 0},  {49, 6.9, 36, 2, 5, 6, 0}, {6, 0.8, 3, 1, 1, 1, 0},
                {3, 0.4, 2, 0, 0, 1, 0},    {77, 10.8, 52, 4, 9, 12, 0}, {135, 18.9, 93, 7, 15, 20, 0}};
    for (int i = 0; i < 6; ++i) {
        b.rec[i].count = rows[i].count;
        b.rec[i].perHour = rows[i].perHour;
        b.rec[i].inPos1 = rows[i].pos1;
        b.rec[i].inPos = {rows[i].pos2, rows[i].pos3, rows[i].pos4, rows[i].pos6};
    }
    return b;
}

PosStatBlock SamplePositions() {
    PosStatBlock b;
    // Records: code 1, 4, 2, 3, 6.
    const double shares[] = {46.3, 21.7, 5.2, 24.9, 1.9};
    for (int i = 0; i < 5; ++i) b.rec[i].share = shares[i];
    return b;
}

// SpO2 time shares of the same night (highest band first).
const double kBands[10] = {0.412, 0.318, 0.142, 0.071, 0.032, 0.013, 0.007, 0.003, 0.002, 0.0};

std::vector<double> SampleCumulative() {
    std::vector<double> v(50);
    v[0] = 100.0;
    double below = 100.0;
    for (int i = 1; i < 50; ++i) {
        // Each percent lower holds fewer samples, steeply at first.
        below *= i < 6 ? 0.82 : (i < 15 ? 0.72 : 0.55);
        v[i] = below;
    }
    return v;
}

ReportPiece Table(const QString& name, int w, int h, std::function<void(CDC*, CRect)> draw) {
    return ReportPiece{name, w, h, std::move(draw)};
}

}  // namespace

std::vector<ReportPiece> SampleReportPieces() {
    std::vector<ReportPiece> pieces;
    pieces.push_back(Table("patient_info", 1600, 216, [](CDC* dc, CRect r) {
        CPatientInfoSection s;
        s.SetPatientInfo(SamplePatient());
        s.Draw(dc, r);
    }));
    pieces.push_back(Table("start_date", 640, 90, [](CDC* dc, CRect r) {
        CStartDateSection().Draw(dc, r, QStringLiteral("2026-12-28"));
    }));
    pieces.push_back(Table("recording_time", 1200, 240, [](CDC* dc, CRect r) {
        CRecordingTimeSection().Draw(dc, r, QStringLiteral("22:14:05"), QStringLiteral("06:32:40"),
                                     QStringLiteral("08:18:35"), QStringLiteral("22:41:00"),
                                     QStringLiteral("06:05:30"), QStringLiteral("07:24:30"));
    }));
    pieces.push_back(Table("breath", 1000, 90, [](CDC* dc, CRect r) {
        CBreathSection().Draw(dc, r, QStringLiteral("6841"), QStringLiteral("15.4"));
    }));
    pieces.push_back(Table("event_statistics", 1600, 260, [](CDC* dc, CRect r) {
        CEventStatisticsSection().Draw(dc, r, QStringLiteral("58"), QStringLiteral("00:21:46"), QStringLiteral("4.9%"),
                                       QStringLiteral("8.1"), QStringLiteral("77"), QStringLiteral("00:31:12"),
                                       QStringLiteral("7.0%"), QStringLiteral("10.8"));
    }));
    pieces.push_back(Table("longest_event", 1100, 280, [](CDC* dc, CRect r) {
        CLongestEventSection().Draw(dc, r, QStringLiteral("58 s"), QStringLiteral("03:12:44"), QStringLiteral("79%"),
                                    QStringLiteral("71 s"), QStringLiteral("04:55:02"), QStringLiteral("83%"));
    }));
    pieces.push_back(Table("pulse", 1600, 100, [](CDC* dc, CRect r) {
        CPulseSection().Draw(dc, r, QStringLiteral("97 (04:56:10)"), QStringLiteral("51 (02:10:33)"),
                             QStringLiteral("68"));
    }));
    pieces.push_back(Table("heart_rate", 1400, 300, [](CDC* dc, CRect r) {
        const PulseStatBlock b = SamplePulse();
        CHeartRateSection s;
        s.SetStatistics(&b);
        s.Draw(dc, r);
    }));
    pieces.push_back(Table("position_events", 2600, 520, [](CDC* dc, CRect r) {
        const BreathStatBlock breath = SampleBreath();
        const PosStatBlock pos = SamplePositions();
        CPositionEventSection s;
        s.SetBlocks(&breath, &pos);
        s.Draw(dc, r);
    }));
    pieces.push_back(Table("spo2_table", 1400, 1000, [](CDC* dc, CRect r) {
        const QStringList texts = {"9.42",  "68",       "95",       "94",       "41",       "6",        "17",
                                   "--",    "64",       "86",       "--",       "00:38:20", "03:12:58", "--",
                                   "--",    "00:24:10", "00:02:35", "03:13:20", "34",       "04:55:40",
                                   "--",    "00:51:05"};
        CTypeDataTable().DrawSpO2Table(dc, r.left, r.top, r.right, r.bottom, texts);
    }));
    pieces.push_back(Table("item_box", 1600, 46, [](CDC* dc, CRect r) {
        CPrintItemBox box(QStringLiteral("SpO2"),
                          CRect(0, 0, 700, 20), CRect(10, 0, 150, 20), PS_SOLID, 2, 0xFAFFFF, 20, 20,
                          QStringLiteral("Arial"), 120, 0, 0, 1, 0, 0xFFFFFF, CRect(0, 0, 700, 20), PS_NULL, 1,
                          0xFFFF, 0xD5BC26);
        box.Paint(dc, r, true);
    }));
    pieces.push_back(Table("posture_chart", 1600, 640, [](CDC* dc, CRect r) {
        const double f[5] = {0.052, 0.463, 0.217, 0.249, 0.019};
        CPostureChartSection().Draw(dc, r.left, r.top, r.right, r.bottom, f, 5);
    }));
    pieces.push_back(Table("pulse_spo2_chart", 1600, 240, [](CDC* dc, CRect r) {
        CPulseSpO2ChartSection s;
        s.Chart.Draw(dc, r.left, r.top, r.right, r.bottom, false, true, true, true);
    }));
    pieces.push_back(Table("spo2_band_chart", 1600, 640, [](CDC* dc, CRect r) {
        SpO2BandChartSection().Draw(dc, r, kBands, 10);
    }));
    pieces.push_back(Table("spo2_cumulative_chart", 1600, 640, [](CDC* dc, CRect r) {
        const std::vector<double> v = SampleCumulative();
        SpO2CumulativeChartSection().Draw(dc, r, v.data(), static_cast<int>(v.size()));
    }));
    pieces.push_back(Table("respiration_pie", 1500, 800, [](CDC* dc, CRect r) {
        CPiePanelChart pie;
        pie.SetSpace(CRect(0, 0, 300, 160));
        pie.SetLegendPanel(CRect(170, 20, 290, 140), PS_SOLID, 1, 0xBDBDBD, 0xF4F4F4, 10, 10);
        const struct {
            const char* key;
            const char* section;
            float share;
            COLORREF colour;
        } slices[] = {{"Obstructive Apnea(OA)", "Mark Manage", 0.363f, 0x3C3CD2},
                      {"Central Apnea(CA)", "Mark Manage", 0.044f, 0x3CB43C},
                      {"Mixed Apnea(MA)", "Mark Manage", 0.022f, 0xD2963C},
                      {"Hypopnea(H)", "Mark Manage", 0.571f, 0x3CC8E6}};
        int i = 0;
        for (const auto& s : slices) {
            PieSliceDesc d;
            d.Space = CRect(20, 20, 140, 140);
            d.Label = QString::asprintf("%.1f%%", s.share * 100.0);
            d.Sweep = s.share;
            d.LegendSpace = CRect(200, 30 + 27 * i, 290, 50 + 27 * i);
            d.LegendBoxRect = CRect(180, 34 + 27 * i, 192, 46 + 27 * i);
            d.LegendText = ReportText(s.key, s.section);
            d.Style = ArialStyle(80);
            d.FillColor = s.colour;
            pie.AddSlice(d);
            ++i;
        }
        pie.Draw(dc, r.left, r.top, r.right, r.bottom, 0, true, true);
    }));
    return pieces;
}

bool WriteReportPieces(const QString& folder, QStringList* written, QString* error) {
    if (!QDir().mkpath(folder)) {
        if (error) *error = QStringLiteral("cannot create the folder %1").arg(folder);
        return false;
    }
    const QDir dir(folder);
    const std::vector<ReportPiece> pieces = SampleReportPieces();
    for (const ReportPiece& p : pieces) {
        QImage image(p.width + 40, p.height + 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::TextAntialiasing, true);
            CDC dc(&painter);
            p.draw(&dc, CRect(20, 20, 20 + p.width, 20 + p.height));
        }
        const QString path = dir.filePath(p.name + QStringLiteral(".png"));
        if (!image.save(path, "PNG")) {
            if (error) *error = QStringLiteral("cannot write %1").arg(path);
            return false;
        }
        if (written) *written << path;
    }
    const QString pdfPath = dir.filePath(QStringLiteral("pieces.pdf"));
    QPdfWriter pdf(pdfPath);
    pdf.setResolution(300);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&pdf)) {
        if (error) *error = QStringLiteral("cannot write %1").arg(pdfPath);
        return false;
    }
    CDC dc(&painter);
    const int width = pdf.width();
    int y = 0;
    for (const ReportPiece& p : pieces) {
        // Narrow pieces keep their proportions at a share of the page width.
        const int w = std::min(width, width * p.width / 1600);
        const int height = w * p.height / p.width;
        if (y > 0 && y + height > pdf.height()) {
            pdf.newPage();
            y = 0;
        }
        p.draw(&dc, CRect(0, y, w, y + height));
        y += height + width / 30;
    }
    if (!painter.end()) {
        if (error) *error = QStringLiteral("cannot write %1").arg(pdfPath);
        return false;
    }
    if (written) *written << pdfPath;
    return true;
}
