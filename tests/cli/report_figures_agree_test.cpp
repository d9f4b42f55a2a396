// One reviewed night, one set of figures: after typed apneas are deleted in
// review, the report data, page 1 of the QEL print and the filled template
// all drop them; the spreadsheet of a case holds that case's charts,
// whatever was printed before; and on realistic nights of every model the
// printed heart rate and invalid time agree with the recording.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <zip.h>

#include "tests/cli/staged_home.h"
#include "tests/results/report_cli.h"
#include "tests/support/handed_over_night.h"
#include "tests/support/pdf_tools.h"
#include "tests/support/temp_dir.h"

namespace {

double Captured(const QString& text, const QString& pattern, int group = 1) {
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(text);
    EXPECT_TRUE(m.hasMatch()) << pattern.toStdString() << "\n" << text.left(4000).toStdString();
    return m.hasMatch() ? m.captured(group).toDouble() : -1;
}

struct NightFigures {
    double rptApneas, rptAhi, minutes;
    double pageApneas, pageAhi, pageTableTotal, pageTableCells;
    double fillApneas, fillAhi;
};

NightFigures Figures(const vtest::TempDir& dir, const QString& home, const QString& folder, const QString& tag) {
    NightFigures f{};
    const QJsonObject rpt = QJsonDocument::fromJson(Cli({"report", "dump", folder + "/Rpt.res"}).out.toUtf8()).object();
    f.rptApneas = rpt["fields"].toObject()["BreathStatBlock"].toObject()["apneas"].toObject()["count"].toDouble();
    f.rptAhi = rpt["figures"].toObject()["AHI"].toDouble();
    f.minutes = rpt["figures"].toObject()["analysisMinutes"].toDouble();

    const QString pdf = dir.file("print-" + tag + ".pdf");
    const Result printed = Cli({"report", "print", folder, "--pdf", pdf, "--model", "QEL310", "--home", home});
    EXPECT_EQ(printed.code, 0) << printed.err.toStdString();
    const QString page = vtest::PopplerOutput("pdftotext", {"-layout", "-f", "1", "-l", "1", pdf, "-"});
    f.pageApneas = Captured(page, "Apneas: (\\d+)");
    f.pageAhi = Captured(page, "AHI \\(events/h\\): ([0-9.]+)");
    // The position table's Total row: hypopneas, the three apnea types, total.
    const QRegularExpressionMatch total =
        QRegularExpression("\\n\\s*Total\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)\\s+(\\d+)").match(page);
    EXPECT_TRUE(total.hasMatch()) << page.toStdString();
    if (total.hasMatch()) {
        f.pageTableTotal = total.captured(5).toDouble();
        for (int k = 1; k <= 4; ++k) f.pageTableCells += total.captured(k).toDouble();
    }

    const QString filled = dir.file("fill-" + tag + ".pdf");
    const Result r = Cli({"report", "fill", home, "--pdf", filled});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = vtest::PopplerOutput("pdftotext", {"-layout", filled, "-"});
    f.fillApneas = Captured(text, "\\n\\s*Apneas\\s+(\\d+)\\s");
    f.fillAhi = Captured(text, "Apneas and hypopneas \\(AHI\\)\\s+\\d+ Times\\s+([0-9.]+) Times/h");
    return f;
}

// What a realistic night holds: its highest pulse sample outside movement
// artefacts and oximeter dropouts (30-250 bpm), and the seconds its dropouts
// and saturated flow stretches cover (overlaps once).
struct NightTruth {
    double highestPulse = -1;
    double invalidSeconds = 0;
};

NightTruth TruthOf(const fixtures::Night& night) {
    NightTruth t;
    std::vector<std::pair<int64_t, int64_t>> artefacts, invalid;
    for (const fixtures::Event& e : night.events) {
        if (e.type == fixtures::EventType::MovementArtefact || e.type == fixtures::EventType::ProbeDropout)
            artefacts.emplace_back(e.beginMs, e.endMs);
        if (e.type == fixtures::EventType::ProbeDropout || e.type == fixtures::EventType::FlowSaturated)
            invalid.emplace_back(e.beginMs, e.endMs);
    }
    for (const fixtures::Channel& c : night.channels) {
        if (c.plan.kind != fixtures::SignalKind::Pulse) continue;
        for (size_t i = 0; i < c.digital.size(); ++i) {
            const int64_t ms = static_cast<int64_t>(i) * 1000 / c.plan.rate;
            const bool inArtefact = std::any_of(artefacts.begin(), artefacts.end(),
                                                [ms](const auto& a) { return ms >= a.first && ms < a.second; });
            const double v = c.Physical(i);
            if (!inArtefact && v >= 30 && v <= 250) t.highestPulse = std::max(t.highestPulse, v);
        }
    }
    std::sort(invalid.begin(), invalid.end());
    int64_t reached = 0;
    for (const auto& [b, e] : invalid) {
        const int64_t from = std::max(b, reached);
        if (e > from) t.invalidSeconds += static_cast<double>(e - from) / 1000.0;
        reached = std::max(reached, e);
    }
    return t;
}

// The printed highest heart (or pulse) rate and the invalid time in seconds
// of a report; -1 where it does not hold them. The TX41 and TX46 pages
// print no invalid time: their analysis period is the recording less it.
std::pair<double, double> PrintedHeartRateAndInvalidTime(const QString& view, const QString& page) {
    auto number = [&](const QString& pattern, int group = 1) {
        const QRegularExpressionMatch m = QRegularExpression(pattern).match(page);
        return m.hasMatch() ? m.captured(group).toDouble() : -1.0;
    };
    // "8h0m", "56m57s": the recording's and the analysis period's lengths.
    auto seconds = [](const QString& text) {
        const QRegularExpressionMatch m = QRegularExpression(R"(^(?:(\d+)h)?(?:(\d+)m)?(?:(\d+)s)?$)").match(text);
        return m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble();
    };
    auto minutesNotAnalysed = [&]() {
        const QRegularExpressionMatch m =
            QRegularExpression(R"(Recording\s.*?(\S+)\s*\n\s*Analysis period.*?(\S+)\s*\n)").match(page);
        return m.hasMatch() ? seconds(m.captured(1)) - seconds(m.captured(2)) : -1.0;
    };
    if (view == "TX41") return {number(R"(Pulse rate \(/min\)\s+Highest (\d+))"), minutesNotAnalysed()};
    // The pulse table's "All" row: mean, SD, lowest, highest.
    if (view == "TX46") return {number(R"(\n\s*All\s+\d+\s+[0-9.]+\s+\d+\s+(\d+))"), minutesNotAnalysed()};
    const QRegularExpressionMatch m = QRegularExpression(R"(Invalid data: (\d+):(\d+):(\d+))").match(page);
    const double invalid =
        m.hasMatch() ? m.captured(1).toDouble() * 3600 + m.captured(2).toDouble() * 60 + m.captured(3).toDouble() : -1;
    return {number(R"(Highest: (\d+))"), invalid};
}

// Every picture a workbook embeds.
QList<QImage> WorkbookPictures(const QString& path) {
    QList<QImage> out;
    int error = 0;
    zip_t* z = zip_open(path.toUtf8().constData(), ZIP_RDONLY, &error);
    if (!z) return out;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        const QString name = QString::fromUtf8(zip_get_name(z, static_cast<zip_uint64_t>(i), 0));
        if (!name.startsWith("xl/media/")) continue;
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        QByteArray bytes(static_cast<qsizetype>(st.size), '\0');
        if (zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0)) {
            zip_fread(f, bytes.data(), st.size);
            zip_fclose(f);
        }
        out << QImage::fromData(bytes).convertToFormat(QImage::Format_RGB32);
    }
    zip_close(z);
    return out;
}

}  // namespace

TEST(ReportFiguresAgree, DeletedTypedApneasLeaveTheReportDataThePrintAndTheFilledTemplate) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyTree(vtest::SourceHome(), home);
    QString why;
    const QString folder = vtest::HandedOverQel310Night(home, dir.file("card"), 4242, &why);
    ASSERT_FALSE(folder.isEmpty()) << why.toStdString();
    const NightFigures before = Figures(dir, home, folder, "before");
    EXPECT_EQ(before.pageApneas, before.rptApneas);
    EXPECT_EQ(before.fillApneas, before.rptApneas);
    EXPECT_NEAR(before.pageAhi, before.rptAhi, 0.006);
    EXPECT_NEAR(before.fillAhi, before.rptAhi, 0.051);
    EXPECT_EQ(before.pageTableTotal, before.pageTableCells);

    // Ten obstructive apneas deleted in review (their typed records only).
    const QStringList osa = Cli({"events", "list", folder, "--type", "OSA", "--home", home}).out.split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(osa.size(), 10);
    for (int k = 0; k < 10; ++k) {
        const QString begin = osa[k].split(' ', Qt::SkipEmptyParts).value(1);
        const Result r = Cli({"events", "delete", folder, "--type", "OSA", "--begin", begin, "--home", home});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
    }
    ASSERT_EQ(Cli({"report", "results", folder, "--home", home, "--model", "QEL310"}).code, 0);
    const NightFigures after = Figures(dir, home, folder, "after");
    const double drop = 10 * 60.0 / before.minutes;
    EXPECT_EQ(before.rptApneas - after.rptApneas, 10);
    EXPECT_EQ(before.pageApneas - after.pageApneas, 10);
    EXPECT_EQ(before.fillApneas - after.fillApneas, 10);
    EXPECT_NEAR(before.rptAhi - after.rptAhi, drop, 1e-6);
    EXPECT_NEAR(before.pageAhi - after.pageAhi, drop, 0.011);
    EXPECT_NEAR(before.fillAhi - after.fillAhi, drop, 0.101);
    EXPECT_EQ(after.pageTableTotal, after.pageTableCells);
    EXPECT_EQ(before.pageTableTotal - after.pageTableTotal, 10);
}

TEST(ReportFiguresAgree, TheSpreadsheetOfACaseHoldsItsOwnChartsWhateverWasPrintedBefore) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORIX_BINARY_DIR "/home/Report.xlsx"), home + "/Report.xlsx"));
    auto night = [&](int seed, double hours, const char* card) {
        fixtures::NightPlan plan;
        plan.model = QStringLiteral("TX41");
        plan.hours = hours;
        plan.seed = seed;
        const QString file = fixtures::WriteCard(fixtures::Generate(plan), dir.file(card));
        EXPECT_FALSE(file.isEmpty());
        return ProcessedCardCase(home, file, "TX41");
    };
    const QString a = night(4301, 2.0, "card-a");
    const QString b = night(4302, 5.0, "card-b");
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    ASSERT_EQ(Cli({"report", "print", a, "--pdf", dir.file("a.pdf"), "--model", "TX41", "--home", home}).code, 0);
    const Result exportedB = Cli({"report", "export", b, dir.file("b.xlsx"), "--home", home});
    ASSERT_EQ(exportedB.code, 0) << exportedB.err.toStdString();
    EXPECT_FALSE(exportedB.err.contains("message:")) << exportedB.err.toStdString();
    const Result exportedA = Cli({"report", "export", a, dir.file("a.xlsx"), "--home", home});
    ASSERT_EQ(exportedA.code, 0) << exportedA.err.toStdString();

    const QList<QImage> inB = WorkbookPictures(dir.file("b.xlsx"));
    const QList<QImage> inA = WorkbookPictures(dir.file("a.xlsx"));
    ASSERT_EQ(inB.size(), 2);
    ASSERT_EQ(inA.size(), 2);
    // B's workbook holds the charts drawn for B, none of A's.
    for (const QImage& picture : inB) EXPECT_FALSE(inA.contains(picture));
    const QImage breathB = QImage(b + "/res/breath.bmp").convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(breathB.isNull());
    EXPECT_TRUE(inB.contains(breathB));
}

// The heart-rate figure comes from artefact-free pulse samples, and the
// invalid time covers what the oximeter and the flow sensor lost, on every
// model's report (TX46: a QEL310 card's case on that report road).
TEST(ReportFiguresAgree, RealisticNightsOfEveryModelPrintTheArtefactFreeHeartRateAndTheInvalidTime) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    const struct {
        const char* model;
        fixtures::SourceKind kind;
        QStringList views;
    } cases[] = {{"TX41", fixtures::SourceKind::Bin, {"TX41"}},
                 {"QEL310", fixtures::SourceKind::Bin, {"QEL310", "TX46"}},
                 {"QEL320", fixtures::SourceKind::Bin, {"QEL320"}},
                 {"PSG", fixtures::SourceKind::Hd, {"PSG"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        vtest::TempDir dir;
        const QString home = dir.file("home");
        StageHome(home);
        fixtures::NightPlan plan;
        plan.model = QString::fromLatin1(c.model);
        plan.kind = c.kind;
        plan.hours = 1.0;
        plan.seed = 4212;  // two dropouts, a saturated flow stretch and a movement within the hour
        plan.realistic = fixtures::RealisticOptions::All();
        const fixtures::Night night = fixtures::Generate(plan);
        const NightTruth truth = TruthOf(night);
        ASSERT_GT(truth.highestPulse, 0);
        ASSERT_GT(truth.invalidSeconds, 60);
        const QString card = fixtures::WriteCard(night, dir.file("card"));
        ASSERT_FALSE(card.isEmpty());
        const QString folder = ProcessedCardCase(home, card, plan.model);
        ASSERT_FALSE(folder.isEmpty());
        for (const QString& view : c.views) {
            SCOPED_TRACE(view.toStdString());
            const QString pdf = dir.file(view + ".pdf");
            const Result printed = Cli({"report", "print", folder, "--pdf", pdf, "--model", view, "--home", home});
            ASSERT_EQ(printed.code, 0) << printed.err.toStdString();
            const QString page = vtest::PopplerOutput("pdftotext", {"-layout", pdf, "-"});
            const auto [heartRate, invalid] = PrintedHeartRateAndInvalidTime(view, page);
            EXPECT_NEAR(heartRate, truth.highestPulse, 10) << page.toStdString();
            const double slack = 1;  // whole seconds
            EXPECT_GE(invalid, truth.invalidSeconds - slack) << page.toStdString();
        }
    }
}
