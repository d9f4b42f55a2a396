#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "cases/process_job.h"

TEST(ProcessJob, DefaultJobIsTheProcessWideWords) {
    ProcessJob& job = ProcessJob::Default();
    std::atomic<int> cancel{0};
    job.WatchCancel(&cancel);
    EXPECT_EQ(g_pCancelFlag.load(), &cancel);
    job.SetStep(QStringLiteral("Loading data"));
    job.SetProgress(42);
    EXPECT_EQ(g_strProcessStep.Get(), QStringLiteral("Loading data"));
    EXPECT_EQ(g_nProcessProgress.load(), 42);
    EXPECT_FALSE(job.Cancelled());
    cancel = 1;
    EXPECT_TRUE(job.Cancelled());
    job.Finish();
    EXPECT_EQ(g_nProcessFinished.load(), 1);
    job.Reset();
    EXPECT_TRUE(g_strProcessStep.Get().isEmpty());
    EXPECT_EQ(g_nProcessProgress.load(), 0);
    EXPECT_EQ(g_nProcessFinished.load(), 0);
    EXPECT_EQ(job.CancelWord(), &cancel);  // the reset leaves the cancel word alone
    job.WatchCancel(nullptr);
    EXPECT_FALSE(job.Cancelled());
}

TEST(ProcessJob, OwnJobsNeverTouchTheDefaultWordsOrEachOther) {
    ProcessJob::Default().Reset();
    std::atomic<int> outerCancel{0};
    ProcessJob::Default().WatchCancel(&outerCancel);
    ProcessJob a, b;
    a.SetStep(QStringLiteral("a"));
    a.SetProgress(70);
    a.Cancel();
    a.Finish();
    EXPECT_TRUE(a.Cancelled());
    EXPECT_FALSE(b.Cancelled());
    EXPECT_EQ(b.Progress(), 0);
    EXPECT_FALSE(b.Finished());
    EXPECT_EQ(outerCancel.load(), 0);
    EXPECT_EQ(g_nProcessProgress.load(), 0);
    EXPECT_TRUE(g_strProcessStep.Get().isEmpty());
    EXPECT_EQ(g_nProcessFinished.load(), 0);
    ProcessJob::Default().WatchCancel(nullptr);

    // A job on the caller's words writes there and nowhere else.
    std::atomic<int> progress{0}, cancel{0};
    ProcessJob words(&progress, &cancel);
    words.SetProgress(101);  // an import's "written" word is kept as given
    EXPECT_EQ(progress.load(), 101);
    words.Cancel();
    EXPECT_EQ(cancel.load(), 1);
}

TEST(ProcessJob, SlotsAddUpAndShowTheFirstUnfinishedStep) {
    ProcessJob job;
    job.OpenSlots(4);
    EXPECT_EQ(job.Progress(), 0);
    struct Report {
        int slot;
        const char* step;  // null: progress only
        int percent;
        int progress;      // the job's afterwards
        const char* shown;
    } reports[] = {
        {2, "C", 0, 0, "C"},
        {0, "A", 0, 0, "A"},      // an earlier slot takes the caption
        {2, nullptr, 100, 25, "A"},
        {0, nullptr, 50, 37, "A"},
        {0, nullptr, 100, 50, "A"},  // nothing unfinished has a step: the caption stays
        {1, "B", 0, 50, "B"},
        {1, nullptr, 250, 75, "B"},  // clamped to the slot's whole share
        {3, nullptr, 100, 100, "B"},
    };
    for (const Report& r : reports) {
        if (r.step) job.SetSlotStep(r.slot, QString::fromLatin1(r.step));
        job.SetSlotProgress(r.slot, r.percent);
        EXPECT_EQ(job.Progress(), r.progress) << r.slot << " " << r.percent;
        EXPECT_EQ(job.Step(), QString::fromLatin1(r.shown)) << r.slot << " " << r.percent;
    }
    job.CloseSlots();
    // Without slots a report goes to the job's own words.
    job.SetSlotProgress(0, 30);
    job.SetSlotStep(5, QStringLiteral("Saving events"));
    EXPECT_EQ(job.Progress(), 30);
    EXPECT_EQ(job.Step(), QStringLiteral("Saving events"));
}

// The job's own step and progress as the first slot: splitting and filtering
// beside the analyses show as one share, their step first while they run.
TEST(ProcessJob, ALeadSlotCountsTheJobsOwnWordsAsTheFirstShare) {
    ProcessJob job;
    job.SetLeadSlot(true);
    job.SetStep(QStringLiteral("Reading"));
    job.SetProgress(40);
    EXPECT_EQ(job.Progress(), 40);  // no slots yet: the job's own words
    job.OpenSlots(3);               // four shares now, the lead's first
    EXPECT_EQ(job.Progress(), 10);
    EXPECT_EQ(job.Step(), QStringLiteral("Reading"));
    job.SetSlotStep(0, QStringLiteral("SpO2"));
    job.SetSlotProgress(0, 100);
    EXPECT_EQ(job.Progress(), 35);
    EXPECT_EQ(job.Step(), QStringLiteral("Reading"));  // the lead runs still
    job.SetSlotStep(2, QStringLiteral("Heart rate"));
    job.SetProgress(100);
    EXPECT_EQ(job.Progress(), 50);
    EXPECT_EQ(job.Step(), QStringLiteral("Heart rate"));
    job.SetSlotProgress(1, 100);
    job.SetSlotProgress(2, 100);
    EXPECT_EQ(job.Progress(), 100);
    job.CloseSlots();
    job.SetLeadSlot(false);
    job.SetStep(QStringLiteral("Saving"));
    job.SetProgress(100);
    EXPECT_EQ(job.Step(), QStringLiteral("Saving"));
    EXPECT_EQ(job.Progress(), 100);
}

TEST(ProcessJob, SlotsReportedFromManyThreadsEndAtTheWhole) {
    ProcessJob job;
    constexpr int kSlots = 6;
    job.OpenSlots(kSlots);
    std::vector<std::thread> threads;
    for (int s = 0; s < kSlots; ++s)
        threads.emplace_back([&job, s] {
            for (int p = 0; p <= 100; ++p) job.SetSlotProgress(s, p);
        });
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(job.Progress(), 100);
}
