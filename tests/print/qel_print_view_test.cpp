#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "print/print_job.h"
#include "print/print_view_factory.h"
#include "print/qel320_print_view.h"
#include "print/qel_print_view.h"
#include "results/report_header.h"
#include "tests/print/print_test_home.h"

using namespace platform;
using printtest::LanguageHome;

namespace {

constexpr int kSeconds = 2 * 3600;

void WriteSamples(const QString& path, int count, double hz, double amplitude) {
    QByteArray bytes(count * 2, '\0');
    for (int i = 0; i < count; ++i) {
        const auto v = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i)));
        bytes[2 * i] = static_cast<char>(v & 0xFF);
        bytes[2 * i + 1] = static_cast<char>((v >> 8) & 0xFF);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A small case the QEL views draw: result files with known values, three
// channel files, events with sleep marks, in the globals a print job reads.
class QelCase {
public:
    explicit QelCase(const QString& model) {
        g_strProject = model;
        SetupSettingsSet(vtest::SourceHome() + "/config/sysconfig.xml");
        QDir().mkpath(m_dir.file("res"));
        QDir().mkpath(m_dir.file("flt"));
        g_strCaseFolder = m_dir.path() + "/";

        QelPatientInfo p;
        p.strName = QStringLiteral("王芳");
        p.strCaseID = QStringLiteral("P-0042");
        p.nAge = 57;
        p.strSex = QStringLiteral("F");
        p.strHeight = QStringLiteral("170");
        p.strWeight = QStringLiteral("70");
        p.strRecordStart = QStringLiteral("2026-03-09 22:30:00");
        p.strRecordEnd = QStringLiteral("2026-03-10 00:30:00");
        p.strTotalTime = QStringLiteral("02:00:00");
        p.strField42 = QStringLiteral("H-7");
        p.strField43 = QStringLiteral("12");
        p.strField61682 = QStringLiteral("Sleep lab");
        EXPECT_TRUE(WriteResultRecord(m_dir.file("res/patientInf.res"), p, StreamOutQelPatientInfo));
        QelBreathResult b;
        b.n[1] = 1730;
        b.n[2] = 14;
        b.n[5] = 23;
        b.d[8] = 11.5;
        b.d[36] = 4.25;
        b.n[33] = 9;
        b.s[9] = QStringLiteral("00:00:41");
        b.s[10] = QStringLiteral("23:12:05");
        b.n[11] = 81;
        for (int f = 12; f <= 32; ++f) b.n[static_cast<size_t>(f)] = f;
        EXPECT_TRUE(WriteResultRecord(m_dir.file("res/breath.res"), b, StreamOutQelBreathResult));
        QelSpO2Result s;
        s.n = {6, 79, 95, 31};
        s.dODI = 15.5;
        for (int i = 0; i < 35; ++i) s.s[static_cast<size_t>(i)] = QString::asprintf("%d.%d", i, i % 10);
        EXPECT_TRUE(WriteResultRecord(m_dir.file("res/spo2.res"), s, StreamOutQelSpO2Result));
        QelPulseResult pr;
        pr.nMaxPulse = 118;
        pr.strMaxPulseTime = QStringLiteral("23:40:10");
        pr.nMinPulse = 48;
        pr.strMinPulseTime = QStringLiteral("00:05:00");
        pr.nAvgPulse = 66;
        EXPECT_TRUE(WriteResultRecord(m_dir.file("res/Pulse.res"), pr, StreamOutQelPulseResult));
        QByteArray hr(44, '\0');
        const int32_t values[11] = {0, 0, 0, 0, 121, 45, 200 * 600, 200 * 3600, 63, 0, 0};
        for (int i = 0; i < 11; ++i)
            for (int k = 0; k < 4; ++k) hr[i * 4 + k] = static_cast<char>((values[i] >> (8 * k)) & 0xFF);
        QFile f(m_dir.file("res/HR.res"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(hr);
        f.close();

        // Three channels, numbered as the overview of either model asks for some of them.
        std::vector<ChannelInfo> channels;
        const struct {
            int id;
            const char* name;
            int rate;
            double hz;
        } plan[] = {{1, "Flow", 10, 0.25}, {2, "SpO2", 1, 0.01}, {3, "Ecg", 50, 1.0}};
        CShowChanStyle& styles = g_pSettingsSet->m_ShowChanStyle;
        styles.GetStyles().clear();
        for (const auto& c : plan) {
            ChannelInfo info;
            info.ID = c.id;
            info.Name = c.name;
            info.Samples = c.rate;
            info.DigiMin = -32768;
            info.DigiMax = 32767;
            info.PhysiMin = -100;
            info.PhysiMax = 100;
            channels.push_back(info);
            tCHAN_STYLE style;
            style.ID = c.id;
            style.Name = c.name;
            style.Color = RGB(0, 0, 200);
            style.DispMin = -100;
            style.DispMax = 100;
            styles.GetStyles().push_back(style);
            WriteSamples(m_dir.file(QStringLiteral("flt/%1.flt").arg(c.name)), c.rate * kSeconds, c.hz / c.rate, 20000);
        }
        g_pSettingsSet->m_ChannelList.m_vecChannels = channels;

        CCaseRecord record;
        record.m_tRecordStart = QDateTime(QDate(2026, 3, 9), QTime(22, 30, 0));
        record.m_tRecordEnd = record.m_tRecordStart.addSecs(kSeconds);
        SetPatientInfo(record);
        g_caseFiles.Reset();
        g_caseFiles.SetRecordStartTime(record.m_tRecordStart);
        g_caseFiles.SetRecordLength(kSeconds);
        std::vector<CaseChannel> cc;
        for (const auto& c : plan) cc.push_back({c.id, c.name, c.rate});
        g_caseFiles.SetChannels(cc);
        g_caseFiles.SetFolder(m_dir.file("flt"));
        g_caseFiles.BuildFilterFileList();
        EXPECT_EQ(g_caseFiles.OpenMappings(0, 0), 0);

        // Events on the channels of the overview, and the sleep marks.
        std::vector<EventTypeRecord> types;
        for (const MarkRecord& m : g_pSettingsSet->m_MarkSettings.GetMarks()) {
            EventTypeRecord t;
            t.mark = m;
            const int id = m.MarkID;
            if (id == g_EventMarkCodes.SleepBegin) t.events = {{id, 0, 0, 600000, 0}};
            else if (id == g_EventMarkCodes.SleepEnd) t.events = {{id, 0, 6900000, 7000000, 0}};
            else if (id == g_EventMarkCodes.ExceptionSeg) t.events = {{id, 0, 1000000, 1061500, 0}};
            else
                for (int k = 0; k < 12; ++k) t.events.push_back({id, 1, 700000 + k * 500000 + id * 9000, 700000 + k * 500000 + id * 9000 + 40000, 0});
            types.push_back(t);
        }
        g_eventStore.SetTypeRecords(types);
        g_ReportHeader = ReportHeader();
    }
    ~QelCase() {
        g_caseFiles.Reset();
        g_eventStore.SetTypeRecords({});
        DeleteSettingsSet();
        ResetPatientInfo();
        ResetReportHeader();
        ResetAppGlobals();
    }
    QString file(const QString& name) const { return m_dir.file(name); }

private:
    vtest::TempDir m_dir;
};

// The pages of a job, each drawn onto its own image at a printer-like resolution.
std::vector<QImage> RenderPages(CPrintView* view, int dpi, int lastPage = 0) {
    const QSize size = QPageSize(QPageSize::A4).sizePixels(dpi);
    const int dpm = qRound(dpi / 0.0254);
    auto blank = [&]() {
        QImage image(size, QImage::Format_RGB32);
        image.setDotsPerMeterX(dpm);
        image.setDotsPerMeterY(dpm);
        image.fill(Qt::white);
        return image;
    };
    CPrintInfo info;
    EXPECT_TRUE(view->OnPreparePrinting(&info));
    QImage scratch = blank();
    {
        QPainter p(&scratch);
        CDC dc(&p);
        view->OnBeginPrinting(&dc, &info);
    }
    std::vector<QImage> pages;
    const int last = lastPage ? lastPage : info.GetMaxPage();
    for (int page = 1; page <= last; ++page) {
        QImage image = blank();
        {
            QPainter p(&image);
            CDC dc(&p);
            info.m_nCurPage = page;
            info.m_rectDraw = CRect(0, 0, image.width(), image.height());
            view->OnPrint(&dc, &info);
        }
        pages.push_back(image);
    }
    {
        QPainter p(&scratch);
        CDC dc(&p);
        view->OnEndPrinting(&dc, &info);
    }
    return pages;
}

// Share of non-white pixels in a band of rows (fractions of the height).
double Ink(const QImage& image, double from, double to) {
    int ink = 0, all = 0;
    for (int y = static_cast<int>(from * image.height()); y < static_cast<int>(to * image.height()); ++y)
        for (int x = 0; x < image.width(); x += 2, ++all) ink += image.pixel(x, y) != qRgb(255, 255, 255);
    return all ? static_cast<double>(ink) / all : 0;
}

void Save(const std::vector<QImage>& pages, const QString& name) {
    const QString folder = QStringLiteral(VANTORIX_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    for (size_t i = 0; i < pages.size(); ++i) pages[i].save(QStringLiteral("%1/%2_page%3.png").arg(folder, name).arg(i + 1));
}

}  // namespace

TEST(QelPrintView, FactoryMakesBothViewsByClassName) {
    EXPECT_NE(dynamic_cast<CQelPrintView*>(CreatePrintView("CQelPrintView").get()), nullptr);
    EXPECT_NE(dynamic_cast<CQel320PrintView*>(CreatePrintView("CQel320PrintView").get()), nullptr);
    EXPECT_EQ(PrintViewClassFor("PSG"), "CQel320PrintView");
    EXPECT_EQ(PrintViewClassFor("qel310"), "CQelPrintView");
}

TEST(QelPrintView, JobOnAPdfHasThreePages) {
    LanguageHome home;
    QelCase qel(QStringLiteral("QEL320"));
    CQel320PrintView view;
    QPdfWriter pdf(qel.file("report.pdf"));
    pdf.setResolution(600);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    EXPECT_EQ(RunPrintJob(&view, &pdf), 3);
    EXPECT_FALSE(view.HasReportFonts());  // deleted at the end of the job
    EXPECT_EQ(view.m_patientInfo.strCaseID, "P-0042");
    EXPECT_EQ(view.m_breathResult.n[5], 23);
    EXPECT_EQ(view.m_spo2Result.n[1], 79);
}

TEST(QelPrintView, PagesInBothLanguagesAndModels) {
    for (const char* language : {"English", "Chinese"}) {
        LanguageHome home{QString::fromLatin1(language)};
        for (const char* model : {"QEL320", "QEL310"}) {
            QelCase qel(QString::fromLatin1(model));
            std::unique_ptr<CPrintView> view = CreatePrintView(PrintViewClassFor(model));
            ASSERT_TRUE(view);
            const std::vector<QImage> pages = RenderPages(view.get(), 150);
            ASSERT_EQ(pages.size(), 3u);
            Save(pages, QStringLiteral("qel_%1_%2").arg(model, language).toLower());
            for (size_t i = 0; i < pages.size(); ++i) {
                EXPECT_GT(Ink(pages[i], 0.1, 0.9), 0.01) << model << " page " << i + 1;
                EXPECT_GT(Ink(pages[i], 0.96, 0.995), 0.0) << "page frame, " << model << " page " << i + 1;
            }
        }
    }
}

TEST(QelPrintView, SameFilesGiveTheSamePageAndAMissingPageOnlyTheFrame) {
    LanguageHome home;
    QelCase qel(QStringLiteral("QEL310"));
    CQelPrintView view;
    const std::vector<QImage> first = RenderPages(&view, 100, 1);
    const std::vector<QImage> second = RenderPages(&view, 100, 1);
    EXPECT_EQ(first[0], second[0]);
    EXPECT_EQ(view.m_pulseResult.nMaxPulse, 118);

    // Page 4: logo, page number and company line only.
    const std::vector<QImage> four = RenderPages(&view, 100, 4);
    EXPECT_EQ(Ink(four[3], 0.0, 0.96), 0.0);
    EXPECT_GT(Ink(four[3], 0.96, 0.995), 0.0);
}

TEST(QelPrintView, MissingResultFilesStillDrawTheRest) {
    LanguageHome home;
    QelCase qel(QStringLiteral("QEL320"));
    for (const char* name : {"res/patientInf.res", "res/spo2.res", "res/HR.res"}) QFile::remove(qel.file(name));
    CQel320PrintView view;
    const std::vector<QImage> pages = RenderPages(&view, 100, 1);
    EXPECT_TRUE(view.m_patientInfo.strCaseID.isEmpty());
    EXPECT_GT(Ink(pages[0], 0.1, 0.5), 0.005);  // the breath section is there
}

namespace {

// A program folder of its own: the shipped language files, a SysSetting.ini
// with a two-line title, and whatever logo the test puts there.
class FrameHome {
public:
    FrameHome() : m_old(qgetenv("VANTORIX_HOME")) {
        QDir().mkpath(m_dir.file("language"));
        for (const char* lng : {"English.lng", "Chinese.lng"})
            QFile::copy(vtest::SourceHome() + "/language/" + lng, m_dir.file(QStringLiteral("language/") + lng));
        QFile ini(m_dir.file("SysSetting.ini"));
        EXPECT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Report Title]\ntitle=First Hospital++Sleep Centre\n");
        ini.close();
        qputenv("VANTORIX_HOME", m_dir.path().toUtf8());
    }
    ~FrameHome() { qputenv("VANTORIX_HOME", m_old); }
    QString file(const QString& name) const { return m_dir.file(name); }

private:
    vtest::TempDir m_dir;
    QByteArray m_old;
};

void WriteLogo(const QString& path, QColor colour) {
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(colour);
    ASSERT_TRUE(logo.save(path, "BMP"));
}

}  // namespace

TEST(QelPrintView, LogoComesFromTheProgramFolderAndABrokenOneLeavesItsPlaceEmpty) {
    LanguageHome language;
    QelCase qel(QStringLiteral("QEL320"));
    FrameHome home;
    WriteLogo(home.file("Logo.bmp"), Qt::red);
    // A logo in the working directory is not the program's.
    const QString oldDir = QDir::currentPath();
    vtest::TempDir elsewhere;
    WriteLogo(elsewhere.file("Logo.bmp"), Qt::green);
    QDir::setCurrent(elsewhere.path());
    for (int which = 0; which < 2; ++which) {
        std::unique_ptr<CPrintView> view = CreatePrintView(which ? "CQelPrintView" : "CQel320PrintView");
        const std::vector<QImage> pages = RenderPages(view.get(), 100, 2);
        for (const QImage& page : pages) {
            const QPoint inBox((9 * page.width()) / 100, (98 * page.height()) / 100);
            EXPECT_EQ(page.pixel(inBox), qRgb(255, 0, 0)) << which;
        }
    }
    QDir::setCurrent(oldDir);

    QFile broken(home.file("Logo.bmp"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("BM not a bitmap");
    broken.close();
    CQelPrintView view;
    const std::vector<QImage> pages = RenderPages(&view, 100, 2);
    const QImage& page = pages[1];
    for (int x = (8 * page.width()) / 100; x < (11 * page.width()) / 100; ++x)
        EXPECT_EQ(page.pixel(x, (98 * page.height()) / 100), qRgb(255, 255, 255)) << x;
}

TEST(QelPrintView, TitleFromTheProgramSettingsWithItsLineBreak) {
    LanguageHome language;
    QelCase qel(QStringLiteral("QEL310"));
    FrameHome home;
    CQelPrintView view;
    const std::vector<QImage> pages = RenderPages(&view, 100, 1);
    EXPECT_EQ(view.m_szReportTitle, QStringLiteral("First Hospital\r\nSleep Centre"));
    // Two title lines: ink in two separate bands at the top of the page.
    const QImage& page = pages[0];
    std::vector<bool> rows;
    for (int y = page.height() / 40; y < page.height() / 40 + (8 * page.height()) / 100; ++y) {
        bool ink = false;
        for (int x = page.width() / 4; x < (3 * page.width()) / 4 && !ink; ++x) ink = page.pixel(x, y) != qRgb(255, 255, 255);
        rows.push_back(ink);
    }
    int bands = 0;
    for (size_t i = 0; i < rows.size(); ++i) bands += rows[i] && (i == 0 || !rows[i - 1]);
    EXPECT_EQ(bands, 2);
}
