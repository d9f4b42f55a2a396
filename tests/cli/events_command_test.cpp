#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <tuple>

#include "analysis/event_store.h"
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"
#include "tests/cli/staged_home.h"
#include "tools/fixtures/fixtures.h"

namespace {

using Result = vtest::CliResult;
using vtest::RunCli;

// Every event of the stored file, type by type.
std::vector<EventRecord> StoredEvents(const QString& file) {
    EventStore store;
    EXPECT_EQ(store.Load(file), 1) << file.toStdString();
    std::vector<EventRecord> all;
    for (const EventTypeRecord& t : store.GetTypeRecords()) all.insert(all.end(), t.events.begin(), t.events.end());
    // Opening reorders the type records by the mark list; the events are what counts.
    std::sort(all.begin(), all.end(), [](const EventRecord& a, const EventRecord& b) {
        return std::tie(a.TypeID, a.Begin, a.End, a.Flag, a.Param) < std::tie(b.TypeID, b.Begin, b.End, b.Flag, b.Param);
    });
    return all;
}

QByteArray Bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// A processed fixture night: one user event added, then deleted again; the
// stored file holds exactly that change each time.
TEST(CliEvents, AddAndDeleteChangeExactlyOneEventOfAllEvt) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedQel320Case(dir, home, 0.25, 22);
    ASSERT_FALSE(folder.isEmpty());
    const QString evt = folder + "/res/all.evt";
    const std::vector<EventRecord> before = StoredEvents(evt);
    ASSERT_FALSE(before.empty());

    // Given end before begin is refused; the right order is stored.
    const Result added = RunCli({"events", "add", folder, "--type", "hypopnea", "--begin", "100.5", "--end", "112", "--home", home});
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    EXPECT_EQ(added.out.trimmed(), QStringLiteral("added Hypopnea 100.500 112.000 0 user"));
    std::vector<EventRecord> after = StoredEvents(evt);
    ASSERT_EQ(after.size(), before.size() + 1);
    std::vector<EventRecord> extra;
    for (const EventRecord& e : after) {
        if (std::find(before.begin(), before.end(), e) == before.end()) extra.push_back(e);
    }
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].Begin, 100500);
    EXPECT_EQ(extra[0].End, 112000);
    EXPECT_EQ(extra[0].Flag, 0);

    const Result listed = RunCli({"events", "list", folder, "--type", "Hypopnea", "--home", home});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.contains(QStringLiteral("Hypopnea 100.500 112.000 0 user\n"))) << listed.out.toStdString();
    for (const QString& line : listed.out.split('\n', Qt::SkipEmptyParts)) EXPECT_TRUE(line.startsWith("Hypopnea "));

    const Result deleted = RunCli({"events", "delete", folder, "--type", "Hypopnea", "--begin", "100.5", "--home", home});
    ASSERT_EQ(deleted.code, 0) << deleted.err.toStdString();
    EXPECT_EQ(StoredEvents(evt), before);
    const QByteArray saved = Bytes(evt);
    EXPECT_TRUE(QDir(folder + "/res").entryList({"*.evt.*", "*.tmp"}, QDir::Files).isEmpty());

    struct Bad {
        QStringList args;
        int code;
    };
    const Bad bad[] = {
        {{"events"}, 2},
        {{"events", "add", folder, "--type", "Apnea", "--begin", "10"}, 2},
        {{"events", "delete", folder, "--begin", "10"}, 2},
        {{"events", "move", folder}, 2},
        {{"events", "add", folder, "--type", "Apnea", "--begin", "20", "--end", "10", "--home", home}, 1},
        {{"events", "add", folder, "--type", "Apnea", "--begin", "10", "--end", "99999", "--home", home}, 1},
        {{"events", "add", folder, "--type", "NoSuchType", "--begin", "10", "--end", "20", "--home", home}, 1},
        {{"events", "delete", folder, "--type", "Apnea", "--begin", "1.234", "--home", home}, 1},
        {{"events", "list", dir.file("none"), "--home", home}, 1},
    };
    for (const Bad& b : bad) {
        const Result e = RunCli(b.args);
        EXPECT_EQ(e.code, b.code) << b.args.join(' ').toStdString() << "\n" << e.err.toStdString();
        EXPECT_FALSE(e.err.isEmpty()) << b.args.join(' ').toStdString();
    }
    EXPECT_EQ(Bytes(evt), saved);  // refusals write nothing
}

// The night's figures follow the edited events: an apnea deleted is gone from the AHI.
TEST(CliEvents, ADeletedApneaLowersTheAhi) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = QStringLiteral("QEL320");
    plan.hours = 0.25;
    plan.seed = 23;
    const fixtures::Night night = fixtures::Generate(plan);
    const QString card = fixtures::WriteCard(night, dir.file("card"));
    ASSERT_TRUE(fixtures::WriteGroundTruth(night, dir.file("truth.csv")));
    const Result imported = RunCli({"case", "import", home, card, "--model", "QEL320"});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    const QString folder = imported.out.trimmed().section(QLatin1String(": "), 1);
    ASSERT_EQ(RunCli({"process", folder, "--home", home, "--model", "QEL320"}).code, 0);
    qputenv("VANTORIX_HOME", home.toUtf8());
    auto ahi = [&]() {
        const Result r = RunCli({"score", folder, dir.file("truth.csv")});
        const QRegularExpression re(QStringLiteral("^AHI .*\\bdetected ([0-9.]+)"), QRegularExpression::MultilineOption);
        const auto m = re.match(r.out);
        EXPECT_TRUE(m.hasMatch()) << r.out.toStdString() << r.err.toStdString();
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    const double before = ahi();
    const Result listed = RunCli({"events", "list", folder, "--type", "Apnea", "--home", home});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    const QStringList lines = listed.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty()) << "the night has no apnea";
    const QString begin = lines.first().section(' ', 1, 1);
    ASSERT_EQ(RunCli({"events", "delete", folder, "--type", "Apnea", "--begin", begin, "--home", home}).code, 0);
    const double after = ahi();
    qunsetenv("VANTORIX_HOME");
    EXPECT_GT(before, 0);
    EXPECT_LT(after, before);
}
