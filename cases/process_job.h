#pragma once

// A processing job (splitting, filtering and analysing a case, importing a
// recording) and the words it reports to: the text of its running step, its
// progress, the cancel word it watches and its finished word. The worker
// writes them, the window or command that shows the job reads them.
//
// The process-wide words below belong to the default job, the one the
// progress dialog shows; a job made on its own reports to words of its own,
// so two jobs never mix their progress or their cancel.

#include <QString>
#include <atomic>
#include <mutex>
#include <vector>

// Text of the running step; written by the worker, read by the dialog's timer.
class ProcessStepText {
public:
    void Set(const QString& text);
    QString Get() const;
    ProcessStepText& operator=(const QString& text) {
        Set(text);
        return *this;
    }

private:
    mutable std::mutex m_mutex;
    QString m_text;
};

// ---- the default job's words ----
extern ProcessStepText g_strProcessStep;
extern std::atomic<int> g_nProcessProgress;  // percent shown, 0..100
// The cancel word the default job watches (1 means stop); null while no job runs.
extern std::atomic<std::atomic<int>*> g_pCancelFlag;
// Set to 1 by the processing when it ends (done, failed or cancelled).
extern std::atomic<int> g_nProcessFinished;
// The progress dialog's cancel word (0 run, 1 stop).
extern std::atomic<int> g_nCancelProcess;

class ProcessJob {
public:
    // A job with words of its own.
    ProcessJob();
    // A job reporting its progress to that word and watching that cancel word
    // (null: words of its own).
    ProcessJob(std::atomic<int>* progress, std::atomic<int>* cancel);
    ProcessJob(const ProcessJob&) = delete;
    ProcessJob& operator=(const ProcessJob&) = delete;

    void SetStep(const QString& text);
    QString Step() const;

    // The progress word: a percent, or a word of the job's own protocol (an
    // import's 101..103), stored as given.
    void SetProgress(int value);
    int Progress() const;
    std::atomic<int>& ProgressWord() { return *m_progress; }

    // The cancel word watched; a job watching none is never cancelled.
    void WatchCancel(std::atomic<int>* word);
    std::atomic<int>* CancelWord() const { return m_cancel->load(); }
    bool Cancelled() const;
    // Sets the watched word to 1.
    void Cancel();

    void Finish();
    bool Finished() const;
    // Step empty, progress 0, not finished; the cancel word is left alone.
    void Reset();

    // Parts that run side by side (the analyses) report to slots of their
    // own: each slot counts for an equal share of the whole, and the job's
    // progress is the sum of the shares done. The step shown is that of the
    // first slot, in slot order, that has a step and is not complete.
    void OpenSlots(int count);
    void CloseSlots();
    // While on, the job's own step and progress (SetStep, SetProgress) count
    // as one more slot before the others once slots are open: a part that
    // runs before and beside the slots' parts (splitting and filtering beside
    // the analyses) shows as its share, its step first while it runs.
    void SetLeadSlot(bool on);
    // Outside the open slots (or with none open) these report to the job's
    // own words directly.
    void SetSlotStep(int slot, const QString& text);
    void SetSlotProgress(int slot, int percent);

    // The default job: the process-wide words above.
    static ProcessJob& Default();

private:
    struct DefaultWords {};
    explicit ProcessJob(DefaultWords);
    void PublishSlots();  // with m_slotMutex held

    ProcessStepText m_ownStep;
    std::atomic<int> m_ownProgress{0};
    std::atomic<int> m_ownFinished{0};
    std::atomic<int> m_ownCancel{0};
    std::atomic<std::atomic<int>*> m_ownCancelRef{&m_ownCancel};

    ProcessStepText* m_step = &m_ownStep;
    std::atomic<int>* m_progress = &m_ownProgress;
    std::atomic<int>* m_finished = &m_ownFinished;
    std::atomic<std::atomic<int>*>* m_cancel = &m_ownCancelRef;

    struct Slot {
        int percent = 0;
        QString step;
    };
    std::mutex m_slotMutex;
    std::vector<Slot> m_slots;
    bool m_lead = false;
    Slot m_leadSlot;  // the job's own step and progress while the lead slot is on
};
