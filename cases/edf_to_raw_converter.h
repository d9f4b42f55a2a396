#pragma once

// Splits a case recording into one sample file per signal: the signal's
// samples of record 0, then record 1, ..., as 16-bit little-endian values,
// named "<folder>/<label>.<ext>".

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "cases/process_job.h"

class CEdfFile;

// ---- progress of case processing: cases/process_job.h ----

// True when the default job was asked to stop.
bool IsProcessCancelled();

// Messages of the processing. They run on the worker thread, so the program
// installs a handler that hands them to the interface thread; without one they
// go to the error log only.
using ProcessMessageHandler = std::function<void(const QString& text)>;
void SetProcessMessageHandler(ProcessMessageHandler handler);
void ShowProcessMessage(const QString& text);

// The language text of a step; the fallback when the language has none.
QString ProcessLanguageText(const QString& section, const QString& key, const QString& fallback);

// ---- folders ----
// 1 when the folder exists afterwards (parents made as needed), 0 otherwise.
int MakeDirectory(const QString& path);
bool FolderExists(const QString& path);

// The channel file a signal of the recording goes to.
struct ChannelFileTarget {
    int signal;        // index in the recording
    QString path;      // final name
    int64_t bytes;     // expected length
};

// Told how far a split has written its channel files, so that the next step
// can read them while the split goes on.
class SplitListener {
public:
    virtual ~SplitListener() = default;
    // Before the first record, with the files in the order of the targets:
    // the temporary files being written, or the final ones when complete
    // files of an earlier run are kept. False stops the split (a failure).
    virtual bool Begin(const std::vector<ChannelFileTarget>& targets, const std::vector<QString>& files) = 0;
    // Every file holds the samples of records [0, records). False stops the
    // split (a failure). For a listener that takes the samples (TakesSamples),
    // it comes once, after every target's samples were handed to Gathered, and
    // the files may still be written.
    virtual bool Written(int64_t records) = 0;
    // True: the listener reads the samples from memory (Gathered), so the
    // split writes the files off its own path.
    virtual bool TakesSamples() const { return false; }
    // The samples of records [firstRecord, firstRecord + records) of one
    // target (its index in the targets), gathered on the split's workers: the
    // parts of a target come in order, those of several targets at once. The
    // listener may keep them. False stops the split (a failure).
    virtual bool Gathered(size_t target, int64_t firstRecord, int64_t records,
                          std::shared_ptr<const int16_t[]> samples) {
        (void)target, (void)firstRecord, (void)records, (void)samples;
        return true;
    }
    // On the split's thread before each block it reads: may wait until the
    // listener has room for more. False stops the split (a failure).
    virtual bool Room() { return true; }
};

class SplitWriters;

class CEdfToRawConverter {
public:
    CEdfToRawConverter();
    virtual ~CEdfToRawConverter();
    CEdfToRawConverter(const CEdfToRawConverter&) = delete;
    CEdfToRawConverter& operator=(const CEdfToRawConverter&) = delete;

    // 1 when the channel files exist afterwards or the split was cancelled,
    // 0 on failure. Complete channel files of an earlier run are kept; a file
    // appears under its final name only once it is whole, so a cancelled or
    // failed split leaves nothing a later run would take for finished. The
    // step, progress and cancel are those of the job (default: the default job).
    int Convert(const QString& recordingPath, const QString& targetFolder, const QString& ext);
    int Convert(const QString& recordingPath, const QString& targetFolder, const QString& ext, ProcessJob& job);
    // The same for a recording already open, its progress told to the listener.
    int Convert(CEdfFile& edf, const QString& targetFolder, const QString& ext, ProcessJob& job,
                SplitListener* listener = nullptr);
    // The same, except that for a listener that takes the samples the files
    // may still be being written when it returns: CompleteFiles ends that.
    int Split(CEdfFile& edf, const QString& targetFolder, const QString& ext, ProcessJob& job,
              SplitListener* listener);
    // Waits for the files' writes still running after Split and puts the
    // files in place (or, after a failed or cancelled Split, removes them).
    // 1 done or nothing left to do, 0 a file could not be written (logged).
    int CompleteFiles();

    // The channel files of the recording's signals in the folder (a signal
    // whose name repeats an earlier one's is left out). Empty when the
    // recording cannot be read.
    static std::vector<ChannelFileTarget> Targets(const CEdfFile& edf, const QString& folder, const QString& ext);
    // True when every target exists with its full length.
    static bool TargetsComplete(const std::vector<ChannelFileTarget>& targets);

private:
    std::unique_ptr<SplitWriters> m_writers;
    std::unique_ptr<SplitWriters> m_ended;  // committed, its threads ending
};
