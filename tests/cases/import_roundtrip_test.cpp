// Every model and source kind: the generator's card imports sample-exact.

#include "tests/cases/import_test_helpers.h"

#include "cases/case_record.h"
#include "tests/support/temp_dir.h"

using fixtures::SourceKind;

namespace {

struct Case {
    const char* model;
    SourceKind kind;
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    const char* k = info.param.kind == SourceKind::Bin ? "Bin" : info.param.kind == SourceKind::Dt ? "Dt" : "Hd";
    return std::string(info.param.model) + k;
}

class ImportRoundTrip : public testing::TestWithParam<Case> {};

}  // namespace

TEST_P(ImportRoundTrip, CardImportsSampleExact) {
    RegisterImportClasses();
    vtest::TempDir dir;
    fixtures::NightPlan plan;
    plan.model = GetParam().model;
    plan.kind = GetParam().kind;
    plan.hours = 0.05;
    plan.seed = 21;
    plan.noise = true;
    plan.hd.secondsPerPart = 60;
    plan.hd.secondsPerBlock = 2;
    const fixtures::Night night = fixtures::Generate(plan);
    QString error;
    const QString source = fixtures::WriteCard(night, dir.file("card"), &error);
    ASSERT_FALSE(source.isEmpty()) << error.toStdString();

    const itest::Settings settings = itest::Settings::ForNight(night);
    itest::Scope scope(&settings);
    const QByteArray block = itest::HeaderBlock();
    std::atomic<int> progress{0};
    ProcessJob job(&progress, nullptr);
    ImporterFactory factory;
    const QString out = dir.file("GET_WAVE.dt");
    ASSERT_EQ(factory.ImportRecording(QString::fromLatin1(GetParam().model), source, out, block, job), 1)
        << factory.m_pImporter->GetLastError().toStdString();
    EXPECT_EQ(progress.load(), 101);
    EXPECT_TRUE(scope.messages.empty());

    const int recordSeconds = plan.kind == SourceKind::Hd ? plan.hd.secondsPerBlock : 1;
    itest::ExpectSampleExact(out, itest::AllChannels(night), night.seconds / recordSeconds, recordSeconds);

    // The import run's patient fields and start stay in the header.
    const QByteArray head = itest::ReadAll(out).left(256);
    EXPECT_EQ(head.mid(8, 80), block.mid(8, 80));
    EXPECT_EQ(head.mid(168, 16), block.mid(168, 16));
    EXPECT_EQ(head.left(8), QByteArray("0       "));
    EXPECT_EQ(head.mid(236, 8), QByteArray::number(night.seconds / recordSeconds).rightJustified(8, '0'));

    // The card's own patient data and length.
    auto importer = CreateImporter(QString::fromLatin1(GetParam().model));
    ASSERT_TRUE(importer);
    importer->SetSource(source, nullptr);
    CCaseRecord record;
    EXPECT_EQ(importer->GetPatientInfo(&record), 0);
    if (plan.kind != SourceKind::Bin || plan.model == "TX41") {
        EXPECT_EQ(record.m_tRecordStart, night.start);
    }
    if (plan.kind == SourceKind::Dt) {
        EXPECT_EQ(record.m_strName, night.plan.patient.name);
        EXPECT_EQ(record.m_strPatientID, night.plan.patient.id);
        EXPECT_EQ(record.m_nAge, night.plan.patient.age);
        EXPECT_EQ(record.m_nSex, night.plan.patient.sex);
        EXPECT_EQ(record.m_nHeight, night.plan.patient.heightCm);
        EXPECT_EQ(record.m_nWeight, night.plan.patient.weightKg);
        EXPECT_EQ(record.m_tBirthDate.date(), night.plan.patient.birth);
    }
    const bool hasLength = !(plan.model == "QEL320" && plan.kind == SourceKind::Bin);
    if (hasLength) {
        EXPECT_EQ(record.m_tRecordStart.secsTo(record.m_tRecordEnd), night.seconds);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModelAndKind, ImportRoundTrip,
                         testing::Values(Case{"TX41", SourceKind::Bin}, Case{"TX41", SourceKind::Dt},
                                         Case{"TX41", SourceKind::Hd}, Case{"QEL320", SourceKind::Bin},
                                         Case{"QEL320", SourceKind::Dt}, Case{"QEL320", SourceKind::Hd},
                                         Case{"PSG", SourceKind::Dt}, Case{"PSG", SourceKind::Hd},
                                         Case{"TX46", SourceKind::Dt}),
                         Name);
