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
    // split (a failure).
    virtual bool Written(int64_t records) = 0;
};

class CEdfToRawConverter {
public:
    CEdfToRawConverter() = default;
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

    // The channel files of the recording's signals in the folder (a signal
    // whose name repeats an earlier one's is left out). Empty when the
    // recording cannot be read.
    static std::vector<ChannelFileTarget> Targets(const CEdfFile& edf, const QString& folder, const QString& ext);
    // True when every target exists with its full length.
    static bool TargetsComplete(const std::vector<ChannelFileTarget>& targets);
};
