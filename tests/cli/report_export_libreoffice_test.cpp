// A second reader for the exported workbook: the office suite, when it is
// installed, turns the sheet into CSV, and every cell the export wrote reads
// back with the same text at the same place.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QXmlStreamReader>
#include <map>
#include <utility>

#include "tests/cli/staged_home.h"
#include "tests/support/zip_part.h"

namespace {

using CellKey = std::pair<int, int>;  // row, column from 1

CellKey ParseReference(const QString& ref) {
    int column = 0, i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) column = column * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
    return {ref.mid(i).toInt(), column};
}

// The text of every cell that holds one (the export writes inline strings).
std::map<CellKey, QString> WrittenCells(const QByteArray& xml) {
    std::map<CellKey, QString> cells;
    QXmlStreamReader r(xml);
    QString ref, text;
    bool inCell = false;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QLatin1String("c")) {
            ref = r.attributes().value(QLatin1String("r")).toString();
            text.clear();
            inCell = true;
        } else if (inCell && r.isStartElement() && r.name() == QLatin1String("t")) {
            text += r.readElementText();
        } else if (r.isEndElement() && r.name() == QLatin1String("c")) {
            if (!text.isEmpty()) cells[ParseReference(ref)] = text;
            inCell = false;
        }
    }
    return cells;
}

// RFC 4180 rows: quoted fields may hold commas, quotes and line breaks.
std::map<CellKey, QString> CsvCells(const QString& csv) {
    std::map<CellKey, QString> cells;
    int row = 1, column = 1;
    QString field;
    bool quoted = false;
    auto flush = [&]() {
        if (!field.isEmpty()) cells[{row, column}] = field;
        field.clear();
    };
    for (int i = 0; i < csv.size(); ++i) {
        const QChar c = csv[i];
        if (quoted) {
            if (c == '"' && i + 1 < csv.size() && csv[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            flush();
            ++column;
        } else if (c == '\n') {
            flush();
            ++row;
            column = 1;
        } else if (c != '\r') {
            field += c;
        }
    }
    flush();
    return cells;
}

// The sheet as CSV (comma, double quote, UTF-8) through the office suite; empty when it failed.
QString ConvertToCsv(const QString& soffice, const QString& workbook, const vtest::TempDir& dir) {
    const QString out = dir.file("csv");
    QDir().mkpath(out);
    QProcess p;
    p.start(soffice, {"-env:UserInstallation=" + QUrl::fromLocalFile(dir.file("profile")).toString(), "--headless",
                      "--norestore", "--convert-to", "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", out,
                      workbook});
    if (!p.waitForFinished(240000) || p.exitCode() != 0) return QString();
    QFile f(out + "/" + QFileInfo(workbook).completeBaseName() + ".csv");
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

}  // namespace

TEST(ReportExportOracle, OfficeSuiteReadsTheSameCellsAsWritten) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty()) GTEST_SKIP() << "the office suite (libreoffice-calc-nogui) is not installed";
    vtest::TempDir dir;
    const QString home = dir.file("home");
    const QString folder = ProcessedFixtureCase(dir, home, QStringLiteral("TX41"), 2.0, 2904);
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QFile::copy(QStringLiteral(VANTORIX_BINARY_DIR "/home/Report.xlsx"), home + "/Report.xlsx"));
    const QString workbook = dir.file("night.xlsx");
    const vtest::CliResult exported = vtest::RunCli({"report", "export", folder, workbook, "--home", home});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();

    const std::map<CellKey, QString> written = WrittenCells(vtest::ZipPart(workbook, QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_GE(written.size(), 63u) << "the record's cells and the captions";
    // The sheet carries the report's own AHI.
    const vtest::CliResult dump = vtest::RunCli({"report", "dump", folder + "/res/Flow.res"});
    const double ahi = QJsonDocument::fromJson(dump.out.toUtf8()).object()["fields"].toObject()["fAHI"].toDouble();
    ASSERT_TRUE(written.count({14, 8}));
    EXPECT_EQ(written.at({14, 8}), QString::asprintf("%.2f", ahi));

    const QString csv = ConvertToCsv(soffice, workbook, dir);
    ASSERT_FALSE(csv.isEmpty()) << "the office suite could not convert the workbook";
    const std::map<CellKey, QString> read = CsvCells(csv);
    for (const auto& [key, text] : written) {
        const auto it = read.find(key);
        ASSERT_NE(it, read.end()) << "row " << key.first << " column " << key.second << ": " << text.toStdString();
        // Line breaks inside a cell come back as LF.
        QString expected = text;
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(it->second, expected) << "row " << key.first << " column " << key.second;
    }
    EXPECT_EQ(read.size(), written.size()) << "nothing but the written cells";
}
