#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include "tests/support/temp_dir.h"

namespace {

const char* const kPieces[] = {"patient_info",    "start_date",       "recording_time", "breath",
                               "event_statistics", "longest_event",    "pulse",          "heart_rate",
                               "position_events", "spo2_table",       "item_box",       "posture_chart",
                               "pulse_spo2_chart", "spo2_band_chart", "spo2_cumulative_chart", "respiration_pie"};

int RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000)) return -1;
    if (out) *out = p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

}  // namespace

TEST(ReportPiecesCli, WritesAPngPerPieceAndAPdfPopplerReads) {
    vtest::TempDir dir;
    const QString out = dir.file("pieces");
    const QString cli = QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli");
    QByteArray listing;
    for (const char* language : {"Chinese", "English"}) {
        ASSERT_EQ(RunTool(cli, {"report", "pieces", out, "--home", vtest::SourceHome(), "--language", language}, &listing),
                  0);
    }
    for (const char* name : kPieces) {
        const QImage image(out + "/" + name + ".png");
        ASSERT_FALSE(image.isNull()) << name;
        // Something was drawn on the white picture.
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; y += 2)
            for (int x = 0; x < image.width() && !ink; x += 2) ink = qGray(image.pixel(x, y)) < 200;
        EXPECT_TRUE(ink) << name;
        EXPECT_TRUE(listing.contains(QByteArray(name) + ".png")) << name;
    }
    const QString pdf = out + "/pieces.pdf";
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString pdfinfo = QStandardPaths::findExecutable("pdfinfo");
    const QString pdftoppm = QStandardPaths::findExecutable("pdftoppm");
    if (pdfinfo.isEmpty() || pdftoppm.isEmpty()) GTEST_SKIP() << "poppler-utils are not installed";
    QByteArray info;
    ASSERT_EQ(RunTool(pdfinfo, {pdf}, &info), 0);
    EXPECT_TRUE(info.contains("Pages:"));
    ASSERT_EQ(RunTool(pdftoppm, {"-r", "30", "-png", "-f", "1", "-l", "1", pdf, dir.file("page")}), 0);
    EXPECT_FALSE(QDir(dir.path()).entryList({"page*.png"}).isEmpty());
}

TEST(ReportPiecesCli, UsageAndUnwritableFolder) {
    const QString cli = QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli");
    EXPECT_EQ(RunTool(cli, {"report", "pieces"}), 2);
    vtest::TempDir dir;
    QFile blocker(dir.file("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_EQ(RunTool(cli, {"report", "pieces", dir.file("file/sub")}), 1);
    // The other report subcommands still answer.
    EXPECT_EQ(RunTool(cli, {"report", "dump", dir.file("missing.res")}), 1);
}
