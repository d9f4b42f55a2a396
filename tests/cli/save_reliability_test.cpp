// Saving commands on a full device, at once on one case, and killed at each
// of their file-changing calls: every file is the old one or the new one,
// whole; nothing is left behind once the case is next opened.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <zip.h>

#include "analysis/event_store.h"
#include "tests/cli/staged_home.h"
#include "tests/support/small_device.h"

namespace {

using vtest::CliResult;
using vtest::RunCli;

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (QFileInfo(src).isDir()) QDir().mkpath(dst);
        else QFile::copy(src, dst);
    }
}

// Save temporaries anywhere under folder.
QStringList Leftovers(const QString& folder) {
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString name = QFileInfo(p).fileName();
        const bool older = name.contains(QRegularExpression("\\.[A-Za-z0-9]{6}$")) && QFileInfo::exists(p.left(p.size() - 7));
        if (name.endsWith(".part") || older)
            out << p;
    }
    return out;
}

// A zip that passes libzip's consistency check and holds the sheet.
bool WholeWorkbook(const QString& path) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CHECKCONS | ZIP_RDONLY, &error);
    if (archive == nullptr) return false;
    const bool sheet = zip_name_locate(archive, "xl/worksheets/sheet1.xml", 0) >= 0;
    zip_discard(archive);
    return sheet;
}

int EventCount(const QString& evt, bool* readable) {
    EventStore store;
    *readable = store.Load(evt) == 1;
    int n = 0;
    for (const EventTypeRecord& t : store.GetTypeRecords()) n += static_cast<int>(t.events.size());
    return n;
}

bool HasUserEvent(const QString& evt, int beginMs) {
    EventStore store;
    if (store.Load(evt) != 1) return false;
    for (const EventTypeRecord& t : store.GetTypeRecords())
        for (const EventRecord& e : t.events)
            if (e.Flag == 0 && e.Begin == beginMs) return true;
    return false;
}

// A processed QEL320 night made once for every test here, copied per test.
struct Prepared {
    vtest::TempDir dir;
    QString home, folder;
};

const Prepared& Qel320Night() {
    static const std::unique_ptr<Prepared> p = [] {
        auto made = std::make_unique<Prepared>();
        made->home = made->dir.file("home");
        made->folder = ProcessedQel320Case(made->dir, made->home, 0.1, 4701);
        return made;
    }();
    return *p;
}

const Prepared& Tx41Night() {
    static const std::unique_ptr<Prepared> p = [] {
        auto made = std::make_unique<Prepared>();
        made->home = made->dir.file("home");
        made->folder = ProcessedFixtureCase(made->dir, made->home, QStringLiteral("TX41"), 0.1, 4702);
        QFile::copy(QStringLiteral(VANTORIX_BINARY_DIR "/home/Report.xlsx"), made->home + "/Report.xlsx");
        return made;
    }();
    return *p;
}

// The prepared home copied to `to`; the copy's case folder.
QString CopyNight(const QString& to, const Prepared& p = Qel320Night()) {
    CopyTree(p.home, to);
    return to + p.folder.mid(p.home.size());
}

std::vector<CliResult> RunAtOnce(const std::vector<QStringList>& commands) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& args : commands) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
        processes.push_back(std::move(p));
    }
    std::vector<CliResult> out;
    for (auto& p : processes) {
        CliResult r;
        if (p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit) r.code = p->exitCode();
        r.out = QString::fromUtf8(p->readAllStandardOutput());
        r.err = QString::fromUtf8(p->readAllStandardError());
        out.push_back(r);
    }
    return out;
}

}  // namespace

// On a 2 MB device, at several levels of free space down to none: each saving
// command either succeeds with its file whole or fails, names the reason and
// leaves the old file as it was.
TEST(SaveReliability, OnAFullDeviceEverySaveSucceedsOrKeepsTheOldFile) {
    vtest::TempDir dir;
    ASSERT_FALSE(Qel320Night().folder.isEmpty());
    vtest::SmallDevice device(dir.file("dev"), 2 << 20);
    if (!device.Mounted()) GTEST_SKIP() << "mounting a tmpfs needs root; the save helper's own test covers the full device";
    // The program folder stays on the disk; the case's result folder, the
    // settings file and the export go on the small device.
    const QString home = dir.file("home");
    const QString folder = CopyNight(home);
    const QString res = folder + "/res";
    const QString devRes = device.file("res");
    CopyTree(res, devRes);
    QDir(res).removeRecursively();
    ASSERT_TRUE(QFile::link(devRes, res));
    const QString ini = device.file("SysSetting.ini");
    ASSERT_TRUE(QFile::copy(home + "/SysSetting.ini", ini));

    // The result files exist before: each later run must leave them whole.
    ASSERT_EQ(RunCli({"report", "results", folder, "--home", home, "--model", "QEL320"}).code, 0);
    struct Step {
        const char* name;
        QStringList args;
        QStringList files;  // each old or new, whole
    };
    int begin = 100;
    for (const qint64 leave : {qint64(0), qint64(4096), qint64(12288), qint64(65536)}) {
        const std::vector<Step> steps = {
            {"events add",
             {"events", "add", folder, "--type", "hypopnea", "--begin", QString::number(begin), "--end",
              QString::number(begin + 12), "--home", home},
             {res + "/all.evt"}},
            {"ini set", {"ini", "set", ini, "Print", "Doctor", QString(3000, 'd')}, {ini}},
            {"report results", {"report", "results", folder, "--home", home, "--model", "QEL320"}, {res + "/patientInf.res", res + "/breath.res"}},
        };
        begin += 20;
        std::vector<Step> all = steps;
        // Processing writes the night's events and results there too (once: it is slow).
        if (leave == 0)
            all.push_back({"process", {"process", folder, "--home", home, "--model", "QEL320"}, {res + "/all.evt"}});
        for (const Step& step : all) {
            std::vector<QByteArray> before;
            for (const QString& f : step.files) before.push_back(Bytes(f));
            device.Fill(leave);
            const CliResult r = RunCli(step.args);
            device.Unfill();
            SCOPED_TRACE(std::string(step.name) + " with " + std::to_string(leave) + " bytes free");
            if (r.code != 0) {
                for (qsizetype i = 0; i < step.files.size(); ++i)
                    EXPECT_EQ(Bytes(step.files[i]), before[i]) << step.files[i].toStdString();
                EXPECT_TRUE(r.err.contains("no space left on the device")) << r.err.toStdString();
            } else if (QString(step.name) == "events add") {
                EXPECT_TRUE(HasUserEvent(res + "/all.evt", (begin - 20) * 1000));
            }
            if (leave == 0) {
                EXPECT_NE(r.code, 0) << r.out.toStdString();
            }
            bool readable = false;
            EventCount(res + "/all.evt", &readable);
            EXPECT_TRUE(readable);
            EXPECT_TRUE(Leftovers(device.path()).isEmpty()) << Leftovers(device.path()).join(' ').toStdString();
        }
    }
    // With room again, the same commands save.
    const CliResult added = RunCli({"events", "add", folder, "--type", "hypopnea", "--begin", "30", "--end", "42", "--home", home});
    EXPECT_EQ(added.code, 0) << added.err.toStdString();
    EXPECT_TRUE(HasUserEvent(res + "/all.evt", 30000));
}

// Twenty rounds of two edits started at once: both events are kept each time.
TEST(SaveReliability, TwoEventEditsAtOnceKeepBoth) {
    vtest::TempDir dir;
    ASSERT_FALSE(Qel320Night().folder.isEmpty());
    const QString home = dir.file("home");
    const QString folder = CopyNight(home);
    const QString evt = folder + "/res/all.evt";
    bool readable = false;
    const int start = EventCount(evt, &readable);
    ASSERT_TRUE(readable);
    for (int round = 0; round < 20; ++round) {
        const int a = 5 + round * 17, b = a + 8;  // inside the 360 s night
        const auto results = RunAtOnce({
            {"events", "add", folder, "--type", "hypopnea", "--begin", QString::number(a), "--end", QString::number(a + 5), "--home", home},
            {"events", "add", folder, "--type", "hypopnea", "--begin", QString::number(b), "--end", QString::number(b + 5), "--home", home},
        });
        for (const CliResult& r : results) ASSERT_EQ(r.code, 0) << round << ": " << r.err.toStdString();
        ASSERT_TRUE(HasUserEvent(evt, a * 1000)) << "round " << round;
        ASSERT_TRUE(HasUserEvent(evt, b * 1000)) << "round " << round;
    }
    EXPECT_EQ(EventCount(evt, &readable), start + 40);
}

// An edit while the case is processed waits for the processing and is kept.
TEST(SaveReliability, AnEventEditDuringProcessingWaitsAndIsKept) {
    vtest::TempDir dir;
    ASSERT_FALSE(Qel320Night().folder.isEmpty());
    const QString home = dir.file("home");
    const QString folder = CopyNight(home);
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), {"process", folder, "--home", home, "--model", "QEL320"});
    ASSERT_TRUE(process.waitForStarted());
    // Until the processing holds the case.
    bool held = false;
    // Until the processing holds the case: its lock is seen in /proc/locks
    // (taking the lock to look would make the processing refuse).
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
    const QString inode = QStringLiteral(":%1 ").arg(st.st_ino);
    bool ended = false;
    while (!held && !ended) {
        QFile locks("/proc/locks");
        if (locks.open(QIODevice::ReadOnly))
            for (const QByteArray& line : locks.readAll().split('\n'))
                if (line.contains("FLOCK") && QString::fromLatin1(line + ' ').contains(inode)) held = true;
        if (!held) ended = process.waitForFinished(2);
    }
    const CliResult added = RunCli({"events", "add", folder, "--type", "hypopnea", "--begin", "200", "--end", "212", "--home", home});
    ASSERT_TRUE(ended || process.waitForFinished(120000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    if (!held) GTEST_SKIP() << "the processing ended before it was seen holding the case";
    EXPECT_TRUE(HasUserEvent(folder + "/res/all.evt", 200000));
}

// Times that are no times, or lie outside the recording, are refused and
// change nothing.
TEST(SaveReliability, EventTimesOutsideTheRecordingAreRefused) {
    vtest::TempDir dir;
    ASSERT_FALSE(Qel320Night().folder.isEmpty());
    const QString home = dir.file("home");
    const QString folder = CopyNight(home);
    const QString evt = folder + "/res/all.evt";
    const QByteArray before = Bytes(evt);
    const QStringList bad[][2] = {
        {{"9.2e15"}, {"9.3e15"}}, {{"nan"}, {"10"}}, {{"10"}, {"nan"}}, {{"inf"}, {"inf"}},
        {{"-inf"}, {"10"}},       {{"0"}, {"1e300"}}, {{"-1"}, {"10"}},  {{"100"}, {"400"}},  // 0.1 h = 360 s
    };
    for (const auto& times : bad) {
        const CliResult r = RunCli({"events", "add", folder, "--type", "hypopnea", "--begin", times[0][0], "--end", times[1][0], "--home", home});
        EXPECT_EQ(r.code, 1) << times[0][0].toStdString() << " " << times[1][0].toStdString();
        EXPECT_TRUE(r.err.contains("inside the recording")) << r.err.toStdString();
    }
    EXPECT_EQ(Bytes(evt), before);
}

// Killed at each of its file-changing calls, a saving command leaves its file
// old or new and whole; the next opening of the case clears what it left.
struct KilledCommand {
    const char* name;
    std::function<QStringList(const QString& home, const QString& folder, const QString& out)> args;
    std::function<QStringList(const QString& folder, const QString& out)> files;
    const Prepared& night;
};

void KillAtEveryFileChangingCall(const KilledCommand& c) {
    const QString strace = QStandardPaths::findExecutable("strace");
    if (strace.isEmpty()) GTEST_SKIP() << "strace is not installed";
    ASSERT_FALSE(c.night.folder.isEmpty());
    const QString calls = "write,pwrite64,writev,rename,renameat,renameat2,unlink,unlinkat,link,linkat,ftruncate,fsync";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = CopyNight(home, c.night);
    QDir().mkpath(dir.file("out"));
    const QString out = dir.file("out/report.xlsx");
    // The new content, from a run that is not killed, on a copy; an
    // earlier export stands at the target.
    const QString refHome = dir.file("ref");
    const QString refFolder = CopyNight(refHome, c.night);
    const QString refOut = dir.file("ref/report.xlsx");
    const CliResult reference = RunCli(c.args(refHome, refFolder, refOut));
    ASSERT_EQ(reference.code, 0) << c.name << ": " << reference.err.toStdString();
    if (QString(c.name) == "report export") {
        ASSERT_TRUE(QFile::copy(refOut, out));
    }
    const QStringList files = c.files(folder, out);
    const QStringList refFiles = c.files(refFolder, refOut);
    std::vector<QByteArray> old, fresh;
    for (const QString& f : files) old.push_back(Bytes(f));
    for (const QString& f : refFiles) fresh.push_back(Bytes(f));
    bool finished = false;
    int killedAt = 0;
    for (int n = 1; n <= 400 && !finished; ++n) {
        // Back to the old files before each kill.
        for (qsizetype i = 0; i < files.size(); ++i) {
            if (old[i] == "<missing>") {
                QFile::remove(files[i]);
                continue;
            }
            QFile f(files[i]);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(old[i]);
        }
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p.setProcessEnvironment(env);
        QStringList args = {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + calls,
                            "-e", QStringLiteral("inject=%1:signal=KILL:when=%2").arg(calls).arg(n),
                            QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli")};
        args += c.args(home, folder, out);
        p.start(strace, args);
        ASSERT_TRUE(p.waitForFinished(120000));
        finished = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        if (!finished) killedAt = n;
        // Old or new, whole. The result files of one run are not one
        // unit: each by itself is old or new.
        for (qsizetype i = 0; i < files.size(); ++i) {
            const QByteArray now = Bytes(files[i]);
            // Report dates follow the clock: a whole new file has the new
            // one's size; a workbook is whole when it opens as one.
            const bool whole = files[i].endsWith(".xlsx") ? WholeWorkbook(files[i]) : now.size() == fresh[i].size();
            EXPECT_TRUE(now == old[i] || now == fresh[i] || whole)
                << c.name << " killed at call " << n << ": " << files[i].toStdString() << " has " << now.size()
                << " bytes (old " << old[i].size() << ", new " << fresh[i].size() << ")";
        }
        // The export's result files are those of "report results", killed
        // above; its workbook's temporaries go with its next run (checked at
        // the end), so the case is not reopened after each kill.
        if (QString(c.name) == "report export") continue;
        // The next opening clears what the kill left.
        const CliResult listed = RunCli({"events", "list", folder, "--home", home});
        EXPECT_EQ(listed.code, 0) << c.name << " killed at call " << n << ": " << listed.err.toStdString();
        EXPECT_TRUE(Leftovers(folder).isEmpty()) << c.name << " killed at call " << n << ": "
                                                 << Leftovers(folder).join(' ').toStdString();
    }
    EXPECT_TRUE(finished) << c.name;
    EXPECT_GT(killedAt, 0) << c.name;
    // An export's temporaries beside its target go with the next export.
    EXPECT_TRUE(Leftovers(dir.file("out")).isEmpty()) << Leftovers(dir.file("out")).join(' ').toStdString();
}

TEST(SaveReliability, AKilledEventsAddLeavesOldOrNewAndNothingAfterTheNextOpen) {
    KillAtEveryFileChangingCall(
        {"events add",
         [](const QString& home, const QString& folder, const QString&) {
             return QStringList{"events", "add", folder, "--type", "hypopnea", "--begin", "50", "--end", "62", "--home", home};
         },
         [](const QString& folder, const QString&) { return QStringList{folder + "/res/all.evt"}; }, Qel320Night()});
}

TEST(SaveReliability, AKilledReportResultsLeavesEachFileOldOrNewAndNothingAfterTheNextOpen) {
    KillAtEveryFileChangingCall(
        {"report results",
         [](const QString& home, const QString& folder, const QString&) {
             return QStringList{"report", "results", folder, "--home", home, "--model", "QEL320"};
         },
         [](const QString& folder, const QString&) {
             return QStringList{folder + "/res/patientInf.res", folder + "/res/breath.res", folder + "/Rpt.res"};
         },
         Qel320Night()});
}

TEST(SaveReliability, AKilledReportExportLeavesTheOldOrNewWorkbookAndNothingAfterTheNextExport) {
    KillAtEveryFileChangingCall({"report export",
                                 [](const QString& home, const QString& folder, const QString& out) {
                                     return QStringList{"report", "export", folder, out, "--home", home};
                                 },
                                 [](const QString&, const QString& out) { return QStringList{out}; }, Tx41Night()});
}
