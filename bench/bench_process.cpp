// `vantorix-cli process` of a QEL320 night (ECG and snore 200 Hz, flow,
// thorax and abdomen 50 Hz, SpO2, pulse and position 5 Hz, pleth 60 Hz)
// beside `cat` of its recording, in alternating runs on a shared machine, and
// the peak anonymous memory (RssAnon) of the process on nights of several
// lengths. Prints medians and the ratio.
//
//   bench_process [--cli PATH] [--rounds N] [--hours H,H,...]
//   (default: the vantorix-cli of this build tree, 5 rounds, 8 and 24 hours)

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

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

// Runs a program to its end, its memory sampled every millisecond.
RunResult Run(const QString& program, const QStringList& args, const QString& outFile = QString()) {
    QProcess p;
    if (!outFile.isEmpty()) p.setStandardOutputFile(outFile);
    else p.setStandardOutputFile(QProcess::nullDevice());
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
    r.ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return r;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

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
    int rounds = 5;
    std::vector<double> hours = {8, 24};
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
    QTemporaryDir dir;
    const QString home = dir.path() + "/home";
    StageHome(home);
    int failures = 0;
    for (double h : hours) {
        const QString folder = MakeNight(home, h);
        const QString recording = folder + "/GET_WAVE.dt";
        std::vector<double> cat, process;
        long peak = 0;
        // Alternating, so a busy moment of the machine hits both alike.
        for (int r = 0; r < rounds; ++r) {
            Clear(folder);
            const RunResult c = Run("/bin/cat", {recording});
            const RunResult p = Run(cli, {"process", folder, "--home", home});
            if (!c.ok || !p.ok) {
                std::fprintf(stderr, "%.0f h: a run failed\n", h);
                ++failures;
                break;
            }
            cat.push_back(c.seconds);
            process.push_back(p.seconds);
            peak = std::max(peak, p.peakKiB);
        }
        if (process.empty()) continue;
        const double mc = Median(cat), mp = Median(process);
        std::printf("%.0f-hour QEL320 night (%.1f MiB): cat %.1f ms, process %.1f ms (medians of %zu alternating runs)\n",
                    h, static_cast<double>(QFile(recording).size()) / 1048576.0, mc * 1000, mp * 1000, process.size());
        std::printf("process / cat = %.1f (target: at most 6)\n", mc > 0 ? mp / mc : 0.0);
        std::printf("peak RssAnon of process, %.0f-hour night = %.1f MiB\n", h, static_cast<double>(peak) / 1024.0);
        Clear(folder);
        QFile::remove(recording);
    }
    return failures ? 1 : 0;
}
