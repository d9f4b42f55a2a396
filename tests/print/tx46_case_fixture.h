#pragma once

// An open TX46 case for the report view: the shipped program folder (texts,
// configuration, event types), a settings set of the model, seven channel
// files of a synthetic night, events in the store and the six result files
// with known values.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "print/tx46_print_view.h"
#include "results/report_data_record.h"
#include "results/report_header.h"
#include "results/result_cache_files.h"
#include "tests/print/print_test_home.h"
#include "tests/support/temp_dir.h"

namespace tx46test {

struct ChannelDef {
    const char* name;
    int rate;
    int digiMin, digiMax;
    double physMin, physMax;
};

// Channels 1 to 7 of the model's display styles.
inline const ChannelDef kChannels[7] = {
    {"Flow", 10, -2048, 2047, -1000, 1000}, {"Thorax", 10, -2048, 2047, -1000, 1000},
    {"Abdom", 10, -2048, 2047, -1000, 1000}, {"SpO2", 1, 0, 100, 0, 100},
    {"Pulse", 1, 0, 250, 0, 250},            {"Pos", 1, 0, 6, 0, 6},
    {"Snore", 10, -2048, 2047, -1000, 1000}};

class Tx46CaseTest : public ::testing::Test {
protected:
    explicit Tx46CaseTest(const char* language = "English") : m_home(QString::fromLatin1(language)) {}

    void SetUp() override {
        m_oldProject = g_strProject;
        g_strProject = QStringLiteral("TX46");
        g_strCaseFolder = m_dir.path() + QLatin1Char('/');
        QDir(m_dir.path()).mkpath(QStringLiteral("flt"));
        QDir(m_dir.path()).mkpath(QStringLiteral("res"));
        SetReportClock([] { return QDateTime(QDate(2026, 12, 6), QTime(9, 15, 0)); });
        ResetReportHeader();
        ResetPatientInfo();
        ASSERT_NE(SetupSettingsSet(vtest::SourceHome() + QStringLiteral("/config/sysconfig.xml")), nullptr);
        // The event-type names in the language of the test.
        g_pSettingsSet->m_LanguageTexts.m_strLanguage = g_strLanguage;
        g_pSettingsSet->m_LanguageTexts.Load();
        g_pSettingsSet->m_HospitalInfo.Name = QStringLiteral("Riverside Sleep Centre");
        g_pSettingsSet->m_FlowParams.MildThres = 5;
        g_pSettingsSet->m_FlowParams.ModerateThres = 15;
        g_pSettingsSet->m_FlowParams.SevereThres = 30;
        g_pSettingsSet->m_SpO2Params.MildThres = 90;
        g_pSettingsSet->m_SpO2Params.ModerateThres = 85;
        g_pSettingsSet->m_SpO2Params.SevereThres = 80;
        g_eventStore.Clear(0);
        g_eventStore.SetMarkSettings(&g_pSettingsSet->m_MarkSettings);
        g_eventStore.SyncTypes();
    }

    void TearDown() override {
        g_caseFiles.Reset();
        g_eventStore.Clear(0);
        g_eventStore.SetMarkSettings(nullptr);
        DeleteSettingsSet();
        ResetReportHeader();
        ResetPatientInfo();
        SetReportClock(nullptr);
        g_strCaseFolder.clear();
        g_strProject = m_oldProject;
    }

    // The channel files of a night of the given length, mapped as the open
    // case's; channels listed in skip get neither a record nor a file.
    void WriteNight(int seconds, const std::vector<int>& skip = {}) {
        std::vector<ChannelInfo> infos;
        std::vector<CaseChannel> channels;
        for (int id = 1; id <= 7; ++id) {
            if (std::find(skip.begin(), skip.end(), id) != skip.end()) continue;
            const ChannelDef& c = kChannels[id - 1];
            ChannelInfo info;
            info.ID = id;
            info.Name = QString::fromLatin1(c.name);
            info.Samples = c.rate;
            info.DigiMin = c.digiMin;
            info.DigiMax = c.digiMax;
            info.PhysiMin = c.physMin;
            info.PhysiMax = c.physMax;
            infos.push_back(info);
            channels.push_back({id, info.Name, c.rate});
            std::vector<int16_t> samples(static_cast<size_t>(seconds) * static_cast<size_t>(c.rate));
            for (size_t i = 0; i < samples.size(); ++i) {
                const double t = static_cast<double>(i) / c.rate;
                double v = 0;
                if (id == 4) v = t > 1800 && t < 1860 ? 84 : 95 + std::sin(t / 300.0);
                else if (id == 5) v = 65 + 8 * std::sin(t / 500.0);
                else if (id == 6) v = 1 + static_cast<int>(t / 1200) % 4;
                else v = 1500 * std::sin(t * 2 * M_PI / 4.0) * (id == 7 ? 0.3 : 1.0);
                samples[i] = static_cast<int16_t>(std::lround(v));
            }
            QFile f(m_dir.file(QStringLiteral("flt/%1.flt").arg(info.Name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * 2));
        }
        g_pSettingsSet->m_ChannelList.m_vecChannels = infos;
        g_caseFiles.Reset();
        g_caseFiles.SetChannels(channels);
        g_caseFiles.SetRecordStartTime(QDateTime(QDate(2026, 12, 5), QTime(22, 30, 0)));
        g_caseFiles.SetRecordLength(seconds);
        g_caseFiles.SetFolder(m_dir.file(QStringLiteral("flt")));
        ASSERT_EQ(g_caseFiles.BuildFilterFileList(), 1);
        ASSERT_EQ(g_caseFiles.OpenMappings(0, 0), 0);
    }

    void Event(int type, int beginMs, int endMs, int param = 0) {
        ASSERT_TRUE(g_eventStore.AddAnalysisEvent(EventRecord{type, 1, beginMs, endMs, param}));
    }

    void WriteRes(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.file(QStringLiteral("res/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    template <typename R>
    void WriteRecord(const QString& name, const R& record, ResultOutStream& (*streamOut)(ResultOutStream&, const R&)) {
        ResultOutStream out;
        streamOut(out, record);
        WriteRes(name, out.Data());
    }

    // Result files of a moderate night with known values.
    void WriteResults(double ahi = 18.4, int lowest = 83) {
        PatientInfoResult p;
        p.strName = QStringLiteral("Chen Ming");
        p.strSex = QStringLiteral("Male");
        p.strPatientID = QStringLiteral("P-4471");
        p.nAge = 57;
        p.nHeight = 175;
        p.nWeight = 88;
        WriteRecord(QStringLiteral("patientInf.res"), p, &StreamOutPatientInfo);
        DurationResult d;
        d.strReportDate = QStringLiteral("2026-12-05");
        d.strRecordStart = QStringLiteral("22:30:00");
        d.strRecordEnd = QStringLiteral("06:30:00");
        d.strRecordLength = QStringLiteral("08:00:00");
        d.strSleepStart = QStringLiteral("22:41:10");
        d.strSleepEnd = QStringLiteral("06:12:40");
        d.strSleepLength = QStringLiteral("07:31:30");
        WriteRecord(QStringLiteral("DurationTime.res"), d, &StreamOutDuration);
        SpO2Result s;
        s.nDesatCount = 97;
        s.fODI = 12.13f;
        s.nLowestSpO2 = lowest;
        s.nBaselineSpO2 = 96;
        s.nMeanSpO2 = 94;
        s.nDesatBelow90 = 31;
        s.nDesatBelow80 = 2;
        s.nMaxDesatParam = 13;
        s.nMaxDesatMs = 58999;
        s.nMeanDesatNadir = 88;
        s.nDesatTotalMs = 2 * 3600 * 1000 + 61000;
        s.nMeanDesatSec = 24;
        s.nMsBelow90 = 999;
        s.nMsBelow80 = 0;
        s.nS0TotalMs = 26 * 3600 * 1000;
        for (int i = 85; i <= 100; ++i) s.anHistogram[static_cast<size_t>(i)] = 100 * (i - 84);
        s.strMaxDesatTime = QStringLiteral("01:12:05");
        s.strLowestSpO2Time = QStringLiteral("03:40:12");
        s.strMaxParamTime = QStringLiteral("03:40:00");
        WriteRecord(QStringLiteral("spo2.res"), s, &StreamOutSpO2Result);
        BreathStatBlock b;
        b.rec[5].count = static_cast<int>(ahi * 8);
        b.rec[5].perHour = ahi;
        b.rec[1].count = 60;
        b.rec[4].count = 80;
        WriteRes(QStringLiteral("breath.res"), BlockBytes(b));
        PosStatBlock pos;
        const double shares[5] = {41.5, 22.25, 18.0, 15.0, 3.25};  // codes 1, 4, 2, 3, 6
        for (int i = 0; i < 5; ++i) pos.rec[static_cast<size_t>(i)].share = shares[i];
        pos.positionChanges = 23;
        pos.changesPerHour = 2.875;
        WriteRes(QStringLiteral("pos.res"), BlockBytes(pos));
        PulseStatBlock pulse;
        pulse.rec[0] = {66.2, 5.1, 52, 94};
        pulse.rec[1] = {67.0, 4.9, 54, 94};
        pulse.rec[2] = {65.1, 5.3, 52, 90};
        WriteRes(QStringLiteral("pulse.res"), BlockBytes(pulse));
    }

    // Every page of a print job, one image each (A4 at the given resolution).
    std::vector<QImage> PrintPages(CTX46PrintView& view, int dpi = 150) {
        std::vector<QImage> pages;
        const int w = 210 * dpi * 10 / 254, h = 297 * dpi * 10 / 254;
        auto blank = [&] {
            QImage image(w, h, QImage::Format_RGB32);
            image.setDotsPerMeterX(qRound(dpi / 0.0254));
            image.setDotsPerMeterY(qRound(dpi / 0.0254));
            image.fill(Qt::white);
            return image;
        };
        CPrintInfo info;
        EXPECT_TRUE(view.OnPreparePrinting(&info));
        QImage first = blank();
        {
            QPainter painter(&first);
            platform::CDC dc(&painter);
            view.OnBeginPrinting(&dc, &info);
        }
        for (int page = info.GetMinPage(); page <= info.GetMaxPage(); ++page) {
            QImage image = blank();
            {
                QPainter painter(&image);
                painter.setRenderHint(QPainter::TextAntialiasing, true);
                platform::CDC dc(&painter);
                info.m_nCurPage = page;
                info.m_rectDraw = platform::CRect(0, 0, w, h);
                view.OnPrint(&dc, &info);
            }
            pages.push_back(image);
        }
        {
            QPainter painter(&first);
            platform::CDC dc(&painter);
            view.OnEndPrinting(&dc, &info);
        }
        return pages;
    }

    QString ResFile(const char* name) const { return m_dir.file(QStringLiteral("res/") + QLatin1String(name)); }

    printtest::LanguageHome m_home;
    vtest::TempDir m_dir;

private:
    QString m_oldProject;
};

}  // namespace tx46test
