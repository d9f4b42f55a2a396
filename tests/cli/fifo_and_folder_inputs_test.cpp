// Readers handed something that is no regular file (a FIFO would block the
// read for ever, a folder reads as nothing) say so and end.

#include <gtest/gtest.h>

#include <QFile>

#include <sys/stat.h>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(NonRegularInputs, ReadersRefuseFifosAndFolders) {
    vtest::TempDir dir;
    const QString fifo = dir.file("Flow.res");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString rptf = dir.file("t.rptf");
    ASSERT_EQ(mkfifo(QFile::encodeName(rptf).constData(), 0600), 0);
    const struct {
        QStringList args;
    } cases[] = {
        {{"report", "dump", fifo}},
        {{"report", "dump", dir.path()}},
        {{"template", "dump", rptf}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const vtest::CliResult r = vtest::RunCli(c.args, 30000);
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains("no regular file")) << r.err.toStdString();
    }
}

}  // namespace
