#pragma once

// Reading printed PDF files back through the poppler tools (pdfinfo,
// pdftotext), for the tests of the print commands.

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace vtest {

// What a poppler tool prints; empty when it is not installed or fails.
inline QString PopplerOutput(const QString& tool, const QStringList& args) {
    const QString exe = QStandardPaths::findExecutable(tool);
    if (exe.isEmpty()) return QString();
    QProcess p;
    p.start(exe, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page (from 1), or of every page when page is 0, in its layout.
inline QString PdfText(const QString& pdf, int page = 0) {
    QStringList args = {QStringLiteral("-layout")};
    if (page > 0) args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return PopplerOutput(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

// The page count pdfinfo gives; -1 when it gives none.
inline int PdfPages(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(PopplerOutput(QStringLiteral("pdfinfo"), {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

inline QString WithoutSpaces(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace vtest
