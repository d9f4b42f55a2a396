#pragma once

// The signals of a case recording and the channel files the split makes of
// them, read from the recording's header once per processing.

#include <QHash>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

struct EDF_HEAD;

// One signal of the case recording and its channel file.
struct CaseSignal {
    QString label;
    QString path;       // flt folder + "/" + file name of the label + ".flt"
    double rate = 0;    // samples per second
};

// The signals of a recording's header, in file order; a label that repeats an
// earlier one is left out, as the split leaves it out.
std::vector<CaseSignal> CaseSignalsOf(const EDF_HEAD& header, const QString& fltFolder);

// The channel files a processing is still making. The analyses start while
// the channels are filtered; each waits for the files it reads.
class ChannelReadiness {
public:
    // Files that will come (each then Finish-ed).
    void Expect(const QStringList& paths);
    // The file is in place (ok), or will not come.
    void Finish(const QString& path, bool ok);
    // The making of the files stopped: no file still expected comes, and
    // the analyses stop (Abandoned).
    void Abandon();
    bool Abandoned() const { return m_abandoned.load(); }
    // Every file made: one still expected is not coming (it was not made).
    void Settle();
    // Waits until the file is in place or will not come; true when it is in
    // place or was never expected.
    bool Wait(const QString& path) const;
    // Waits until no file is still to come; false when one will not come.
    bool WaitAll() const;

private:
    enum State { kPending, kDone, kFailed };
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    QHash<QString, State> m_files;
    std::atomic<bool> m_abandoned{false};
};
