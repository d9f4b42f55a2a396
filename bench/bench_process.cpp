// `vantorix-cli process` of a QEL320 night (ECG and snore 200 Hz, flow,
// thorax and abdomen 50 Hz, SpO2, pulse and position 5 Hz, pleth 60 Hz)
// beside `cat` of its recording (its output read through a pipe, as a reader
// of the recording gets it; and, for reference, written to /dev/null), and
// its re-processing (the outputs there) beside the first processing, in rounds on a shared machine: each round
// gives one ratio of each pair and the medians of those are printed. Also the
// peak anonymous memory (RssAnon) of the first processing on nights of
// several lengths (the longest against the shortest), and the start-up of
// vantorix-cli (a command that stops at its usage) beside a program linking
// QtCore alone, pair by pair.
//
//   bench_process [--cli PATH] [--rounds N] [--hours H,H,...]
//   (default: the vantorix-cli of this build tree, 11 rounds, 8 and 48 hours)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench/paired.h"
#include "tools/fixtures/fixtures.h"

namespace {

void StageHome(const QString& home) {
    QDir().mkpath(home + "/config");
    QDir().mkpath(home + "/language");
    QDir().mkpath(home + "/Case");
    const QString src = QStringLiteral(VANTORIX_SOURCE_DIR "/data/home");
    QFile::copy(src + "/config/sysconfig.xml", home + "/config/sysconfig.xml");
    QFile::copy(src + "/mark.lua", home + "/mark.lua");
    QFile::copy(src + "/SysSetting.ini", home + "/SysSetting.ini");
    for (const char* lng : {"English.lng", "Chinese.lng"}) QFile::copy(src + "/language/" + lng, home + "/language/" + lng);
}

// RssAnon of a process in KiB; -1 when it is gone.
long RssAnonKiB(qint64 pid) {
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("RssAnon:")) return line.mid(8).trimmed().split(' ').value(0).toLong();
    return -1;
}

struct RunResult {
    double seconds = 0;
    long peakKiB = 0;
    bool ok = false;
};

// cat of the file with its output read through a pipe (64 KiB reads), as a
// program reading the recording gets it; the time of the whole run.
RunResult RunCatPiped(const QString& file) {
    RunResult r;
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return r;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const QByteArray path = QFile::encodeName(file);
    char cat[] = "cat";
    char* argv[] = {cat, const_cast<char*>(path.constData()), nullptr};
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/bin/cat", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    static char buffer[1 << 16];
    while (spawned == 0 && ::read(fds[0], buffer, sizeof buffer) > 0) {
    }
    ::close(fds[0]);
    int status = 0;
    if (spawned != 0 || ::waitpid(pid, &status, 0) != pid) return r;
    r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return r;
}

// Runs a program to its end, its memory sampled every millisecond.
RunResult Run(const QString& program, const QStringList& args, int okCode = 0) {
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    if (!p.waitForStarted()) return {};
    const qint64 pid = p.processId();
    std::atomic<bool> running{true};
    long peak = 0;
    std::thread watcher([&]() {
        while (running) {
            peak = std::max(peak, RssAnonKiB(pid));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    const bool finished = p.waitForFinished(-1);
    RunResult r;
    r.seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    running = false;
    watcher.join();
    r.peakKiB = peak;
    r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == okCode;
    return r;
}

using bench::Median;

QString MakeNight(const QString& home, double hours) {
    fixtures::NightPlan plan;
    plan.model = "QEL320";
    plan.kind = fixtures::SourceKind::Dt;
    plan.hours = hours;
    plan.seed = 9;
    plan.noise = true;
    const QString folder = home + QStringLiteral("/Case/%1h").arg(hours);
    QDir().mkpath(folder);
    fixtures::WriteDt(fixtures::Generate(plan), folder + "/GET_WAVE.dt");
    return folder;
}

void Clear(const QString& folder) {
    for (const char* sub : {"raw", "flt", "res"}) QDir(folder + "/" + sub).removeRecursively();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString cli = QCoreApplication::applicationDirPath() + "/../bin/vantorix-cli";
    const QString core = QCoreApplication::applicationDirPath() + "/bench_qtcore_start";
    int rounds = 11;
    std::vector<double> hours = {8, 48};
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--cli" && i + 1 < args.size()) cli = args[++i];
        else if (args[i] == "--rounds" && i + 1 < args.size()) rounds = std::max(1, args[++i].toInt());
        else if (args[i] == "--hours" && i + 1 < args.size()) {
            hours.clear();
            for (const QString& h : args[++i].split(',')) hours.push_back(h.toDouble());
        } else {
            std::fprintf(stderr, "usage: bench_process [--cli PATH] [--rounds N] [--hours H,H,...]\n");
            return 2;
        }
    }
    if (!QFile::exists(cli)) {
        std::fprintf(stderr, "no vantorix-cli at %s (give --cli)\n", qPrintable(cli));
        return 2;
    }
    int failures = 0;

    // Start-up: a command that stops at its usage (exit code 2) beside QtCore alone.
    if (QFile::exists(core)) {
        std::vector<double> ratios, starts, anchors;
        for (int r = 0; r < 2 * rounds + 1; ++r) {
            const RunResult a = Run(core, {});
            const RunResult c = Run(cli, {"edf-info"}, 2);
            if (!a.ok || !c.ok) {
                std::fprintf(stderr, "start-up: a run failed\n");
                ++failures;
                break;
            }
            anchors.push_back(a.seconds);
            starts.push_back(c.seconds);
            ratios.push_back(c.seconds / a.seconds);
        }
        if (!ratios.empty())
            std::printf("vantorix-cli start-up / QtCore alone = %.2f (median of %zu pairs; %.1f ms / %.1f ms; target: at most 2)\n",
                        Median(ratios), ratios.size(), Median(starts) * 1000, Median(anchors) * 1000);
    }

    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    StageHome(home);
    std::vector<std::pair<double, long>> peaks;
    for (double h : hours) {
        const QString folder = MakeNight(home, h);
        const QString recording = folder + "/GET_WAVE.dt";
        std::vector<double> cat, piped, first, again, firstVsCat, firstVsPiped, againVsFirst;
        long peak = 0;
        for (int r = 0; r < rounds; ++r) {
            // A round: cat (its output read through a pipe, and to
            // /dev/null), the first processing, the re-processing; the order
            // of the cats and the first processing swaps every other round.
            Clear(folder);
            RunResult c, d, p;
            if (r % 2 == 0) {
                c = RunCatPiped(recording);
                d = Run("/bin/cat", {recording});
                p = Run(cli, {"process", folder, "--home", home});
            } else {
                p = Run(cli, {"process", folder, "--home", home});
                d = Run("/bin/cat", {recording});
                c = RunCatPiped(recording);
            }
            const RunResult q = Run(cli, {"process", folder, "--home", home});
            if (!c.ok || !d.ok || !p.ok || !q.ok) {
                std::fprintf(stderr, "%.0f h: a run failed\n", h);
                ++failures;
                break;
            }
            piped.push_back(c.seconds);
            cat.push_back(d.seconds);
            first.push_back(p.seconds);
            again.push_back(q.seconds);
            firstVsPiped.push_back(p.seconds / c.seconds);
            firstVsCat.push_back(p.seconds / d.seconds);
            againVsFirst.push_back(q.seconds / p.seconds);
            peak = std::max(peak, p.peakKiB);
        }
        if (first.empty()) continue;
        std::printf("%.0f-hour QEL320 night (%.1f MiB): cat read through a pipe %.1f ms, cat to /dev/null %.1f ms, "
                    "process %.1f ms, re-process %.1f ms (medians of %zu rounds)\n",
                    h, static_cast<double>(QFile(recording).size()) / 1048576.0, Median(piped) * 1000,
                    Median(cat) * 1000, Median(first) * 1000, Median(again) * 1000, first.size());
        std::printf("process / cat read through a pipe, %.0f-hour night = %.2f (median of the rounds' ratios; target: at most 8)\n",
                    h, Median(firstVsPiped));
        std::printf("process / cat to /dev/null, %.0f-hour night = %.2f (median of the rounds' ratios)\n", h,
                    Median(firstVsCat));
        std::printf("re-process / process, %.0f-hour night = %.2f (median of the rounds' ratios; target: at most 1)\n", h,
                    Median(againVsFirst));
        std::printf("peak RssAnon of process, %.0f-hour night = %.1f MiB (target: at most 48)\n", h,
                    static_cast<double>(peak) / 1024.0);
        std::fflush(stdout);
        peaks.emplace_back(h, peak);
        Clear(folder);
        QFile::remove(recording);
    }
    if (peaks.size() >= 2) {
        const auto [shortest, low] = *std::min_element(peaks.begin(), peaks.end());
        const auto [longest, high] = *std::max_element(peaks.begin(), peaks.end());
        if (low > 0)
            std::printf("peak RssAnon, %.0f-hour / %.0f-hour night = %.2f (target: at most 1.15)\n", longest, shortest,
                        static_cast<double>(high) / static_cast<double>(low));
    }
    return failures ? 1 : 0;
}
