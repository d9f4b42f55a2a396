// Which recorder model a BIN card's content belongs to, and the import run
// and the command line refusing or proposing by it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "cases/case_files.h"
#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_recordset.h"
#include "cases/import_qel320_data.h"
#include "cases/import_run.h"
#include "tests/cases/db_test_home.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

fixtures::Night Night(const char* model, double hours, uint64_t seed = 3) {
    fixtures::Night draft;
    draft.plan.model = QLatin1String(model);
    draft.plan.hours = hours;
    draft.plan.seed = seed;
    return fixtures::Generate(draft.plan);
}

QString Card(const vtest::TempDir& dir, const fixtures::Night& night, const QString& name) {
    return fixtures::WriteCard(night, dir.file(name));
}

void Patch(const QString& path, qint64 at, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

}  // namespace

TEST(BinModelCheck, EachFixtureCardFitsItsOwnModelOnly) {
    vtest::TempDir dir;
    for (const char* model : {"TX41", "QEL310", "QEL320"}) {
        const QString card = Card(dir, Night(model, 0.05), QString::fromLatin1(model));
        ASSERT_FALSE(card.isEmpty()) << model;
        EXPECT_EQ(BinModelsFitting(card), QStringList{QLatin1String(model)}) << model;
        EXPECT_EQ(ProposedBinModel(card), QLatin1String(model));
        EXPECT_TRUE(BinModelMismatch(QLatin1String(model), card).isEmpty()) << model;
    }
}

TEST(BinModelCheck, WhatDoesNotFitAModel) {
    vtest::TempDir dir;
    {  // a TX41 block whose start bytes differ from the first block's
        const QString card = Card(dir, Night("TX41", 0.05), "tx41");
        Patch(card, 90 * 256 + 248, QByteArray("\x07\x00", 2));
        EXPECT_TRUE(BinModelsFitting(card).isEmpty());
    }
    {  // a QEL310 trailer that counts more blocks than the file holds
        const fixtures::Night night = Night("QEL310", 0.05);
        const QString card = Card(dir, night, "qel310");
        Patch(card, QFileInfo(card).size() - 4, QByteArray("\xFF\x7F\x00\x00", 4));
        EXPECT_TRUE(BinModelsFitting(card).isEmpty());
    }
    {  // a QEL310 block of another recording (its marker)
        const QString card = Card(dir, Night("QEL310", 0.05), "qel310b");
        Patch(card, 512 * 100 + 4, QByteArray(1, '\x5C'));
        EXPECT_TRUE(BinModelsFitting(card).isEmpty());
    }
    {  // QEL320 records out of sequence
        const QString card = Card(dir, Night("QEL320", 0.05), "qel320");
        Patch(card, 4 + 278 * 2 + 2, QByteArray("\x09\x00", 2));
        EXPECT_TRUE(BinModelsFitting(card).isEmpty());
    }
    {  // stray bytes before records are skipped as the importer skips them
        fixtures::Night draft;
        draft.plan.model = QStringLiteral("QEL320");
        draft.plan.hours = 0.05;
        draft.plan.qel320.strayBeforeRecord = {1, 3};
        const QString card = fixtures::WriteCard(fixtures::Generate(draft.plan), dir.file("stray"));
        EXPECT_EQ(ProposedBinModel(card), QStringLiteral("QEL320"));
    }
    {  // too short for any model, and not a BIN file at all
        const QString tiny = dir.file("00000001.BIN");
        Patch(tiny, 0, QByteArray(100, '\0'));
        EXPECT_TRUE(BinModelsFitting(tiny).isEmpty());
        EXPECT_TRUE(BinModelMismatch(QStringLiteral("TX41"), dir.file("night.dt")).isEmpty());
        EXPECT_TRUE(BinModelMismatch(QStringLiteral("PSG"), tiny).isEmpty()) << "no BIN layout of its own";
    }
}

TEST(BinModelCheck, MismatchNamesTheModelTheCardLooksLike) {
    vtest::TempDir dir;
    const QString qel310 = Card(dir, Night("QEL310", 0.05), "qel310");
    const QString text = BinModelMismatch(QStringLiteral("tx41"), qel310);
    EXPECT_TRUE(text.contains(QStringLiteral("TX41"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QEL310"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QFileInfo(qel310).fileName())) << text.toStdString();

    const QString tiny = dir.file("00000001.BIN");
    Patch(tiny, 0, QByteArray(300, '\0'));
    EXPECT_FALSE(BinModelMismatch(QStringLiteral("QEL320"), tiny).isEmpty());

    // A model without a BIN layout is told which model the card is.
    const QString asPsg = BinModelMismatch(QStringLiteral("PSG"), qel310);
    EXPECT_TRUE(asPsg.contains(QStringLiteral("PSG")) && asPsg.contains(QStringLiteral("QEL310"))) << asPsg.toStdString();
    EXPECT_TRUE(BinModelMismatch(QString(), qel310).isEmpty());
}

TEST(BinModelCheck, Qel320CardsLastAsLongAsTheirBlocks) {
    vtest::TempDir dir;
    const fixtures::Night night = Night("QEL320", 0.1);
    const QString card = Card(dir, night, "qel320");
    CImportQEL320Data importer;
    importer.SetSource(card, nullptr);
    CCaseRecord record;
    ASSERT_EQ(importer.GetPatientInfo(&record), 0);
    EXPECT_EQ(record.m_tRecordStart, night.start);
    EXPECT_EQ(record.GetRecordSeconds(), night.seconds);
}

class BinImportRunTest : public ::testing::Test {
protected:
    ImportRunInput Input(const QString& card, const QString& model) {
        ImportRunInput in;
        in.sourcePath = card;
        in.model = model;
        in.caseRoot = db.caseRoot();
        in.connectionText = db.connection.ConnectionText();
        in.record.m_strName = QStringLiteral("Wang");
        in.header = BuildPatientHeader(in.record);
        return in;
    }
    vtest::CaseDbHome db;
    vtest::TempDir cards;
};

TEST_F(BinImportRunTest, AQel310CardOfferedAsTx41IsRefusedAndNamed) {
    RegisterImportClasses();
    const QString card = Card(cards, Night("QEL310", 0.05), "qel310");
    CImportRun run;
    ASSERT_EQ(run.Run(Input(card, QStringLiteral("TX41"))), -1);
    EXPECT_EQ(run.FailedStep(), ImportStep::Convert);
    EXPECT_TRUE(run.ErrorText().contains(QStringLiteral("QEL310"))) << run.ErrorText().toStdString();
    CDbRecordset rs(&db.connection);
    rs.Open(QString::fromLatin1(kSelectAllCases));
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_FALSE(QFileInfo::exists(ImportStagingFolder(db.caseRoot())));
}

TEST(CaseCliModel, ImportWithoutModelTakesTheCardsModelAndAWrongOneIsRefused) {
    vtest::TempDir work;
    const QString home = work.file("home");
    QDir().mkpath(home + "/config");
    ASSERT_TRUE(QFile::copy(vtest::SourceHome() + "/config/sysconfig.xml", home + "/config/sysconfig.xml"));
    QString error;
    ASSERT_EQ(CreateCaseDatabase(CaseDatabasePath(home), &error), 1) << error.toStdString();
    const fixtures::Night qel310 = Night("QEL310", 0.1);
    const fixtures::Night qel320 = Night("QEL320", 0.05);
    const QString card310 = Card(work, qel310, "c310");
    const QString card320 = Card(work, qel320, "c320");

    vtest::CliResult r = vtest::RunCli({"case", "import", home, card310, "--model", "TX41"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("QEL310")) << r.err.toStdString();

    for (const QString& card : {card310, card320}) {
        r = vtest::RunCli({"case", "import", home, card});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(card == card310 ? "QEL310" : "QEL320")) << r.err.toStdString();
    }
    const vtest::CliResult list = vtest::RunCli({"case", "list", home});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    // Newest first: the QEL320 night, then the QEL310 night, each as long as it was.
    const QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << list.out.toStdString();
    EXPECT_TRUE(lines[1].endsWith('\t' + DurationTextOfSeconds(qel320.seconds))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith('\t' + DurationTextOfSeconds(qel310.seconds))) << lines[2].toStdString();
}

TEST(ChannelFiles, AChannelFindsItsFileByTheNameRule) {
    vtest::TempDir dir;
    for (const char* name : {"Abdomen.flt", "ecg.flt", "Flow.flt", "flow.flt", "Position.raw"}) Patch(dir.file(name), 0, "x");
    const struct {
        const char* channel;
        const char* ext;
        const char* file;
    } cases[] = {
        {"Abdom", "flt", "Abdomen.flt"}, {"ECG", "flt", "ecg.flt"}, {"Flow", "flt", "Flow.flt"},
        {"Pos", "raw", "Position.raw"},  {"Pos", "flt", "Pos.flt"},  {"Snore", "flt", "Snore.flt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChannelFilePath(dir.path(), QLatin1String(c.channel), QLatin1String(c.ext)),
                  dir.path() + "/" + QLatin1String(c.file))
            << c.channel;
}
