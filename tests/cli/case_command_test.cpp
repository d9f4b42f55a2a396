#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "cases/edf_file.h"
#include "tests/cases/case_library_fixture.h"
#include "tests/cases/db_test_home.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"
#include "tools/fixtures/qel310_writer.h"

using caselibtest::CaseLibraryTest;
using caselibtest::ReadFile;

namespace {

TEST_F(CaseLibraryTest, CliListsExportsAndDeletesCases) {
    const int a = AddCase(QStringLiteral("张 O'Hara"));
    const int b = AddCase(QStringLiteral("Second"));
    WriteRecording(a);
    db.connection.Close();  // the command works on the file alone

    vtest::CliResult r = vtest::RunCli({"case", "list", db.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("%1\tPID-Second\tSecond\t1\t50\t2021-03-04 22:15:00\t59M.59S.").arg(b));
    EXPECT_EQ(lines[2], QStringLiteral("%1\tPID-张 O'Hara\t张 O'Hara\t1\t50\t2021-03-04 22:15:00\t59M.59S.").arg(a));
    EXPECT_EQ(lines[3], QStringLiteral("2 case(s)"));

    vtest::TempDir target;
    r = vtest::RunCli({"case", "export", db.path(), QString::number(a), target.path()});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(ReadFile(target.file(QStringLiteral("张 O'Hara_%1_GET_WAVE.dt").arg(a))), ReadFile(lib.RecordingPath(a)));

    r = vtest::RunCli({"case", "delete", db.path(), QString::number(a)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lib.CaseFolder(a)));
    r = vtest::RunCli({"case", "list", db.path()});
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("1 case(s)\n"))) << r.out.toStdString();
    EXPECT_NE(vtest::RunCli({"case", "delete", db.path(), QString::number(a)}).code, 0);
    EXPECT_NE(vtest::RunCli({"case", "delete", db.path(), QStringLiteral("1;drop")}).code, 0);
    EXPECT_NE(vtest::RunCli({"case", "list", target.path()}).code, 0);  // no database there

    // A case folder left without its row goes as the window's sweep removes it.
    ASSERT_TRUE(QDir().mkpath(lib.CaseFolder(a)));
    WriteRecording(a);
    r = vtest::RunCli({"case", "delete", db.path(), QString::number(a)});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("had no case row")) << r.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(lib.CaseFolder(a)));
    r = vtest::RunCli({"case", "delete", db.path(), QString::number(a)});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("no case %1").arg(a))) << r.err.toStdString();
}

}  // namespace

namespace {

void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + e.fileName();
        if (e.isDir()) {
            CopyTree(e.filePath(), target);
        } else {
            QFile::copy(e.filePath(), target);
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

TEST(CaseCli, EveryFixtureModelImportsListsAndDeletes) {
    vtest::TempDir work;
    const QString home = work.file("home");
    CopyTree(vtest::SourceHome(), home);

    const struct {
        const char* model;
        fixtures::SourceKind kind;
    } cards[] = {
        {"TX41", fixtures::SourceKind::Bin},   {"TX41", fixtures::SourceKind::Dt},  {"TX41", fixtures::SourceKind::Hd},
        {"QEL320", fixtures::SourceKind::Bin}, {"QEL320", fixtures::SourceKind::Dt}, {"QEL320", fixtures::SourceKind::Hd},
        {"PSG", fixtures::SourceKind::Dt},     {"PSG", fixtures::SourceKind::Hd},
        {"QEL310", fixtures::SourceKind::Bin},
    };
    std::vector<int> ids;
    int n = 0;
    for (const auto& card : cards) {
        fixtures::NightPlan plan;
        plan.model = QString::fromLatin1(card.model);
        plan.kind = card.kind;
        plan.hours = 0.02;
        plan.seed = 11;
        const QString folder = work.file(QStringLiteral("card%1").arg(n++));
        QString error;
        QString source;
        if (plan.model == QLatin1String("QEL310")) {
            plan.layout = fixtures::Qel310Layout();
            const fixtures::Night night = fixtures::Generate(plan);
            QDir().mkpath(folder);
            source = folder + QLatin1Char('/') + fixtures::BinFileName(night) + QStringLiteral(".BIN");
            if (!fixtures::WriteQel310Bin(night, source, {}, &error)) source.clear();
        } else {
            source = fixtures::WriteCard(fixtures::Generate(plan), folder, &error);
        }
        ASSERT_FALSE(source.isEmpty()) << error.toStdString();

        const vtest::CliResult r = vtest::RunCli({"case", "import", home, source, "--model", plan.model});
        ASSERT_EQ(r.code, 0) << card.model << " " << source.toStdString() << "\n" << r.err.toStdString();
        const QRegularExpressionMatch m = QRegularExpression("imported case (\\d+)").match(r.out);
        ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
        const int id = m.captured(1).toInt();
        ids.push_back(id);
        CEdfFile edf;
        ASSERT_EQ(edf.Open(home + QStringLiteral("/Case/%1/GET_WAVE.dt").arg(id)), 1) << card.model;
        EXPECT_EQ(edf.CheckLayout(), QString()) << card.model;
        EXPECT_GT(edf.Header().RecordCount(), 0) << card.model;
        EXPECT_FALSE(QFileInfo::exists(home + "/Case/tempdata"));
    }

    vtest::CliResult list = vtest::RunCli({"case", "list", home});
    ASSERT_EQ(list.code, 0) << list.err.toStdString();
    QStringList lines = list.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), static_cast<int>(ids.size()) + 2) << list.out.toStdString();
    const QRegularExpression row(QStringLiteral(
        "^(\\d+)\\t[^\\t]*\\t[^\\t]+\\t[012]\\t\\d+\\t\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\t(\\d+H\\.)?(\\d+M\\.)?\\d+S\\.$"));
    for (size_t i = 0; i < ids.size(); ++i) {
        const QString& line = lines[static_cast<int>(i) + 1];
        const QRegularExpressionMatch m = row.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), ids[ids.size() - 1 - i]);  // newest first
    }
    EXPECT_TRUE(list.out.contains(QStringLiteral("\t1M.12S.\n"))) << list.out.toStdString();  // 0.02 h

    for (const int id : ids) {
        const vtest::CliResult r = vtest::RunCli({"case", "delete", home, QString::number(id)});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/Case/%1").arg(id)));
    }
    list = vtest::RunCli({"case", "list", home});
    EXPECT_TRUE(list.out.endsWith(QStringLiteral("\n0 case(s)\n"))) << list.out.toStdString();
}

}  // namespace
