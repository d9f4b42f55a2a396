#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "analysis/event_store.h"
#include "tests/cases/edf_sample_test.h"
#include "tests/support/temp_dir.h"

namespace {

struct Result {
    int code = -1;
    QString out;
    QString err;
};

Result RunCli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
    Result r;
    if (!p.waitForFinished(60000)) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A program folder with the shipped configuration, event codes and languages.
void StageHome(const QString& home) {
    QDir().mkpath(home + "/config");
    QDir().mkpath(home + "/language");
    QDir().mkpath(home + "/Case");
    const QString src = vtest::SourceHome();
    QFile::copy(src + "/config/sysconfig.xml", home + "/config/sysconfig.xml");
    QFile::copy(src + "/mark.lua", home + "/mark.lua");
    QFile::copy(src + "/SysSetting.ini", home + "/SysSetting.ini");
    for (const char* lng : {"English.lng", "Chinese.lng"}) QFile::copy(src + "/language/" + lng, home + "/language/" + lng);
}

}  // namespace

TEST(CliProcess, MakesTheCaseFoldersAndReusesChannelFiles) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    const QString folder = home + "/Case/3";
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(vtest::WriteEdf(folder + "/GET_WAVE.dt", {{"Flow", 100}, {"SpO2", 4}, {"Pulse", 4}, {"Pos", 4}}, 60));

    const Result first = RunCli({"process", folder, "--home", home});
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_TRUE(first.out.contains("model TX41")) << first.out.toStdString();
    EXPECT_TRUE(first.err.contains("%")) << first.err.toStdString();
    for (const char* f : {"raw/Flow.raw", "flt/Flow.flt", "flt/SpO2.flt", "flt/Pos.flt", "res/all.evt"})
        EXPECT_TRUE(QFileInfo(folder + "/" + f).isFile()) << f;
    EXPECT_EQ(QFileInfo(folder + "/flt/Flow.flt").size(), 60 * 100 * 2);
    EventStore store;
    ASSERT_EQ(store.Load(folder + "/res/all.evt"), 1);
    // Opened as the case window opens it: on the case's own copy of the
    // global configuration, with the recording's channels.
    EXPECT_TRUE(QFileInfo(folder + "/sysconfig.xml").size() > 0);
    EXPECT_TRUE(first.out.contains("channels: Flow 100, SpO2 4, Pulse 4, Pos 4")) << first.out.toStdString();
    EXPECT_FALSE(first.err.contains("warning")) << first.err.toStdString();

    // The second run keeps the complete raw files (same inode, same time).
    const QDateTime before = QFileInfo(folder + "/raw/Flow.raw").lastModified();
    {
        QFile f(folder + "/raw/Flow.raw");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(before.addSecs(-100), QFileDevice::FileModificationTime));
    }
    const Result second = RunCli({"process", folder, "--home", home});
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(QFileInfo(folder + "/raw/Flow.raw").lastModified(), before.addSecs(-100));

    const Result missing = RunCli({"process", dir.file("nowhere")});
    EXPECT_NE(missing.code, 0);
}

TEST(CliEdfInfo, PrintsEveryHeaderField) {
    vtest::TempDir dir;
    const QString path = dir.file("GET_WAVE.dt");
    ASSERT_TRUE(vtest::WriteEdf(path, {{"Flow", 10}, {"SpO2", 1}}, 3));
    const Result r = RunCli({"edf-info", path});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const char* text : {"version [0, 8]", "patient name", "start date [168, 8]: \"26.12.26\"",
                             "number of data records [236, 8]: \"00000003\"", "number of signals", "signal 1:",
                             "label: \"SpO2            \"", "samples per record: \"1       \"", "prefiltering",
                             "layout: sound"})
        EXPECT_TRUE(r.out.contains(text)) << text << "\n" << r.out.toStdString();
    const Result bad = RunCli({"edf-info", dir.file("none.dt")});
    EXPECT_EQ(bad.code, 1);
}

// A failure that sends the user to the messages has printed them.
TEST(CliProcess, AFailureShowsTheMessagesItPointsTo) {
    vtest::TempDir dir;
    const QString home = dir.file("home");
    StageHome(home);
    const QString folder = home + "/Case/4";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile dt(folder + "/GET_WAVE.dt");
    ASSERT_TRUE(dt.open(QIODevice::WriteOnly));
    dt.write(QByteArray(300, '\xff'));
    dt.close();
    const Result r = RunCli({"process", folder, "--home", home});
    EXPECT_NE(r.code, 0);
    if (r.err.contains(QLatin1String("see the messages above"))) {
        EXPECT_TRUE(r.err.contains(QLatin1String("error log: "))) << r.err.toStdString();
    }
    EXPECT_TRUE(r.err.contains(QLatin1String("GET_WAVE.dt"))) << r.err.toStdString();
}
