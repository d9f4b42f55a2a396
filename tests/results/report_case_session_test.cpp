// Opening a processed case without a window when some of its channel files
// are missing or cannot be mapped: the others stay mapped, the left-out files
// are named, and the case is refused only when nothing can be mapped (or
// always, when missing channels are not allowed).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "cases/case_files.h"
#include "results/report_case_session.h"
#include "tests/cli/staged_home.h"

namespace {

// One processed TX41 night for every case below; each case changes its
// channel files and puts them back.
class ReportCaseSessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new vtest::TempDir;
        s_home = s_dir->file("home");
        s_folder = ProcessedFixtureCase(*s_dir, s_home, QStringLiteral("TX41"), 1.0, 3307);
    }
    static void TearDownTestSuite() {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override {
        ASSERT_FALSE(s_folder.isEmpty());
        m_oldHome = qgetenv("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", s_home.toUtf8());
        m_aside = s_dir->file("aside");
        QDir().mkpath(m_aside);
    }
    void TearDown() override {
        g_caseFiles.Reset();
        for (const QString& name : QDir(m_aside).entryList(QDir::Files)) {
            QFile::remove(Flt(name));
            QFile::rename(m_aside + "/" + name, Flt(name));
        }
        if (m_oldHome.isEmpty()) qunsetenv("VANTORIX_HOME");
        else qputenv("VANTORIX_HOME", m_oldHome);
    }
    static QString Flt(const QString& name) { return s_folder + "/flt/" + name; }
    // Moves the file aside; empty = true leaves an empty file in its place.
    void Remove(const QString& name, bool empty) {
        ASSERT_TRUE(QFile::rename(Flt(name), m_aside + "/" + name)) << name.toStdString();
        if (empty) {
            QFile f(Flt(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    static QStringList FltFiles() { return QDir(s_folder + "/flt").entryList({"*.flt"}, QDir::Files); }

    static vtest::TempDir* s_dir;
    static QString s_home;
    static QString s_folder;
    QByteArray m_oldHome;
    QString m_aside;
};

vtest::TempDir* ReportCaseSessionTest::s_dir = nullptr;
QString ReportCaseSessionTest::s_home;
QString ReportCaseSessionTest::s_folder;

// The mapping of the channel whose file has the name, null when none.
platform::MappingHandle MappingOf(const QString& fileName) {
    for (const CaseChannelFile& f : g_caseFiles.GetFileList())
        if (QFileInfo(f.strPath).fileName() == fileName) return f.hMapping;
    return platform::MappingHandle();
}

TEST_F(ReportCaseSessionTest, MissingOrUnmappableChannelFilesAreLeftOutAndNamed) {
    const QStringList all = FltFiles();
    ASSERT_TRUE(all.contains("Pulse.flt")) << all.join(' ').toStdString();
    ASSERT_TRUE(all.contains("SpO2.flt")) << all.join(' ').toStdString();
    struct Row {
        const char* what;
        QStringList removed;
        bool empty;  // an empty file stays in place (it exists but cannot be mapped)
    };
    const Row rows[] = {
        {"Pulse missing", {"Pulse.flt"}, false},
        {"Pulse empty", {"Pulse.flt"}, true},
        {"SpO2 and Pulse missing", {"SpO2.flt", "Pulse.flt"}, false},
        {"first channel empty", {all.first()}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        for (const QString& name : row.removed) Remove(name, row.empty);
        if (!row.empty) {
            // Without the allowance a missing file refuses the case, as before.
            ReportCaseSession strict;
            EXPECT_FALSE(strict.Open(s_folder, QString()));
            EXPECT_TRUE(strict.error.contains("channel files")) << strict.error.toStdString();
        }
        ReportCaseSession session;
        ASSERT_TRUE(session.Open(s_folder, QString(), true)) << session.error.toStdString();
        EXPECT_EQ(session.model, "TX41");
        QStringList named;
        for (const QString& p : session.missingChannelFiles) named << QFileInfo(p).fileName();
        named.sort();
        QStringList expected = row.removed;
        expected.sort();
        EXPECT_EQ(named, expected);
        for (const QString& name : all) {
            if (row.removed.contains(name)) EXPECT_FALSE(MappingOf(name)) << name.toStdString();
            else EXPECT_TRUE(MappingOf(name)) << name.toStdString();
        }
        session.Close();
        TearDown();
        SetUp();
    }
}

TEST_F(ReportCaseSessionTest, RefusedWhenNoChannelFileCanBeMapped) {
    const QStringList all = FltFiles();
    ASSERT_GE(all.size(), 2);
    // All missing, and all but one missing with that one empty.
    for (bool lastEmpty : {false, true}) {
        SCOPED_TRACE(lastEmpty ? "last one empty" : "all missing");
        for (int i = 0; i < all.size(); ++i) Remove(all[i], lastEmpty && i == all.size() - 1);
        ReportCaseSession session;
        EXPECT_FALSE(session.Open(s_folder, QString(), true));
        EXPECT_TRUE(session.error.contains("none of the case's channel files")) << session.error.toStdString();
        EXPECT_TRUE(session.error.contains("/flt")) << session.error.toStdString();
        TearDown();
        SetUp();
    }
}

TEST_F(ReportCaseSessionTest, EventsThatCannotBeReadStillRefuseTheCase) {
    Remove("Pulse.flt", false);
    ASSERT_TRUE(QFile::rename(s_folder + "/res/all.evt", s_folder + "/res/all.evt.aside"));
    ReportCaseSession session;
    EXPECT_FALSE(session.Open(s_folder, QString(), true));
    EXPECT_TRUE(session.error.contains("events")) << session.error.toStdString();
    QFile::rename(s_folder + "/res/all.evt.aside", s_folder + "/res/all.evt");
}

}  // namespace
