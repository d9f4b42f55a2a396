// The importers' edge cases: file types, the factory, TX41 block arithmetic
// and dates, QEL320 sequence numbers and stray bytes, damaged DT files, write
// failures, cancel, and the PSG recorder preparation.

#include <csignal>
#include <sys/resource.h>
#include <typeinfo>

#include "app/recorder_model.h"
#include "cases/case_record.h"
#include "cases/import_psg_data.h"
#include "cases/import_qel320_data.h"
#include "cases/import_tx41_data.h"
#include "cases/recorder_commands.h"
#include "tests/cases/import_test_helpers.h"
#include "tests/support/temp_dir.h"

using fixtures::SourceKind;

namespace {

fixtures::Night MakeNight(const char* model, SourceKind kind, double hours = 0.01, uint64_t seed = 3) {
    fixtures::NightPlan plan;
    plan.model = model;
    plan.kind = kind;
    plan.hours = hours;
    plan.seed = seed;
    return fixtures::Generate(plan);
}

struct Result {
    int code;
    QString error;
};

Result Import(const QString& model, const QString& source, const QString& out, std::atomic<int>* progress = nullptr) {
    ProcessJob job(progress, nullptr);
    ImporterFactory factory;
    const int r = factory.ImportRecording(model, source, out, itest::HeaderBlock(), job);
    return {r, factory.m_pImporter ? factory.m_pImporter->GetLastError() : QString()};
}

void Patch(const QString& path, qint64 at, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(at));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

CCaseRecord PatientInfo(const QString& model, const QString& source, int* result) {
    auto importer = CreateImporter(model);
    importer->SetSource(source, nullptr);
    CCaseRecord record;
    *result = importer->GetPatientInfo(&record);
    return record;
}

class ImportEdge : public testing::Test {
protected:
    void SetUp() override { RegisterImportClasses(); }
    vtest::TempDir dir;
};

}  // namespace

TEST(ImportFileType, ByTheTextAfterTheLastDot) {
    const struct {
        const char* path;
        int type;
    } cases[] = {{"/c/12052230.BIN", 1}, {"/c/a.bin", 1}, {"/c/a.Bin", 1}, {"/c/a.dt", 2}, {"/c/a.DT", 2},
                 {"/c/NIGHT.hd", 3},     {"/c/a.b.HD", 3}, {"/c/a.hd.txt", 0}, {"/c/a.bin.", 0}, {"/c/noext", 0},
                 {"/c.bin/file", 0},     {"/c/a.SEG", 0},  {"/c/a.edf", 0}};
    for (const auto& c : cases) EXPECT_EQ(GetRecordingFileType(QString::fromLatin1(c.path)), c.type) << c.path;
}

// Every model of the model table has its importer class registered.
TEST_F(ImportEdge, EveryModelOfTheTableHasItsImporter) {
    for (const RecorderModel& m : RecorderModels()) {
        EXPECT_EQ(ImportClassName(QLatin1String(m.word)), QLatin1String(m.importerClass)) << m.word;
        EXPECT_TRUE(CreateImporter(QLatin1String(m.word))) << m.word;
    }
}

TEST_F(ImportEdge, FactoryPicksTheClassByItsExactName) {
    EXPECT_EQ(ImportClassName("TX46"), "CImportData");
    EXPECT_EQ(ImportClassName("QEL320"), "CImportQEL320Data");
    for (const char* m : {"TX46", "tx46", "Tx46"}) {
        auto i = CreateImporter(m);
        ASSERT_TRUE(i) << m;
        EXPECT_EQ(typeid(*i), typeid(CImportData)) << m;
    }
    EXPECT_EQ(typeid(*CreateImporter("TX41")), typeid(CImportTX41Data));
    EXPECT_EQ(typeid(*CreateImporter("QEL320")), typeid(CImportQEL320Data));
    EXPECT_EQ(typeid(*CreateImporter("PSG")), typeid(CImportPSGData));
    EXPECT_FALSE(CreateImporter("tx41"));  // the class name is compared with case
    EXPECT_FALSE(CreateImporter("ABC"));

    const fixtures::Night night = MakeNight("TX41", SourceKind::Bin);
    const QString src = fixtures::WriteCard(night, dir.path());
    const itest::Settings settings = itest::Settings::ForNight(night);
    itest::Scope scope(&settings);
    EXPECT_EQ(Import("ABC", src, dir.file("none.dt")).code, 2);
    EXPECT_FALSE(QFile::exists(dir.file("none.dt")));
    // The base class reads no BIN blocks.
    EXPECT_EQ(Import("TX46", src, dir.file("tx46.dt")).code, 0);
    EXPECT_TRUE(scope.Shown(QString::fromUtf8("打开BIN文件失败!")));
    EXPECT_FALSE(QFile::exists(dir.file("tx46.dt")));
    // Not a recorder file at all.
    QFile::copy(src, dir.file("night.dat"));
    EXPECT_EQ(Import("TX41", dir.file("night.dat"), dir.file("dat.dt")).code, 0);
    int r = -1;
    PatientInfo("TX41", dir.file("night.dat"), &r);
    EXPECT_EQ(r, 2);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE47"));
}

TEST_F(ImportEdge, Tx41BlockArithmetic) {
    const fixtures::Night night = MakeNight("TX41", SourceKind::Bin);
    const QString src = fixtures::WriteCard(night, dir.path());
    const itest::Settings settings = itest::Settings::ForNight(night);
    itest::Scope scope(&settings);
    // 256 n + r bytes: n records, the r bytes are ignored.
    {
        QFile f(src);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray(100, char(0x77)));
    }
    ASSERT_EQ(Import("TX41", src, dir.file("a.dt")).code, 1);
    itest::ExpectSampleExact(dir.file("a.dt"), itest::AllChannels(night), night.seconds);
    int r = -1;
    const CCaseRecord rec = PatientInfo("TX41", src, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rec.m_tRecordStart.secsTo(rec.m_tRecordEnd), night.seconds);
    // The recording never takes the recorder file's place.
    const QByteArray card = itest::ReadAll(src);
    EXPECT_EQ(Import("TX41", src, src).code, 0);
    EXPECT_EQ(itest::ReadAll(src), card);
    // Exactly one block.
    const QString one = dir.file("one/12052230.BIN");
    QDir().mkpath(dir.file("one"));
    itest::WriteAll(one, itest::ReadAll(src).left(256));
    ASSERT_EQ(Import("TX41", one, dir.file("one.dt")).code, 1);
    EXPECT_EQ(itest::ReadAll(dir.file("one.dt")).mid(236, 8), QByteArray("00000001"));
    // Less than a block: nothing to import.
    itest::WriteAll(one, itest::ReadAll(src).left(255));
    EXPECT_EQ(Import("TX41", one, dir.file("short.dt")).code, 0);
    EXPECT_FALSE(QFile::exists(dir.file("short.dt")));
}

TEST_F(ImportEdge, Tx41StartDateCenturyRuleAndFileName) {
    const fixtures::Night night = MakeNight("TX41", SourceKind::Bin);
    const QString src = fixtures::WriteCard(night, dir.path());
    itest::Scope scope(nullptr);
    const int millennium = QDate::currentDate().year() / 1000 * 1000;
    const struct {
        int yearInCentury, century, year;
    } years[] = {{24, 20, 2024}, {24, 0, millennium + 24}, {99, 19, 1999}, {5, 21, 2105}};
    for (const auto& y : years) {
        Patch(src, 246, QByteArray(1, char(y.yearInCentury)) + QByteArray(1, char(y.century)));
        int r = -1;
        const CCaseRecord rec = PatientInfo("TX41", src, &r);
        EXPECT_EQ(r, 0);
        EXPECT_EQ(rec.m_tRecordStart, QDateTime(QDate(y.year, 12, 5), QTime(22, 30))) << y.century << " " << y.yearInCentury;
    }
    // An impossible month in the block: the file name MMDDhhmm stands in.
    Patch(src, 248, QByteArray("\x0d\x00", 2));
    const QString named = dir.file("03151420.bin");
    QFile::copy(src, named);
    int r = -1;
    CCaseRecord rec = PatientInfo("TX41", named, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(rec.m_tRecordStart, QDateTime(QDate(QDate::currentDate().year(), 3, 15), QTime(14, 20)));
    // Seven digits: no usable name, the start stays at the time of the attempt.
    const QString seven = dir.file("3151420.bin");
    QFile::copy(src, seven);
    const QDateTime before = QDateTime::currentDateTime();
    rec = PatientInfo("TX41", seven, &r);
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE47"));
    EXPECT_LE(std::abs(before.secsTo(rec.m_tRecordStart)), 5);
    // A missing file says so.
    PatientInfo("TX41", dir.file("gone.bin"), &r);
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE2"));
}

TEST_F(ImportEdge, Tx41ChannelSettingsThatDoNotFillTheBlockAreRefused) {
    const fixtures::Night night = MakeNight("TX41", SourceKind::Bin);
    const QString src = fixtures::WriteCard(night, dir.path());
    itest::Settings settings = itest::Settings::ForNight(night);
    settings.channels[0].Samples = 50;
    itest::Scope scope(&settings);
    const Result r = Import("TX41", src, dir.file("a.dt"));
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.error.contains("224")) << r.error.toStdString();
    EXPECT_FALSE(QFile::exists(dir.file("a.dt")));
    // No channel settings at all.
    settings.channels.clear();
    EXPECT_EQ(Import("TX41", src, dir.file("b.dt")).code, 0);
    EXPECT_FALSE(QFile::exists(dir.file("b.dt")));
}

TEST_F(ImportEdge, DtPatientFields) {
    const fixtures::Night night = MakeNight("PSG", SourceKind::Dt);
    const QString src = fixtures::WriteCard(night, dir.path());
    itest::Scope scope(nullptr);
    Patch(src, 8, QByteArray("  Li Wei   ").leftJustified(40, ' '));
    Patch(src, 59, "m");
    Patch(src, 168, "05.11.23");
    Patch(src, 176, "01.02.03");
    Patch(src, 56, "   ");  // no digits: the age stays as it was
    for (const char* model : {"TX41", "QEL320", "PSG", "TX46"}) {
        auto importer = CreateImporter(model);
        importer->SetSource(src, nullptr);
        CCaseRecord rec;
        rec.m_nAge = 77;
        EXPECT_EQ(importer->GetPatientInfo(&rec), 0) << model;
        EXPECT_EQ(rec.m_strName, "Li Wei") << model;
        EXPECT_EQ(rec.m_nSex, 0) << model;
        EXPECT_EQ(rec.m_nAge, 77) << model;
        EXPECT_EQ(rec.m_tRecordStart, QDateTime(QDate(2023, 11, 5), QTime(1, 2, 3))) << model;
        EXPECT_EQ(rec.m_strPatientID, night.plan.patient.id) << model;
    }
    // A file that says EDF+C at 200: QEL320 leaves the record alone, PSG reads it.
    Patch(src, 192, QByteArray("        EDF+C"));
    CCaseRecord rec;
    auto q = CreateImporter("QEL320");
    q->SetSource(src, nullptr);
    q->GetPatientInfoFromDT(&rec);
    EXPECT_TRUE(rec.m_strName.isEmpty());
    auto p = CreateImporter("PSG");
    p->SetSource(src, nullptr);
    p->GetPatientInfoFromDT(&rec);
    EXPECT_EQ(rec.m_strName, "Li Wei");
}

TEST_F(ImportEdge, DamagedDtFilesGiveAClearErrorAndNoRecording) {
    const fixtures::Night night = MakeNight("PSG", SourceKind::Dt);
    const QString good = fixtures::WriteCard(night, dir.path());
    const QByteArray bytes = itest::ReadAll(good);
    const int ns = int(night.channels.size());
    QByteArray zeroSamples = bytes;
    for (int i = 0; i < ns; ++i) zeroSamples.replace(256 + 216 * ns + 8 * i, 8, "0       ");
    QByteArray countPlusOne = bytes;
    countPlusOne.replace(236, 8, QByteArray::number(night.seconds + 1).leftJustified(8, ' '));
    QByteArray zeroDuration = bytes;
    zeroDuration.replace(244, 8, "0       ");
    QByteArray badHeaderSize = bytes;
    badHeaderSize.replace(184, 8, "256     ");
    const struct {
        const char* name;
        QByteArray data;
    } cases[] = {{"record size 0", zeroSamples},
                 {"truncated", bytes.left(bytes.size() - 7)},
                 {"count mismatch", countPlusOne},
                 {"duration 0", zeroDuration},
                 {"header size", badHeaderSize},
                 {"header only", bytes.left(256 * (ns + 1))},
                 {"cut inside the header", bytes.left(300)}};
    itest::Scope scope(nullptr);
    for (const auto& c : cases) {
        const QString src = dir.file(QStringLiteral("bad.dt"));
        itest::WriteAll(src, c.data);
        const QString out = dir.file("out.dt");
        const Result r = Import("PSG", src, out);
        EXPECT_EQ(r.code, 0) << c.name;
        EXPECT_FALSE(r.error.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(out)) << c.name;
    }
}

TEST_F(ImportEdge, QelSequenceWrapsAfter65534) {
    // A hand-made card long enough for the sequence to wrap: 13108 blocks = 65540 records.
    const int blocks = 13108;
    QByteArray card("Q320", 4);
    card.reserve(4 + 1390 * blocks);
    QByteArray record(278, '\0');
    record[0] = char(0xFF);
    record[1] = char(0xFF);
    for (int r = 0; r < blocks * 5; ++r) {
        const int seq = r % 65535;
        record[2] = char(seq & 0xFF);
        record[3] = char(seq >> 8);
        record[4] = char(r & 0xFF);  // first ECG value tells the record apart
        card.append(record);
    }
    itest::Settings settings;
    const int rates[9] = {200, 200, 50, 50, 50, 5, 5, 5, 60};
    for (int i = 0; i < 9; ++i) settings.channels.push_back({QStringLiteral("S%1").arg(i), {}, {}, 0, 1, 0, 1, {}, rates[i]});
    itest::Scope scope(&settings);
    const QString src = dir.file("12312359.bin");
    itest::WriteAll(src, card);
    ASSERT_EQ(Import("QEL320", src, dir.file("wrap.dt")).code, 1);
    EXPECT_EQ(itest::ReadAll(dir.file("wrap.dt")).mid(236, 8), QByteArray::number(blocks).rightJustified(8, '0'));
    int r = -1;
    const CCaseRecord rec = PatientInfo("QEL320", src, &r);
    EXPECT_EQ(rec.m_tRecordStart, QDateTime(QDate(QDate::currentDate().year(), 12, 31), QTime(23, 59)));

    // 65535 where 0 belongs stops the conversion: a clear error, no recording.
    const qint64 at = 4 + qint64(65535) * 278 + 2;
    card[at] = char(0xFF);
    card[at + 1] = char(0xFF);
    itest::WriteAll(src, card);
    std::atomic<int> progress{0};
    const Result bad = Import("QEL320", src, dir.file("bad.dt"), &progress);
    EXPECT_EQ(bad.code, 0);
    EXPECT_TRUE(bad.error.contains("65535")) << bad.error.toStdString();
    EXPECT_EQ(progress.load(), 102);
    EXPECT_FALSE(QFile::exists(dir.file("bad.dt")));
    EXPECT_TRUE(scope.Shown("Failed in import edfData!"));
}

TEST_F(ImportEdge, QelStrayBytesAreSkippedAndABrokenSyncFails) {
    fixtures::NightPlan plan;
    plan.model = "QEL320";
    plan.hours = 0.01;
    plan.qel320.strayBeforeRecord = {0, 7, 33};
    const fixtures::Night night = fixtures::Generate(plan);
    const QString src = fixtures::WriteCard(night, dir.path());
    const itest::Settings settings = itest::Settings::ForNight(night);
    itest::Scope scope(&settings);
    ASSERT_EQ(Import("QEL320", src, dir.file("a.dt")).code, 1);
    itest::ExpectSampleExact(dir.file("a.dt"), itest::AllChannels(night), night.seconds);

    // A record whose sync word is gone: its bytes are taken for stray ones and
    // the next sequence number found is the wrong one.
    QByteArray bytes = itest::ReadAll(src);
    const qint64 rec50 = 4 + 3 * 2 + 50 * 278;
    ASSERT_EQ(uint8_t(bytes[rec50]), 0xFF);
    bytes[rec50] = 0;
    itest::WriteAll(src, bytes);
    const Result r = Import("QEL320", src, dir.file("b.dt"));
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.error.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.file("b.dt")));
}

TEST_F(ImportEdge, WriteFailureIsAFailedImportWithNothingLeft) {
    const fixtures::Night night = MakeNight("PSG", SourceKind::Dt, 0.05);
    const QString src = fixtures::WriteCard(night, dir.path());
    itest::Scope scope(nullptr);
    // The file system refuses to let the recording grow past 64 KiB.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::atomic<int> progress{0};
    const Result r = Import("PSG", src, dir.file("out.dt"), &progress);
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.error.contains("writing the recording failed")) << r.error.toStdString();
    EXPECT_NE(progress.load(), 101);
    EXPECT_FALSE(QFile::exists(dir.file("out.dt")));
}

namespace {

// Asks to stop right after the header is written.
class CancelAfterHeader : public CImportData {
public:
    int WriteEdfHead(EDF_HEAD* header) override {
        const int r = CImportData::WriteEdfHead(header);
        if (m_pJob) m_pJob->Cancel();
        return r;
    }
};

class FakeRecorder : public RecorderCommands {
public:
    int clock = 0, bb = 0;
    QStringList calls;
    int SetRecorderClock() override {
        calls << "clock";
        return clock;
    }
    int SendRecorderCommandBB() override {
        calls << "bb";
        return bb;
    }
};

}  // namespace

TEST_F(ImportEdge, CancelDuringTheDtCopyKeepsTheCountBlank) {
    const fixtures::Night night = MakeNight("PSG", SourceKind::Dt, 0.1);
    const QString src = fixtures::WriteCard(night, dir.path());
    itest::Scope scope(nullptr);
    CancelAfterHeader importer;
    std::atomic<int> cancel{0}, progress{0};
    ProcessJob job(&progress, &cancel);
    importer.SetSource(src, &job);
    EDF_HEAD head;
    std::memcpy(head.baseInfo, itest::HeaderBlock().constData(), 256);
    EXPECT_EQ(importer.DoImport(dir.file("out.dt"), &head), 0);
    EXPECT_EQ(itest::ReadAll(dir.file("out.dt")).mid(236, 8), QByteArray(8, ' '));
    EXPECT_NE(progress.load(), 101);
    // Cancelled before the header: nothing is written.
    cancel = 1;
    CImportData plain;
    plain.SetSource(src, &job);
    EXPECT_EQ(plain.DoImport(dir.file("none.dt"), &head), 1);
    EXPECT_FALSE(QFile::exists(dir.file("none.dt")));
}

TEST_F(ImportEdge, PsgPreparesTheRecorderAndReadsTheLengthFromTheFileEnd) {
    FakeRecorder recorder;
    RecorderCommands* previous = SetRecorderCommands(&recorder);
    itest::Scope scope(nullptr);
    CImportPSGData psg;
    EXPECT_EQ(psg.PrepareRecorder(0), 0);
    EXPECT_EQ(recorder.calls, QStringList({"clock", "bb"}));
    recorder.bb = -2;
    EXPECT_EQ(psg.PrepareRecorder(0), -2);
    EXPECT_TRUE(scope.Shown("IDS_MESSAGE62"));
    recorder.calls.clear();
    recorder.clock = -1;
    scope.messages.clear();
    EXPECT_EQ(psg.PrepareRecorder(0), -1);
    EXPECT_EQ(recorder.calls, QStringList({"clock"}));
    EXPECT_TRUE(scope.messages.empty());

    // The factory prepares the recorder before every import.
    const fixtures::Night night = MakeNight("PSG", SourceKind::Hd);
    const QString hd = fixtures::WriteCard(night, dir.path());
    const itest::Settings settings = itest::Settings::ForNight(night);
    SetImportSettings(&settings);
    recorder.clock = 0;
    recorder.bb = 0;
    recorder.calls.clear();
    EXPECT_EQ(Import("PSG", hd, dir.file("a.dt")).code, 1);
    EXPECT_EQ(recorder.calls, QStringList({"clock", "bb"}));
    SetRecorderCommands(previous);

    int r = -1;
    CCaseRecord rec = PatientInfo("PSG", hd, &r);
    EXPECT_EQ(rec.m_tRecordStart.secsTo(rec.m_tRecordEnd), night.seconds);
    QFile f(hd);
    const qint64 size = f.size();
    Patch(hd, size - 4, QByteArray(4, '\0'));
    rec = PatientInfo("PSG", hd, &r);
    EXPECT_EQ(rec.m_tRecordStart, rec.m_tRecordEnd);
    SetImportSettings(nullptr);
}
