#pragma once

// Running vantorix-cli from the report tests: a copy of the shipped program
// folder, a card imported and processed into a case.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "tests/support/cli_run.h"

namespace {

using Result = vtest::CliResult;

inline Result Cli(const QStringList& args) { return vtest::RunCli(args); }

inline void CopyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        const QString target = to + f.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(f, target);
        QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    QDir().mkpath(to + "/Case");
}

// Imports and processes the card; the case folder.
inline QString ProcessedCase(const QString& home, const QString& card, const QString& model) {
    Result r = Cli({"case", "import", home, card, "--model", model});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QRegularExpressionMatch m = QRegularExpression("imported case (\\d+)").match(r.out);
    if (!m.hasMatch()) return QString();
    const QString folder = home + "/Case/" + m.captured(1);
    r = Cli({"process", folder, "--home", home, "--model", model});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    return folder;
}

}  // namespace
