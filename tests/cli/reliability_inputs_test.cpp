// Inputs that used to give a wrong case silently: an HD set whose parts
// outrun its head, a channel file cut short, links planted around an export,
// a report start file left from an earlier case.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/edf_file.h"
#include "tests/cli/staged_home.h"
#include "tests/support/pdf_tools.h"

namespace {

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int CaseIdOf(const QString& folder) { return QFileInfo(folder).fileName().toInt(); }

}  // namespace

// The row of an HD set describes the recording written, not the head's own
// end time: a last part numbered far out makes a longer night.
TEST(ReliabilityInputs, AnHdSetsRowTakesTheLengthOfTheRecordingWritten) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = fixtures::SourceKind::Hd;
    plan.hours = 0.5;
    plan.seed = 4703;
    plan.hd.secondsPerPart = 300;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), dir.file("card"));
    ASSERT_FALSE(card.isEmpty());
    // Six parts; the last one numbered as the 24th (its first three bytes).
    const QStringList parts = QDir(dir.file("card")).entryList({"*.SEG"}, QDir::Files, QDir::Name);
    ASSERT_EQ(parts.size(), 6) << parts.join(' ').toStdString();
    {
        QFile f(dir.file("card/") + parts.last());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write("024"), 3);
    }
    const vtest::CliResult imported = vtest::RunCli({"case", "import", home, card, "--model", "PSG"});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString folder = imported.out.trimmed().section(QLatin1String(": "), 1);
    CEdfFile edf;
    ASSERT_TRUE(edf.Open(folder + "/" + kCaseRecordingName));
    const int64_t seconds = edf.Header().RecordCount() * edf.Header().RecordDuration();
    EXPECT_GE(seconds, 24 * 300 - 300);  // the gap is in the recording
    CDbConnection connection;
    ASSERT_TRUE(connection.Open(CaseDatabaseConnectionText(home)));
    CCaseRecord record;
    ASSERT_TRUE(CCaseLibrary(connection, home + "/Case").LoadCaseRecord(CaseIdOf(folder), &record));
    EXPECT_EQ(record.m_tRecordStart.secsTo(record.m_tRecordEnd), seconds);
}

// A channel file shorter than the recording is named and its part left
// blank, as a missing one is: the printed figures are those without it.
TEST(ReliabilityInputs, AShortChannelFileIsNamedAndLeftOutLikeAMissingOne) {
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedQel320Case(dir, home, 1.0, 4704);
    ASSERT_FALSE(folder.isEmpty());
    const QString spo2 = folder + "/flt/SpO2.flt";
    ASSERT_TRUE(QFile::exists(spo2)) << QDir(folder + "/flt").entryList().join(' ').toStdString();
    const QByteArray whole = Bytes(spo2);
    const QRegularExpression ahiText(QStringLiteral("AHI \\(events/h\\): ([0-9.]+)"));
    auto printed = [&](const QString& name, QString* err) {
        const QString pdf = dir.file(name + ".pdf");
        const vtest::CliResult r = vtest::RunCli({"report", "print", folder, "--pdf", pdf, "--model", "QEL320", "--home", home});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        *err = r.err;
        return vtest::PdfText(pdf, 1);
    };
    QString err;
    ASSERT_TRUE(QFile::remove(spo2));
    const QString missing = printed("missing", &err);
    const QRegularExpressionMatch withoutFile = ahiText.match(missing);
    ASSERT_TRUE(withoutFile.hasMatch()) << missing.toStdString();

    for (const qsizetype size : {whole.size() / 2, qsizetype(1)}) {
        QFile f(spo2);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(whole.left(size));
        f.close();
        const QString cut = printed(QStringLiteral("cut%1").arg(size), &err);
        EXPECT_TRUE(err.contains(QRegularExpression("shorter than the recording.*/flt/SpO2\\.flt"))) << err.toStdString();
        const QRegularExpressionMatch m = ahiText.match(cut);
        ASSERT_TRUE(m.hasMatch()) << cut.toStdString();
        EXPECT_EQ(m.captured(1), withoutFile.captured(1)) << size;
    }
}

// An export never writes through a link planted at its target, and never
// copies a case file that is a link to a file elsewhere.
TEST(ReliabilityInputs, CaseExportNeitherWritesThroughNorCopiesLinksOut) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = "QEL320";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 0.1;
    plan.seed = 4705;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), dir.file("card"));
    const vtest::CliResult imported = vtest::RunCli({"case", "import", home, card, "--model", "QEL320"});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString folder = imported.out.trimmed().section(QLatin1String(": "), 1);
    const QString id = QString::number(CaseIdOf(folder));
    const QString out = dir.file("export");
    QDir().mkpath(out);
    const vtest::CliResult first = vtest::RunCli({"case", "export", home, id, out});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    const QString target = first.out.trimmed();
    ASSERT_TRUE(QFileInfo(target).isFile()) << first.out.toStdString();

    // A link at the target name, to a file outside the export folder.
    const QString precious = dir.file("precious.txt");
    {
        QFile f(precious);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    ASSERT_TRUE(QFile::remove(target));
    ASSERT_TRUE(QFile::link(precious, target));
    const vtest::CliResult again = vtest::RunCli({"case", "export", home, id, out});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_EQ(Bytes(precious), "keep me");
    EXPECT_FALSE(QFileInfo(target).isSymLink());
    EXPECT_EQ(Bytes(target), Bytes(folder + "/" + kCaseRecordingName));

    // The case's recording a link to a file elsewhere: not exported.
    const QString recording = folder + "/" + kCaseRecordingName;
    ASSERT_TRUE(QFile::rename(recording, dir.file("elsewhere.dt")));
    ASSERT_TRUE(QFile::link(dir.file("elsewhere.dt"), recording));
    const QByteArray exported = Bytes(target);
    const vtest::CliResult refused = vtest::RunCli({"case", "export", home, id, out});
    EXPECT_NE(refused.code, 0);
    EXPECT_TRUE(refused.err.contains("outside the case folder")) << refused.err.toStdString();
    EXPECT_EQ(Bytes(target), exported);
}

// The report start file is written whole: nothing of an earlier case's
// file is left in it, and nothing beside it.
TEST(ReliabilityInputs, TheReportStartFileIsWrittenWhole) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedQel320Case(dir, home, 0.1, 4706);
    ASSERT_FALSE(folder.isEmpty());
    const QString cnf = home + "/Cnf.start";
    {
        QFile f(cnf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[START]\r\nCasePath=/old/case/\r\nStale=1\r\n[AnaSection]\r\nNum=9\r\nbeg9=1\r\n");
    }
    const vtest::CliResult r = vtest::RunCli({"report", "results", folder, "--home", home, "--model", "QEL320"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString text = QString::fromUtf8(Bytes(cnf));
    EXPECT_FALSE(text.contains("Stale")) << text.toStdString();
    EXPECT_FALSE(text.contains("beg9")) << text.toStdString();
    EXPECT_TRUE(text.contains("CasePath=" + folder)) << text.toStdString();
    EXPECT_TRUE(QDir(home).entryList({"Cnf.start.*"}, QDir::Files | QDir::Hidden).isEmpty());
}
