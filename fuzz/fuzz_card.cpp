// One card reader (model and file kind given at build time): the patient
// fields, the model check and the whole import of a card file.
#include "cases/case_record.h"
#include "cases/import_data.h"
#include "cases/import_run.h"
#include "cases/process_job.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // No recorder is there to wait for.
    static const bool registered = (RegisterImportClasses(), SetRecorderSettleTime(0), true);
    (void)registered;
    const QString source = fuzz::WriteInput(QStringLiteral(FUZZ_CARD_NAME), data, size);
    CCaseRecord record;
    GetRecordingPatientInfo(source, &record);
    (void)BinModelMismatch(QStringLiteral(FUZZ_MODEL), source);
    ProcessJob job;
    ImporterFactory factory;
    factory.ImportRecording(QStringLiteral(FUZZ_MODEL), source, fuzz::Folder() + QStringLiteral("/out.dt"),
                            BuildPatientHeader(record), job);
    QFile::remove(fuzz::Folder() + QStringLiteral("/out.dt"));
    return 0;
}
