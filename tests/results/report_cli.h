#pragma once

// Running vantorix-cli from the report tests: a copy of the shipped program
// folder, a card imported and processed into a case.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

struct Result {
    int code = -1;
    QString out;
    QString err;
};

inline Result Cli(const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), args);
    Result r;
    if (!p.waitForFinished(300000)) return r;
    r.code = p.exitCode();
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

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
