#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_recordset.h"
#include "cases/edf_file.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "cases/orphan_case_folders.h"
#include "platform/fs/folder_lock.h"
#include "platform/text/code_page.h"
#include "tests/cases/db_test_home.h"
#include "tests/cli/staged_home.h"
#include "tools/fixtures/fixtures.h"
#include "tools/fixtures/qel310_writer.h"

namespace {

const QByteArray kRecording("converted recording");

// Stands in for the importer: writes the output in a few blocks, reporting
// progress and stopping at the cancel flag as importers do.
int FakeConvert(const QString&, const QString& output, const QByteArray& header, ProcessJob& job) {
    QFile f(output);
    if (header.size() != 256 || !f.open(QIODevice::WriteOnly)) return 0;
    for (int block = 1; block <= 4; ++block) {
        if (job.Cancelled()) return 1;  // a cancelled copy still "succeeds"
        f.write(kRecording.mid((block - 1) * 5, 5));
        job.SetProgress(block * 25);
    }
    job.SetProgress(kImportConverted);
    return 1;
}

class ImportRunTest : public ::testing::Test {
protected:
    ImportRunInput Input() {
        ImportRunInput in;
        in.sourcePath = QStringLiteral("/card/00000001.BIN");
        in.model = QStringLiteral("TX41");
        in.caseRoot = db.caseRoot();
        in.connectionText = db.connection.ConnectionText();
        in.record.m_strName = QStringLiteral("王五 'x'");
        in.record.m_strPatientID = QStringLiteral("PX");
        in.record.m_tRecordStart = QDateTime(QDate(2021, 3, 4), QTime(22, 15, 0));
        in.record.m_tRecordEnd = in.record.m_tRecordStart.addSecs(40);
        in.header = BuildPatientHeader(in.record);
        return in;
    }
    int Rows() {
        CDbRecordset rs(&db.connection);
        rs.Open(QString::fromLatin1(kSelectAllCases));
        return rs.GetRecordCount();
    }
    // What is in the case root besides the day's error logs.
    QStringList Leftovers() {
        return QDir(db.caseRoot()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }
    vtest::CaseDbHome db;
};

TEST_F(ImportRunTest, SuccessfulRunStoresRowAndFolder) {
    CImportRun run;
    run.SetConverter(FakeConvert);
    ASSERT_TRUE(run.Start(Input()));
    ASSERT_TRUE(run.Wait(10000));
    ASSERT_EQ(run.Result(), 0) << run.ErrorText().toStdString();
    EXPECT_EQ(run.ProgressWord().load(), kImportSucceeded);
    const int id = run.NewCaseId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(Leftovers(), QStringList{QString::number(id)});
    QFile f(db.caseRoot() + QStringLiteral("/%1/GET_WAVE.dt").arg(id));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), kRecording);

    CCaseRecord adopted;
    ASSERT_EQ(run.AdoptNewCase(&adopted), 1);
    EXPECT_EQ(adopted.m_nOrderID, id);
    EXPECT_EQ(adopted.m_strName, QStringLiteral("王五 'x'"));
    std::vector<CaseListRow> rows;
    CCaseLibrary(db.connection, db.caseRoot()).FillCaseList(0, -1, &rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].duration, QStringLiteral("40S."));
}

TEST_F(ImportRunTest, TheWorkerUsesItsOwnCopyOfTheRecord) {
    ImportRunInput in = Input();
    std::atomic<bool> release{false};
    CImportRun run;
    run.SetConverter([&](const QString& s, const QString& o, const QByteArray& h, ProcessJob& job) {
        while (!release.load()) QThread::msleep(1);
        return FakeConvert(s, o, h, job);
    });
    ASSERT_TRUE(run.Start(in));
    in.record.m_strName = QStringLiteral("edited while running");
    release = true;
    ASSERT_TRUE(run.Wait(10000));
    CCaseRecord r;
    ASSERT_EQ(run.AdoptNewCase(&r), 1);
    EXPECT_EQ(r.m_strName, QStringLiteral("王五 'x'"));
}

TEST_F(ImportRunTest, AFailureAtEveryStepLeavesNothing) {
    const struct {
        ImportStep step;
        const char* suffix;
    } steps[] = {
        {ImportStep::EmptyStaging, "---MakeDirectory"}, {ImportStep::MakeStaging, "---MakeDirectory"},
        {ImportStep::Convert, "---DoConvert2Edf"},      {ImportStep::InsertRow, "---DataBase2"},
        {ImportStep::MoveFolder, "---MoveFolder"},      {ImportStep::Commit, "---DataBase2"},
    };
    for (const auto& s : steps) {
        CImportRun run;
        run.SetConverter(FakeConvert);
        run.SetFaultHook([&](ImportStep at) { return at == s.step; });
        EXPECT_EQ(run.Run(Input()), -1) << static_cast<int>(s.step);
        EXPECT_EQ(run.FailedStep(), s.step);
        EXPECT_EQ(ImportFailureSuffix(run.FailedStep()), QString::fromLatin1(s.suffix));
        EXPECT_LT(run.ProgressWord().load(), kImportSucceeded);
        EXPECT_EQ(Rows(), 0) << static_cast<int>(s.step);
        EXPECT_TRUE(Leftovers().isEmpty()) << static_cast<int>(s.step) << " " << Leftovers().join(',').toStdString();
    }
    CImportRun ok;
    ok.SetConverter(FakeConvert);
    ASSERT_EQ(ok.Run(Input()), 0);
    EXPECT_EQ(Leftovers(), QStringList{QString::number(ok.NewCaseId())});
}

TEST_F(ImportRunTest, FailedOrCancelledConversionsLeaveNothing) {
    const std::vector<ImportConverter> converters = {
        [](auto&&...) { return 0; },                                    // importer failed
        [](auto&&...) { return 2; },                                    // no importer for the model
        [](auto&&...) { return 1; },                                    // "succeeded" without a recording
        [](const QString& s, const QString& o, const QByteArray& h, ProcessJob& job) {
            FakeConvert(s, o, h, job);
            job.SetProgress(kImportConvertFailed);  // read error in the middle
            return 1;
        },
        [](const QString& s, const QString& o, const QByteArray& h, ProcessJob& job) {
            job.Cancel();  // the user pressed Exit during the conversion
            return FakeConvert(s, o, h, job);
        },
    };
    for (size_t i = 0; i < converters.size(); ++i) {
        CImportRun run;
        run.SetConverter(converters[i]);
        EXPECT_EQ(run.Run(Input()), -1) << i;
        EXPECT_EQ(run.FailedStep(), i == 4 ? ImportStep::Cancelled : ImportStep::Convert) << i;
        EXPECT_EQ(Rows(), 0) << i;
        EXPECT_TRUE(Leftovers().isEmpty()) << i;
    }
    CImportRun early;
    early.SetConverter(FakeConvert);
    early.Cancel();
    EXPECT_EQ(early.Run(Input()), -1);
    EXPECT_EQ(early.FailedStep(), ImportStep::Cancelled);
    EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(ImportRunTest, CancelFromAnotherThreadStopsTheImporter) {
    CImportRun run;
    run.SetConverter([](const QString&, const QString& o, const QByteArray&, ProcessJob& job) {
        QFile f(o);
        f.open(QIODevice::WriteOnly);
        while (!job.Cancelled()) {
            f.write("x");
            job.SetProgress(10);
            QThread::msleep(1);
        }
        return 1;
    });
    ASSERT_TRUE(run.Start(Input()));
    while (run.ProgressWord().load() == 0) QThread::msleep(1);
    run.Cancel();
    ASSERT_TRUE(run.Wait(5000));
    EXPECT_EQ(run.Result(), -1);
    EXPECT_EQ(Rows(), 0);
    EXPECT_TRUE(Leftovers().isEmpty());
}

TEST_F(ImportRunTest, LeftoversAndForeignFoldersAreHandledSafely) {
    // A staging folder left by an aborted run, with a link out of it.
    vtest::TempDir outside;
    QFile keep(outside.file("keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("keep");
    keep.close();
    const QString staging = ImportStagingFolder(db.caseRoot());
    QDir().mkpath(staging + "/raw");
    QFile stale(staging + "/GET_WAVE.dt");
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("stale");
    stale.close();
    ASSERT_TRUE(QFile::link(outside.path(), staging + "/out"));

    // The next number already has a folder (no row): it is skipped, untouched.
    CImportRun probe;
    probe.SetConverter(FakeConvert);
    ASSERT_EQ(probe.Run(Input()), 0);
    const int first = probe.NewCaseId();
    QDir().mkpath(db.caseRoot() + QStringLiteral("/%1/mine").arg(first + 1));

    CImportRun run;
    run.SetConverter(FakeConvert);
    ASSERT_EQ(run.Run(Input()), 0) << run.ErrorText().toStdString();
    EXPECT_EQ(run.NewCaseId(), first + 2);
    EXPECT_TRUE(QFileInfo::exists(db.caseRoot() + QStringLiteral("/%1/mine").arg(first + 1)));
    EXPECT_TRUE(QFileInfo::exists(outside.file("keep.txt")));
    EXPECT_FALSE(QFileInfo::exists(staging));
    const QString caseFolder = db.caseRoot() + QStringLiteral("/%1").arg(run.NewCaseId());
    EXPECT_EQ(QDir(caseFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"GET_WAVE.dt"});
}

TEST_F(ImportRunTest, AKilledProcessLeavesNoHalfCase) {
    // The process dies inside the transaction: once right after the row went
    // in, once after the folder moved but before the commit.
    for (const ImportStep killAt : {ImportStep::MoveFolder, ImportStep::Commit}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            CImportRun run;
            run.SetConverter(FakeConvert);
            run.SetFaultHook([&](ImportStep at) {
                if (at == killAt) raise(SIGKILL);
                return false;
            });
            run.Run(Input());
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        CDbConnection fresh;
        ASSERT_EQ(fresh.Open(db.connection.ConnectionText()), 1) << fresh.GetErrorText().toStdString();
        CDbRecordset rs(&fresh);
        ASSERT_EQ(rs.Open(QStringLiteral("pragma integrity_check")), 1);
        QString check;
        rs.GetValueString(check, 0);
        EXPECT_EQ(check, QStringLiteral("ok"));
        EXPECT_EQ(rs.Open(QString::fromLatin1(kSelectAllCases)), 0);
    }
    // The next import works, and does not take the number of a folder the
    // killed run left behind.
    const QStringList before = Leftovers();
    CImportRun run;
    run.SetConverter(FakeConvert);
    ASSERT_EQ(run.Run(Input()), 0) << run.ErrorText().toStdString();
    for (const QString& name : before) {
        if (name != QStringLiteral("tempdata")) {
            EXPECT_NE(name, QString::number(run.NewCaseId()));
        }
    }
    EXPECT_EQ(Rows(), 1);
}

TEST(ImportHeader, PatientBlockLayout) {
    CCaseRecord r;
    r.m_strName = QString(25, QChar(0x4E2D));  // 50 bytes in the code page: cut to 40
    r.m_strPatientID = QStringLiteral("ABCDEFGHIJ");
    r.m_tBirthDate = QDateTime(QDate(1961, 4, 23), QTime(0, 0, 0));
    r.m_nAge = 5;
    r.m_nSex = 2;
    r.m_nHeight = 76;
    r.m_nWeight = 120;
    r.m_tRecordStart = QDateTime(QDate(2021, 3, 4), QTime(22, 15, 7));
    const QByteArray h = BuildPatientHeader(r);
    ASSERT_EQ(h.size(), 256);
    EXPECT_EQ(h.left(8), QByteArray(8, ' '));
    EXPECT_EQ(h.mid(8, 40), QByteArray::fromStdString(platform::ToCodePage(QString(20, QChar(0x4E2D)))));
    EXPECT_EQ(h.mid(48, 26), QByteArray("19610423005FABCDEFGH076120"));
    EXPECT_EQ(h.mid(74, 94), QByteArray(94, ' '));
    EXPECT_EQ(h.mid(168, 16), QByteArray("04.03.2122.15.07"));
    EXPECT_EQ(h.mid(184), QByteArray(72, ' '));
}

}  // namespace

// Two imports into one case root at once, many rounds: each either stores its
// own recording under its own row or fails at once saying another import is
// running; never a mix, never a leftover.
TEST_F(ImportRunTest, TwoImportsAtOnceNeverMixTheirCases) {
    auto converterFor = [](const QByteArray& content) {
        return [content](const QString&, const QString& output, const QByteArray&, ProcessJob& job) {
            QFile f(output);
            if (!f.open(QIODevice::WriteOnly)) return 0;
            for (char c : content) {
                f.write(&c, 1);
                f.flush();
                QThread::usleep(200);  // long enough for the runs to overlap
            }
            job.SetProgress(kImportConverted);
            return 1;
        };
    };
    int stored = 0, refused = 0;
    for (int round = 0; round < 20; ++round) {
        struct One {
            QByteArray content;
            QString name;
            CImportRun run;
        } ones[2];
        for (int i = 0; i < 2; ++i) {
            ones[i].content = QByteArray("recording of card ") + char('A' + i) + QByteArray::number(round);
            ones[i].name = QStringLiteral("Patient %1 %2").arg(QChar('A' + i)).arg(round);
            ones[i].run.SetConverter(converterFor(ones[i].content));
        }
        for (auto& one : ones) {
            ImportRunInput in = Input();
            in.record.m_strName = one.name;
            in.header = BuildPatientHeader(in.record);
            ASSERT_TRUE(one.run.Start(in));
        }
        for (auto& one : ones) {
            ASSERT_TRUE(one.run.Wait(20000));
            if (one.run.Result() != 0) {
                ++refused;
                EXPECT_EQ(one.run.FailedStep(), ImportStep::Busy) << one.run.ErrorText().toStdString();
                EXPECT_TRUE(one.run.ErrorText().contains(QLatin1String("another import is running"), Qt::CaseInsensitive));
                continue;
            }
            ++stored;
            const int id = one.run.NewCaseId();
            QFile f(db.caseRoot() + QStringLiteral("/%1/GET_WAVE.dt").arg(id));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << id;
            EXPECT_EQ(f.readAll(), one.content) << "case " << id;
            CCaseRecord record;
            ASSERT_EQ(CCaseLibrary(db.connection, db.caseRoot()).LoadCaseRecord(id, &record), 1);
            EXPECT_EQ(record.m_strName, one.name) << "case " << id;
        }
    }
    EXPECT_EQ(Rows(), stored);
    EXPECT_GT(refused, 0);  // the runs did overlap
    EXPECT_FALSE(QFileInfo::exists(ImportStagingFolder(db.caseRoot())));
}

// The card must not lie in the folder the run empties first.
TEST_F(ImportRunTest, ASourceInsideTheStagingFolderIsRefusedAndKept) {
    const QString staging = ImportStagingFolder(db.caseRoot());
    ASSERT_TRUE(QDir().mkpath(staging));
    QFile card(staging + "/00000001.BIN");
    ASSERT_TRUE(card.open(QIODevice::WriteOnly));
    card.write("card");
    card.close();
    for (const QString& source : {card.fileName(), db.caseRoot() + "/./tempdata/../tempdata/00000001.BIN"}) {
        ImportRunInput in = Input();
        in.sourcePath = source;
        CImportRun run;
        run.SetConverter(FakeConvert);
        EXPECT_EQ(run.Run(in), -1);
        EXPECT_TRUE(run.ErrorText().contains(QLatin1String("staging folder"))) << run.ErrorText().toStdString();
        EXPECT_TRUE(QFile::exists(card.fileName()));
    }
    EXPECT_EQ(Rows(), 0);
}

// Folders a killed run left without a row: found at start, the empty ones
// removed, those with a recording offered; cases with rows and foreign
// folders stay, and nothing is looked at while an import runs.
TEST_F(ImportRunTest, LeftoverCaseFoldersWithoutRowsAreFound) {
    CImportRun run;
    run.SetConverter(FakeConvert);
    ASSERT_EQ(run.Run(Input()), 0);
    const QString root = db.caseRoot();
    const QString kept = root + QStringLiteral("/%1").arg(run.NewCaseId());
    for (const char* name : {"90", "91", "mine", "007", "tempdata"}) ASSERT_TRUE(QDir().mkpath(root + "/" + name + "/raw"));
    QFile dt(root + "/91/GET_WAVE.dt");
    ASSERT_TRUE(dt.open(QIODevice::WriteOnly));
    dt.write("recording");
    dt.close();
    vtest::TempDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), root + "/92"));

    {
        platform::FolderLock busy;  // an import in progress
        ASSERT_TRUE(busy.TryLock(root));
        const OrphanCaseFolders during = SweepOrphanCaseFolders(db.connection, root);
        EXPECT_TRUE(during.skipped);
        EXPECT_TRUE(QFileInfo::exists(root + "/90"));
    }
    const OrphanCaseFolders found = SweepOrphanCaseFolders(db.connection, root);
    EXPECT_FALSE(found.skipped);
    EXPECT_EQ(found.removed, QStringList{root + "/90"});
    EXPECT_EQ(found.withRecording, QStringList{root + "/91"});
    for (const char* stays : {"91", "mine", "007", "92"}) EXPECT_TRUE(QFileInfo::exists(root + "/" + stays)) << stays;
    EXPECT_FALSE(QFileInfo::exists(root + "/tempdata"));
    EXPECT_TRUE(QFileInfo::exists(kept + "/GET_WAVE.dt"));

    // Only row-less numbered folders of the root go, whatever the list holds.
    const QStringList left = RemoveOrphanCaseFolders(db.connection, root, {root + "/91", kept, root + "/mine", outside.path()});
    EXPECT_EQ(left, (QStringList{kept, root + "/mine", outside.path()}));
    EXPECT_FALSE(QFileInfo::exists(root + "/91"));
    EXPECT_TRUE(QFileInfo::exists(kept + "/GET_WAVE.dt"));
    EXPECT_EQ(Rows(), 1);
}

// The case row keeps the model the card was read as, so that the case opens
// as that model later; anything else in the spare column reads as no model.
TEST_F(ImportRunTest, TheCaseRowKeepsTheModelTheCardWasReadAs) {
    ImportRunInput in = Input();
    in.model = QStringLiteral("qel310");
    CImportRun run;
    run.SetConverter(FakeConvert);
    ASSERT_EQ(run.Run(in), 0) << run.ErrorText().toStdString();
    const int id = run.NewCaseId();
    CDbRecordset rs(&db.connection);
    ASSERT_EQ(rs.Open(QStringLiteral("select RESERVED from QELPSG where ID=?"), {id}), 1);
    QString stored;
    rs.GetValueString(stored, 0);
    rs.Close();
    EXPECT_EQ(stored, QStringLiteral("QEL310"));
    CCaseRecord adopted;
    ASSERT_EQ(run.AdoptNewCase(&adopted), 1);
    EXPECT_EQ(adopted.m_strModelWord, QStringLiteral("QEL310"));

    CCaseLibrary library(db.connection, db.caseRoot());
    for (const char* text : {"", "QEL 310", "DROP TABLE", "TX4"}) {
        ASSERT_EQ(db.connection.Execute(QStringLiteral("update QELPSG set RESERVED=? where ID=?"),
                                        {QString::fromLatin1(text), id}),
                  1);
        CCaseRecord read;
        ASSERT_EQ(library.LoadCaseRecord(id, &read), 1);
        EXPECT_TRUE(read.m_strModelWord.isEmpty()) << text;
    }
    // A record with a word that is no model stores nothing.
    CCaseRecord odd = in.record;
    odd.m_strModelWord = QStringLiteral("Nonsense");
    int oddId = 0;
    ASSERT_EQ(InsertCaseRow(odd, &oddId, db.connection), 1);
    CCaseRecord read;
    ASSERT_EQ(library.LoadCaseRecord(oddId, &read), 1);
    EXPECT_TRUE(read.m_strModelWord.isEmpty());
}

// BIN cards keep the model they were read as; DT and HD recordings, copied
// as recorded, keep the given model only when its channels are the
// recording's, else the model those channels give.
TEST(ImportedModel, BinCardsByTheirModelRecordingsByTheirChannels) {
    vtest::TempDir dir;
    const QString config = vtest::SourceHome() + QStringLiteral("/config/sysconfig.xml");
    auto dtCard = [&dir](const char* name, const QString& model, int channels) {
        fixtures::NightPlan plan;
        plan.model = model;
        plan.kind = fixtures::SourceKind::Dt;
        plan.hours = 0.02;
        plan.layout = fixtures::DefaultLayout(model, fixtures::SourceKind::Dt);
        if (channels > 0) plan.layout.resize(size_t(channels));
        QString error;
        const QString card = fixtures::WriteCard(fixtures::Generate(plan), dir.file(QLatin1String(name)), &error);
        EXPECT_FALSE(card.isEmpty()) << error.toStdString();
        return card;
    };
    const QString psg = dtCard("psg", QStringLiteral("PSG"), 0);
    const QString qel320 = dtCard("qel320", QStringLiteral("QEL320"), 0);
    const QString seven = dtCard("seven", QStringLiteral("PSG"), 7);  // Flow ... Snore: TX46 or QEL310
    const QString bin = dir.file(QStringLiteral("00000001.BIN"));
    const struct {
        const char* given;
        QString source;
        const char* kept;
    } cases[] = {
        {"QEL310", bin, "QEL310"}, {"qel320", bin, "QEL320"}, {"TX41", bin, "TX41"},
        {"Nonsense", bin, ""},     {"", bin, ""},
        {"", psg, "PSG"},          {"PSG", psg, "PSG"},       {"QEL310", psg, "PSG"},  // not its channels
        {"", qel320, "QEL320"},    {"PSG", qel320, "QEL320"},
        {"", seven, "TX46"},       {"QEL310", seven, "QEL310"}, {"TX46", seven, "TX46"},
    };
    for (const auto& c : cases) {
        const QString recording = GetRecordingFileType(c.source) == 1 ? QString() : c.source;
        EXPECT_EQ(ImportedModelWord(QLatin1String(c.given), c.source, recording, config), QLatin1String(c.kept))
            << c.given << " " << c.source.toStdString();
    }
    // A recording that cannot be read keeps no model.
    EXPECT_EQ(ImportedModelWord(QStringLiteral("PSG"), dir.file(QStringLiteral("none.DT")),
                                dir.file(QStringLiteral("none.DT")), config),
              QString());
}

// The report commands find the case's row by its folder and report as the
// model it was imported as: a QEL310 card (seven signals, like TX46) takes
// the QEL310 road; --model still overrides; a row from before the model was
// kept reports by its recording.
TEST(ImportedModel, ReportCommandsTakeTheModelOfTheCasesRow) {
    vtest::TempDir dir;
    const QString home = dir.file(QStringLiteral("home"));
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("QEL310");
    plan.hours = 0.1;
    plan.seed = 77;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), dir.file(QStringLiteral("card")));
    ASSERT_FALSE(card.isEmpty());
    const vtest::CliResult imported = vtest::RunCli({"case", "import", home, card});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString folder = imported.out.trimmed().section(QLatin1String(": "), 1);
    const vtest::CliResult processed = vtest::RunCli({"process", folder, "--home", home});
    ASSERT_EQ(processed.code, 0) << processed.err.toStdString();

    // Both roads hand over Rpt.res; only the TX46 report adds its duration file.
    auto road = [&](const QStringList& extra) {
        const vtest::CliResult r = vtest::RunCli(QStringList{"report", "results", folder, "--home", home} + extra);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        if (!r.out.contains(QLatin1String("Rpt.res"))) return std::string("no hand-over");
        return std::string(r.out.contains(QLatin1String("DurationTime.res")) ? "TX46" : "QEL");
    };
    EXPECT_EQ(road({}), "QEL");
    EXPECT_EQ(road({"--model", "TX46"}), "TX46");
    {
        CDbConnection connection;
        ASSERT_TRUE(connection.Open(CaseDatabaseConnectionText(home)));
        ASSERT_EQ(connection.Execute(QStringLiteral("update QELPSG set RESERVED=NULL")), 1);
    }
    EXPECT_EQ(road({}), "TX46");
}
