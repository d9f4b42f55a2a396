#pragma once

// One import of a recorder file into a new case: the worker converts the file
// into the staging folder (case root + "/tempdata"), adds the case row and
// moves the staging folder to the case folder named by the row's number. The
// progress word and the cancel flag are shared with the dialog's timer.
//
// One import at a time per case root: the run holds a lock on the case root
// from emptying the staging folder to the commit, which every window and the
// command line respect; a second run fails at once (ImportStep::Busy, "Another
// import is running ..."), touching nothing.
//
// Whatever step fails or is cancelled, nothing of the run is left: no row,
// no case folder, no staging folder. The row and the folder move stand or
// fall together in one database transaction; a process killed in between
// leaves at most a folder without a row, whose number is never handed out
// again.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "cases/case_record.h"
#include "cases/import_progress.h"
#include "cases/process_job.h"

// The steps of a run, in order; a failed run names the step.
enum class ImportStep {
    None,
    Busy,  // another import holds the case root
    EmptyStaging,
    MakeStaging,
    Convert,
    InsertRow,
    MoveFolder,
    Commit,
    Cancelled,
    Duplicate,  // the card's recording is that of a case already in the library
};

// The importer as the run calls it: source file, output file, the 256-byte
// patient header block, and the run's job (its progress word and cancel
// word); an ImportRecordingResult (1 imported, 2 no importer for the model,
// 0 failed).
using ImportConverter =
    std::function<int(const QString& source, const QString& output, const QByteArray& header, ProcessJob& job)>;

struct ImportRunInput {
    QString sourcePath;      // the recorder file
    QString model;           // the recorder model word the importer is chosen by
    QString caseRoot;        // program folder + "/Case"
    QString connectionText;  // the case database; the worker opens its own connection
    // The configuration the card is read with, as the model's (the global
    // one, never an open case's copy); empty: the program's settings set.
    QString configPath;
    QByteArray header;       // BuildPatientHeader of the record
    // Cases whose recording begins and ends when this card's does: (case ID,
    // recording path). A converted recording with the same data as one of
    // them is not added (ImportStep::Duplicate, DuplicateOf names the case).
    std::vector<std::pair<int, QString>> sameNight;
    CCaseRecord record;      // the row's values, copied when the run starts
};

// Whether two EDF recordings hold the same data records (their headers, with
// the patient fields the user typed, may differ).
bool SameRecordingData(const QString& a, const QString& b);

// The model word a new case keeps in its row: for a BIN card the model it
// was read as; for a DT or HD card (copied as recorded) the given model when
// its channel list names the recording's channels, else the model those
// channels give; empty when no known model fits.
QString ImportedModelWord(const QString& model, const QString& sourcePath, const QString& recording,
                          const QString& configPath);

// The staging folder of a case root.
QString ImportStagingFolder(const QString& caseRoot);

// Removes the staging folder with everything in it (never following links).
void EmptyStagingFolder(const QString& stagingFolder);

// The 256-byte fixed-header block handed to the importer: blanks, with the
// patient block (name, birth date, age, sex, patient code, height, weight)
// and the recording start as "dd.mm.yy" at 168 and "hh.mm.ss" at 176.
QByteArray BuildPatientHeader(const CCaseRecord& record);

// The text the dialog puts behind ("Message","IDS_MESSAGE58") for a failed
// step: "---MakeDirectory", "---DoConvert2Edf", "---DataBase2",
// "---MoveFolder"; empty for none and for a cancel.
QString ImportFailureSuffix(ImportStep step);

class CImportRun {
public:
    CImportRun();
    // Cancels a run still going and waits for its worker.
    ~CImportRun();
    CImportRun(const CImportRun&) = delete;
    CImportRun& operator=(const CImportRun&) = delete;

    // The converter; by default the importer factory for the input's model,
    // which first refuses a BIN file whose content is not the model's.
    void SetConverter(ImportConverter converter);
    // Tests: called at the start of each step; true makes that step fail.
    void SetFaultHook(std::function<bool(ImportStep)> hook);

    // Starts the worker with a copy of the input. False when a run was
    // started already (one run per object).
    bool Start(const ImportRunInput& input);
    // Runs the worker on the calling thread: 0 success, -1 failure or cancel.
    int Run(const ImportRunInput& input);

    // True once the worker has ended; waits at most timeoutMs (-1: no limit).
    bool Wait(int timeoutMs);
    // Asks the importer and the worker to stop.
    void Cancel() { m_job.Cancel(); }

    // The job the importer and the worker report to.
    ProcessJob& Job() { return m_job; }
    std::atomic<int>& ProgressWord() { return m_job.ProgressWord(); }
    std::atomic<int>& CancelFlag() { return *m_job.CancelWord(); }

    bool Finished() const { return m_job.Finished(); }
    // Valid once finished: 0 success, -1 failure or cancel.
    int Result() const { return m_result.load(); }
    ImportStep FailedStep() const;
    // The provider's or the system's words for a failure.
    QString ErrorText() const;
    int NewCaseId() const { return m_newId.load(); }
    // After ImportStep::Duplicate: the case whose recording this card is.
    int DuplicateOf() const { return m_duplicateOf.load(); }

    // On the user-interface thread after success: the record takes the new
    // case's number and its row. 1 when the row was read.
    int AdoptNewCase(CCaseRecord* record);

private:
    int Work();
    bool Fault(ImportStep step) const;
    int Fail(ImportStep step, const QString& text);

    ImportRunInput m_input;
    ImportConverter m_converter;
    std::function<bool(ImportStep)> m_faultHook;
    ProcessJob m_job;
    std::atomic<int> m_result{-1};
    std::atomic<int> m_newId{0};
    std::atomic<int> m_duplicateOf{0};
    mutable std::mutex m_lock;  // guards the failure record and the end signal
    std::condition_variable m_ended;
    ImportStep m_failedStep = ImportStep::None;
    QString m_errorText;
    std::thread m_worker;
    bool m_started = false;
};
