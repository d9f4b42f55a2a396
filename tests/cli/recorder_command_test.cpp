#include <gtest/gtest.h>

#include <QProcess>

#include "tests/cases/recorder_simulator.h"

namespace {

int RunCli(const QStringList& args, QString* err = nullptr) {
    QProcess p;
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
    if (!p.waitForFinished(20000)) return -1;
    if (err) *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}

}  // namespace

TEST(RecorderCli, CommandsReachTheSimulatedRecorder) {
    vtest::PtyRecorder sim;
    ASSERT_TRUE(sim.Ok());
    const QString port = sim.SlavePath();
    ASSERT_EQ(RunCli({"recorder", "set-clock", "--port", port, "--time", "2026-12-05 14:03:09"}), 0);
    ASSERT_EQ(RunCli({"recorder", "wake", "--port", port}), 0);
    ASSERT_EQ(RunCli({"recorder", "bb", "--port", port}), 0);
    ASSERT_TRUE(sim.WaitForBytes(12));
    EXPECT_EQ(sim.Received(), (std::vector<uint8_t> {0x82, 0x07, 0xEA, 0x0C, 0x05, 0x07, 0x0E, 0x03, 0x09, 0xE7,
                                                      0xCC, 0xBB}));
}

TEST(RecorderCli, BadArgumentsAndMissingPort) {
    QString err;
    EXPECT_EQ(RunCli({"recorder", "set-clock", "--port", "/nonexistent/tty"}, &err), 1);
    EXPECT_TRUE(err.contains("could not be opened")) << err.toStdString();
    EXPECT_EQ(RunCli({"recorder", "set-clock", "--time", "5.12.2026"}), 2);
    EXPECT_EQ(RunCli({"recorder", "reset"}), 2);
    EXPECT_EQ(RunCli({"recorder", "wake", "--time", "2026-12-05 14:03:09"}), 2);
}
