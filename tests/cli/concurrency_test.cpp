// Two commands on one program folder at once: imports and processings either
// do their whole work or refuse at once with a clear message, never a mix.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <memory>

#include "platform/fs/folder_lock.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

void CopyTree(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (QFileInfo(src).isDir()) {
            QDir().mkpath(dst);
        } else {
            QFile::copy(src, dst);
            QFile::setPermissions(dst, QFile::ReadOwner | QFile::WriteOwner);
        }
    }
}

struct Outcome {
    int code = -1;
    QString out;
    QString err;
};

// Starts every command before waiting for any.
std::vector<Outcome> RunAtOnce(const std::vector<QStringList>& commands) {
    std::vector<std::unique_ptr<QProcess>> processes;
    for (const QStringList& args : commands) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        p->setProcessEnvironment(env);
        p->start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
        processes.push_back(std::move(p));
    }
    std::vector<Outcome> outcomes;
    for (auto& p : processes) {
        Outcome o;
        if (p->waitForFinished(120000) && p->exitStatus() == QProcess::NormalExit) o.code = p->exitCode();
        o.out = QString::fromUtf8(p->readAllStandardOutput());
        o.err = QString::fromUtf8(p->readAllStandardError());
        outcomes.push_back(o);
    }
    return outcomes;
}

// A program folder with one case of a three-minute PSG night; its folder, or
// "" when it could not be made.
QString ShortPsgCase(const QString& home, int id, uint64_t seed) {
    CopyTree(vtest::SourceHome(), home);
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 0.05;
    plan.seed = seed;
    const QString folder = home + QStringLiteral("/Case/%1").arg(id);
    if (!QDir().mkpath(folder) || !fixtures::WriteDt(fixtures::Generate(plan), folder + "/GET_WAVE.dt")) return QString();
    return folder;
}

QByteArray Tail(const QString& path, int bytes) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    f.seek(std::max<qint64>(0, f.size() - bytes));
    return f.readAll();
}

}  // namespace

TEST(Concurrency, TwoImportsIntoOneProgramFolderNeverMixPatients) {
    vtest::TempDir work;
    const QString home = work.file("home");
    CopyTree(vtest::SourceHome(), home);
    QString cards[2];
    QString names[2] = {QStringLiteral("FIRST CARD"), QStringLiteral("SECOND CARD")};
    for (int i = 0; i < 2; ++i) {
        fixtures::NightPlan plan;
        plan.model = "PSG";
        plan.kind = fixtures::SourceKind::Dt;
        plan.hours = 0.01;
        plan.seed = 30 + i;
        plan.noise = true;
        plan.patient.name = names[i];
        QString error;
        cards[i] = fixtures::WriteCard(fixtures::Generate(plan), work.file(QStringLiteral("card%1").arg(i)), &error);
        ASSERT_FALSE(cards[i].isEmpty()) << error.toStdString();
    }
    std::map<int, int> caseCard;  // case id -> card
    for (int round = 0; round < 20; ++round) {
        const std::vector<Outcome> outcomes =
            RunAtOnce({{"case", "import", home, cards[0], "--model", "PSG"}, {"case", "import", home, cards[1], "--model", "PSG"}});
        for (int i = 0; i < 2; ++i) {
            const Outcome& o = outcomes[size_t(i)];
            if (o.code != 0) {
                EXPECT_TRUE(o.err.contains(QLatin1String("another import is running"), Qt::CaseInsensitive))
                    << "round " << round << ": " << o.err.toStdString();
                continue;
            }
            const QRegularExpressionMatch m = QRegularExpression("imported case (\\d+)").match(o.out);
            ASSERT_TRUE(m.hasMatch()) << o.out.toStdString();
            const int id = m.captured(1).toInt();
            EXPECT_EQ(caseCard.count(id), 0u) << "case " << id << " given twice";
            caseCard[id] = i;
            // The case holds this card's samples.
            EXPECT_EQ(Tail(home + QStringLiteral("/Case/%1/GET_WAVE.dt").arg(id), 4096), Tail(cards[i], 4096))
                << "round " << round << " case " << id;
        }
    }
    // Every row names the patient of the recording in its folder.
    QProcess list;
    list.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), {"case", "list", home});
    ASSERT_TRUE(list.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    int rows = 0;
    for (const QString& line : lines) {
        const int id = line.section('\t', 0, 0).toInt();
        if (id <= 0) continue;
        ++rows;
        ASSERT_EQ(caseCard.count(id), 1u) << line.toStdString();
        EXPECT_TRUE(line.contains(names[caseCard[id]])) << line.toStdString();
    }
    EXPECT_EQ(rows, int(caseCard.size()));
    EXPECT_FALSE(QFileInfo::exists(home + "/Case/tempdata"));
}

TEST(Concurrency, TwoProcessingsOfOneCaseNeverCollide) {
    vtest::TempDir work;
    const QString home = work.file("home");
    const QString folder = ShortPsgCase(home, 7, 40);
    ASSERT_FALSE(folder.isEmpty());
    int done = 0;
    for (int round = 0; round < 20; ++round) {
        const std::vector<Outcome> outcomes =
            RunAtOnce({{"process", folder, "--home", home}, {"process", folder, "--home", home}});
        for (const Outcome& o : outcomes) {
            if (o.code == 0) {
                ++done;
                continue;
            }
            EXPECT_TRUE(o.err.contains(QLatin1String("Another processing of the case"))) << "round " << round << ": "
                                                                                         << o.err.toStdString();
        }
    }
    EXPECT_GE(done, 20);
    for (const char* sub : {"raw", "flt", "res"})
        EXPECT_TRUE(QDir(folder + "/" + sub).entryList({"*.part"}, QDir::Files).isEmpty()) << sub;
    EXPECT_TRUE(QFileInfo::exists(folder + "/res/all.evt"));
}

// An edit holds the case for a moment; a processing started meanwhile waits
// for it instead of refusing as if another processing ran.
TEST(Concurrency, AProcessingStartedDuringAnEditWaitsForIt) {
    vtest::TempDir work;
    const QString home = work.file("home");
    const QString folder = ShortPsgCase(home, 8, 41);
    ASSERT_FALSE(folder.isEmpty());
    platform::FolderLock edit;
    ASSERT_TRUE(edit.TryLock(folder));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), {"process", folder, "--home", home});
    ASSERT_TRUE(p.waitForStarted());
    EXPECT_FALSE(p.waitForFinished(800)) << p.readAllStandardError().toStdString();
    edit.Unlock();
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/res/all.evt"));
}

// The hostile event-code scripts from the command line: the case is processed
// on the default codes and the reason is printed.
TEST(Concurrency, HostileMarkScriptStillProcessesOnTheDefaults) {
    vtest::TempDir work;
    const QString home = work.file("home");
    CopyTree(vtest::SourceHome(), home);
    fixtures::NightPlan plan;
    plan.model = "PSG";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = 0.02;
    plan.seed = 41;
    const QString folder = home + "/Case/8";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(fixtures::WriteDt(fixtures::Generate(plan), folder + "/GET_WAVE.dt"));
    const char* scripts[] = {
        "Apnea = 30\nsetmetatable(_G, {__index = function() error('boom') end})\n",
        "Apnea = 30\nsetmetatable(_G, {__index = function() while true do end end})\n",
        "Apnea = 30\nkeep = newproxy(true)\ngetmetatable(keep).__gc = function() while true do end end\nerror('x')\n",
        "Apnea = 30\nstring.find(string.rep('a', 40), string.rep('a*', 20) .. 'b')\n",
        "Apnea = 30\nlocal t = {}\nfor i = 1, 1e9 do t[i] = string.rep('x', 1000) .. i end\n",
    };
    for (const char* script : scripts) {
        QFile f(home + "/mark.lua");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(script);
        f.close();
        const Outcome o = RunAtOnce({{"process", folder, "--home", home}})[0];
        EXPECT_EQ(o.code, 0) << script << "\n" << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(QLatin1String("Event codes keep their defaults"))) << script << "\n" << o.err.toStdString();
    }
}
