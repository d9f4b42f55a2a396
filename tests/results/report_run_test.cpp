#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "results/report_data_record.h"
#include "results/report_run.h"
#include "results/result_cache_files.h"
#include "tests/results/report_case.h"

class ReportRunTest : public ReportCaseTest {
protected:
    void SetUp() override {
        ReportCaseTest::SetUp();
        std::vector<int16_t> pos(3600, 1);
        for (size_t i = 1800; i < pos.size(); ++i) pos[i] = 4;
        std::vector<int16_t> spo2 = Constant(3600, 96);
        for (size_t i = 500; i < 520; ++i) spo2[i] = 86;
        AddChannel(QStringLiteral("Pos"), 1, pos);
        AddChannel(QStringLiteral("Pulse"), 1, Constant(3600, 64));
        AddChannel(QStringLiteral("SpO2"), 1, spo2);
        MapChannels();
        WriteRes(QStringLiteral("Flow.wave"), QByteArray("\x10\0\0\0\x20\x03\0\0", 8));
        Event(m_codes.Apnea, 100000, 115000, 90);
        Event(m_codes.OSA, 100000, 115000, 90);      // position 1
        Event(m_codes.Apnea, 2000000, 2012000, 85);
        Event(m_codes.CSA, 2000000, 2012000, 85);    // position 4
        Event(m_codes.Hypopnea, 2500000, 2520000, 88);  // position 4
        Event(m_codes.Desaturation, 501000, 521000, 10);
        m_record.m_strName = QStringLiteral("ABC");
        m_record.m_nHeight = 170;
        m_record.m_nWeight = 70;
        m_record.m_strHospitalNo = QStringLiteral("H-7");
        m_store.SetFilePath(m_dir.file("res/all.evt"));
    }
    vtest::TempDir m_program;

    QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ReportRunTest, Tx46WritesRptResItsRawBlocksTheTx41FilesAndTheEvents) {
    const ReportRunResult r = RunReportResults(QStringLiteral("tx46"), Inputs(), m_program.path());
    EXPECT_EQ(r.road, ReportRoad::ReportHost);
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(' ').toStdString();
    EXPECT_EQ(r.cnfStart, m_program.file("Cnf.start"));
    for (const char* f : {"res/breath.res", "res/pos.res", "res/pulse.res", "res/patientInf.res", "res/DurationTime.res",
                          "res/all.evt", "Rpt.res"})
        EXPECT_TRUE(QFileInfo::exists(m_dir.file(f))) << f;
    EXPECT_TRUE(QFileInfo::exists(ResultFilePath(Folder(), "spo2.res")));

    const QByteArray breath = Read(m_dir.file("res/breath.res"));
    ASSERT_EQ(breath.size(), 440);
    // All respiratory events: 3 = the AHI over one hour at 376; by position 1 at 24, position 4 at 36.
    EXPECT_EQ(GetInt32(breath.constData(), 360), 3);
    EXPECT_DOUBLE_EQ(GetDouble(breath.constData(), 376), 3.0);
    EXPECT_EQ(GetInt32(breath.constData(), 360 + 24), 1);
    EXPECT_EQ(GetInt32(breath.constData(), 360 + 36), 2);
    EXPECT_EQ(GetInt32(breath.constData(), 432), 16);
    const QByteArray pos = Read(m_dir.file("res/pos.res"));
    ASSERT_EQ(pos.size(), 320);
    EXPECT_DOUBLE_EQ(GetDouble(pos.constData(), 8), 50.0);        // code 1
    EXPECT_DOUBLE_EQ(GetDouble(pos.constData(), 40 + 8), 50.0);   // code 4
    EXPECT_EQ(GetInt32(pos.constData(), 296), 1);                 // one change
    EXPECT_DOUBLE_EQ(GetDouble(pos.constData(), 304), 1.0);
    const QByteArray pulse = Read(m_dir.file("res/pulse.res"));
    ASSERT_EQ(pulse.size(), 96);
    EXPECT_DOUBLE_EQ(GetDouble(pulse.constData(), 0), 64.0);
    SpO2Result s;
    ASSERT_TRUE(ReadResultRecord(ResultFilePath(Folder(), "spo2.res"), &s, StreamInSpO2Result));
    EXPECT_EQ(s.nLowestSpO2, 86);

    // Rpt.res keeps its unused fields 0: the by-position counts go to breath.res only.
    ReportDataRecord rpt;
    ASSERT_TRUE(rpt.FromBytes(Read(m_dir.file("Rpt.res"))));
    EXPECT_EQ(rpt.breath.rec[5].inPos[2], 0);
    EXPECT_EQ(rpt.pos.positionChanges, 0);
    EXPECT_DOUBLE_EQ(rpt.spo2.lowest, 86.0);
    EXPECT_NEAR(rpt.patient.bmi, 70.0 * 10000.0 / (170.0 * 170.0), 1e-4);

    EventStore back;
    EXPECT_EQ(back.Load(m_dir.file("res/all.evt")), 1);
    EXPECT_EQ(back.GetEventCount(m_codes.OSA), 1);
}

TEST_F(ReportRunTest, QelModelsWriteTheirOwnFormsAndCnfStart) {
    for (const char* model : {"QEL310", "QEL320"}) {
        QFile::remove(m_dir.file("res/Pulse.res"));
        const ReportRunResult r = RunReportResults(QLatin1String(model), Inputs(), m_program.path());
        EXPECT_TRUE(r.failed.isEmpty()) << model;
        EXPECT_TRUE(QFileInfo::exists(m_dir.file("res/Pulse.res"))) << model;  // the pulse or heart-rate line

        QelPatientInfo p;
        ASSERT_TRUE(ReadResultRecord(m_dir.file("res/patientInf.res"), &p, StreamInQelPatientInfo)) << model;
        EXPECT_EQ(p.strName, QStringLiteral("ABC"));
        EXPECT_EQ(p.strHeight, QStringLiteral("170"));
        EXPECT_EQ(p.strField42, QStringLiteral("H-7"));
        QelBreathResult b;
        ASSERT_TRUE(ReadResultRecord(m_dir.file("res/breath.res"), &b, StreamInQelBreathResult)) << model;
        EXPECT_EQ(b.n[5], 2);           // apneas
        EXPECT_DOUBLE_EQ(b.d[8], 2.0);  // apnea index
        EXPECT_EQ(b.n[33], 1);          // hypopneas
        EXPECT_EQ(b.n[11], 96);         // lowest SpO2 sample during the longest apnea (the first, 15 s)
        EXPECT_EQ(b.s[9], QStringLiteral("00:00:15"));
        EXPECT_EQ(b.n[15], 1);          // OSA in position 1
        EXPECT_EQ(b.n[22], 1);          // CSA in position 4
        EXPECT_EQ(b.n[19], 1);          // CSA lateral (3 and 4)
        EXPECT_EQ(b.n[42], 1);          // hypopnea in position 4
        EXPECT_EQ(b.n[46], 3);
        EXPECT_EQ(b.n[39], 96);
        QelSpO2Result s;
        ASSERT_TRUE(ReadResultRecord(ResultFilePath(Folder(), "spo2.res"), &s, StreamInQelSpO2Result)) << model;
        EXPECT_EQ(s.n[1], 86);
        EXPECT_EQ(s.n[3], 1);
        EXPECT_EQ(s.s[0], QStringLiteral("0.3"));  // 20 s of 86 % in the 80-89 band
        EXPECT_EQ(s.s[1], QStringLiteral("0.3"));  // all in position 1
        EXPECT_EQ(s.s[2], QStringLiteral("0.0"));

        const QString cnf = QString::fromUtf8(Read(m_program.file("Cnf.start")));
        EXPECT_TRUE(cnf.contains(QStringLiteral("CasePath=") + Folder())) << cnf.toStdString();
        EXPECT_TRUE(cnf.contains(QStringLiteral("Pos_Samples=1")));
        EXPECT_TRUE(cnf.contains(QStringLiteral("HospitalID=H-7")));
        EXPECT_TRUE(cnf.contains(QStringLiteral("end1=3600000")));
    }
}

TEST_F(ReportRunTest, AMissingSpO2FileIsToldOnceAndOtherWordsDoNothing) {
    QFile::remove(m_dir.file("flt/SpO2.flt"));
    const ReportRunResult r = RunReportResults(QStringLiteral("QEL310"), Inputs(), m_program.path());
    EXPECT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(QFileInfo::exists(m_dir.file("Rpt.res")));
    EXPECT_EQ(RunReportResults(QStringLiteral("PSG"), Inputs(), m_program.path()).road, ReportRoad::None);
    EXPECT_EQ(ReportRoadOf(QStringLiteral("Qel320")), ReportRoad::ReportHost);
    EXPECT_EQ(ReportRoadOf(QString()), ReportRoad::None);
}

// PSG prints through the QEL320 view: the print road gives it that view's
// files, while its report command still writes nothing.
TEST_F(ReportRunTest, PsgPrintRoadWritesTheQel320ViewFilesOnly) {
    const ReportRunResult report = RunReportResults(QStringLiteral("PSG"), Inputs(), m_program.path());
    EXPECT_EQ(report.road, ReportRoad::None);
    EXPECT_TRUE(report.written.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_dir.file("res/breath.res")));

    const ReportRunResult r = RunPrintResults(QStringLiteral("psg"), Inputs(), m_program.path());
    EXPECT_EQ(r.road, ReportRoad::None);
    EXPECT_TRUE(r.failed.isEmpty()) << r.failed.join(' ').toStdString();
    EXPECT_TRUE(r.cnfStart.isEmpty());
    for (const char* f : {"res/patientInf.res", "res/breath.res", "res/spo2.res"}) {
        EXPECT_TRUE(QFileInfo::exists(m_dir.file(f))) << f;
        EXPECT_TRUE(r.written.contains(m_dir.file(f))) << f;
    }
    // Not the report host's file; the pulse record the heart-rate line reads.
    EXPECT_FALSE(QFileInfo::exists(m_dir.file("Rpt.res")));
    EXPECT_TRUE(QFileInfo::exists(m_dir.file("res/Pulse.res")));
    EXPECT_FALSE(QFileInfo::exists(m_program.file("Cnf.start")));

    QelPatientInfo p;
    ASSERT_TRUE(ReadResultRecord(m_dir.file("res/patientInf.res"), &p, StreamInQelPatientInfo));
    EXPECT_EQ(p.strName, QStringLiteral("ABC"));
    QelBreathResult b;
    ASSERT_TRUE(ReadResultRecord(m_dir.file("res/breath.res"), &b, StreamInQelBreathResult));
    EXPECT_EQ(b.n[5], 2);
    EXPECT_EQ(b.n[33], 1);
    EXPECT_EQ(b.n[46], 3);
    QelSpO2Result s;
    ASSERT_TRUE(ReadResultRecord(ResultFilePath(Folder(), "spo2.res"), &s, StreamInQelSpO2Result));
    EXPECT_EQ(s.n[1], 86);
    EXPECT_EQ(s.s[0], QStringLiteral("0.3"));

    // Every other word prints from its report road's files.
    const ReportRunResult qel = RunPrintResults(QStringLiteral("QEL320"), Inputs(), m_program.path());
    EXPECT_EQ(qel.road, ReportRoad::ReportHost);
    EXPECT_TRUE(QFileInfo::exists(m_dir.file("Rpt.res")));
    EXPECT_EQ(qel.cnfStart, m_program.file("Cnf.start"));
    EXPECT_EQ(RunPrintResults(QStringLiteral("other"), Inputs(), m_program.path()).road, ReportRoad::None);
}

// A result file that cannot be written is named among the failures on every
// road that writes it (the report would otherwise show older figures).
TEST_F(ReportRunTest, AResultFileThatCannotBeWrittenIsNamed) {
    for (const char* model : {"TX41", "TX46"}) {
        const QString blocked = m_dir.file("res/Spo2.res");
        QFile::remove(blocked);
        ASSERT_TRUE(QDir().mkpath(blocked));  // a folder where the file goes
        const ReportRunResult r = RunReportResults(QLatin1String(model), Inputs(), m_program.path());
        EXPECT_EQ(r.failed.size(), 1) << model << ' ' << r.failed.join(' ').toStdString();
        EXPECT_TRUE(!r.failed.isEmpty() && QFileInfo(r.failed.front()).fileName().compare(QStringLiteral("Spo2.res"), Qt::CaseInsensitive) == 0)
            << model;
        EXPECT_FALSE(r.written.contains(r.failed.value(0))) << model;
        QDir(blocked).removeRecursively();
    }
}
