// The maintainer command on processed generator nights: the report figures
// against the generator's ground truth.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <cmath>

#include "tools/fixtures/fixtures.h"
#include "tools/fixtures/qel310_writer.h"
#include "tests/results/report_cli.h"
#include "tests/support/temp_dir.h"

namespace {

QJsonObject Dump(const QString& file) {
    const Result r = Cli({"report", "dump", file});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return QJsonDocument::fromJson(r.out.toUtf8()).object()["fields"].toObject();
}

struct Truth {
    double ahi = 0, odi = 0;
    int lowest = 100;
};

// Respiratory events under the shipped rule (a hypopnea counts with a
// desaturation that follows it), desaturations, the lowest nadir.
Truth TruthOf(const fixtures::Night& night) {
    Truth t;
    const double hours = night.seconds / 3600.0;
    int resp = 0, desat = 0;
    std::vector<bool> hasDesat(night.events.size(), false);
    for (const auto& e : night.events)
        if (e.type == fixtures::EventType::Desaturation && e.ref >= 0) hasDesat[static_cast<size_t>(e.ref)] = true;
    for (size_t i = 0; i < night.events.size(); ++i) {
        const auto& e = night.events[i];
        using T = fixtures::EventType;
        if (e.type == T::ObstructiveApnea || e.type == T::CentralApnea || e.type == T::MixedApnea) ++resp;
        if (e.type == T::Hypopnea && hasDesat[i]) ++resp;
        if (e.type == T::Desaturation) {
            ++desat;
            t.lowest = std::min(t.lowest, e.value);
        }
    }
    t.ahi = resp / hours;
    t.odi = desat / hours;
    return t;
}


void ExpectNear(double got, double truth, const char* what) {
    EXPECT_LE(std::fabs(got - truth), 0.05 * truth) << what << ": " << got << " vs truth " << truth;
}

}  // namespace

TEST(ReportCli, Tx41NightGivesTheGroundTruthAhiOdiAndLowestSpO2) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyTree(vtest::SourceHome(), home);
    decltype(fixtures::Night::plan) plan;  // the generator's night plan
    plan.model = "TX41";
    plan.hours = 8.0;
    plan.seed = 2301;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = fixtures::WriteCard(night, dir.file("card"));
    ASSERT_FALSE(card.isEmpty());
    const QString folder = ProcessedCase(home, card, "TX41");
    ASSERT_FALSE(folder.isEmpty());

    const Result r = Cli({"report", "results", folder, "--home", home});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const char* f : {"patientInf.res", "DurationTime.res", "Spo2.res", "Flow.res", "Pulse.res", "Pleth.res"})
        EXPECT_TRUE(r.out.contains(f)) << f << "\n" << r.out.toStdString();

    const Truth t = TruthOf(night);
    const QJsonObject flow = Dump(folder + "/res/Flow.res");
    const QJsonObject spo2 = Dump(folder + "/res/Spo2.res");
    ExpectNear(flow["fAHI"].toDouble(), t.ahi, "AHI");
    ExpectNear(spo2["fODI"].toDouble(), t.odi, "ODI");
    EXPECT_LE(std::abs(spo2["nLowestSpO2"].toInt() - t.lowest), 1) << spo2["nLowestSpO2"].toInt() << " vs " << t.lowest;
    EXPECT_EQ(Dump(folder + "/res/DurationTime.res")["strRecordLength"].toString(), QStringLiteral("8h0m"));
    EXPECT_FALSE(Dump(folder + "/res/patientInf.res")["strName"].toString().isEmpty());
    EXPECT_GT(Dump(folder + "/res/Pulse.res")["nAvgPulse"].toInt(), 0);
}

TEST(ReportCli, Qel310NightGivesTheGroundTruthInRptRes) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    CopyTree(vtest::SourceHome(), home);
    decltype(fixtures::Night::plan) plan;  // the generator's night plan
    plan.model = "QEL310";
    plan.layout = fixtures::Qel310Layout();
    plan.hours = 8.0;
    plan.seed = 2302;
    const fixtures::Night night = fixtures::Generate(plan);
    QDir().mkpath(dir.file("card"));
    const QString card = dir.file("card/") + fixtures::BinFileName(night) + ".BIN";
    ASSERT_TRUE(fixtures::WriteQel310Bin(night, card));
    const QString folder = ProcessedCase(home, card, "QEL310");
    ASSERT_FALSE(folder.isEmpty());

    const Result r = Cli({"report", "results", folder, "--home", home, "--model", "QEL310"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const char* f : {"Rpt.res", "patientInf.res", "breath.res", "spo2.res", "Pulse.res", "Cnf.start"})
        EXPECT_TRUE(r.out.contains(f)) << f << "\n" << r.out.toStdString();

    const Truth t = TruthOf(night);
    const QJsonObject rpt = Dump(folder + "/Rpt.res");
    const QJsonObject summary = rpt["SummaryStatBlock"].toObject();
    ExpectNear(summary["respPerHour"].toDouble(), t.ahi, "AHI");
    ExpectNear(summary["desatPerHour"].toDouble(), t.odi, "ODI");
    const double lowest = rpt["SpO2StatBlock"].toObject()["lowest"].toDouble();
    EXPECT_LE(std::fabs(lowest - t.lowest), 1.0) << lowest << " vs " << t.lowest;
    EXPECT_DOUBLE_EQ(summary["analysisMinutes"].toDouble(), 480.0);
    const QJsonObject figures = QJsonDocument::fromJson(Cli({"report", "dump", folder + "/Rpt.res"}).out.toUtf8())
                                    .object()["figures"].toObject();
    EXPECT_DOUBLE_EQ(figures["AHI"].toDouble(), summary["respPerHour"].toDouble());
    EXPECT_DOUBLE_EQ(figures["lowestSpO2"].toDouble(), lowest);
    // The position channel was found: the shares add up to the whole night.
    EXPECT_DOUBLE_EQ(rpt["PosStatBlock"].toObject()["records"].toArray()[7].toObject()["share"].toDouble(), 100.0);

    // The added QEL files carry the same night.
    const QJsonObject qspo2 = Dump(folder + "/res/spo2.res");
    EXPECT_LE(std::abs(qspo2["integer2"].toInt() - t.lowest), 1);
    const QJsonObject breath = Dump(folder + "/res/breath.res");
    EXPECT_NEAR(breath["field8"].toDouble() + breath["field36"].toDouble(), t.ahi, 0.05 * t.ahi);

    QFile cnf(home + "/Cnf.start");
    ASSERT_TRUE(cnf.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(cnf.readAll());
    EXPECT_TRUE(text.contains("CasePath=" + folder + "/")) << text.toStdString();
    EXPECT_TRUE(text.contains("SpO2_Samples=5")) << text.toStdString();
    EXPECT_TRUE(text.contains("Num=1")) << text.toStdString();
}

TEST(ReportCli, DumpRefusesDamagedFilesAndUnknownNames) {
    vtest::TempDir dir;
    QFile f(dir.file("Rpt.res"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100, '\0'));
    f.close();
    Result r = Cli({"report", "dump", dir.file("Rpt.res")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("short or damaged")) << r.err.toStdString();
    r = Cli({"report", "dump", dir.file("nothing.res")});
    EXPECT_EQ(r.code, 1);
    r = Cli({"report", "results", dir.file("no-case")});
    EXPECT_EQ(r.code, 1);
    r = Cli({"report"});
    EXPECT_EQ(r.code, 2);
}
