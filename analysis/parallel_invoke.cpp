#include "analysis/parallel_invoke.h"

#include <QHash>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <numeric>
#include <thread>

#include "analysis/event_store.h"
#include "app/error_log.h"

namespace {

struct Job {
    QString name;
    int slot = -1;
    int wave = 0;
    std::vector<int> dependsOn;  // indices in the run order
    std::vector<int> reach;      // every analysis it depends on, directly or not, in merge order
    AnalysisOutcome outcome;
    std::vector<EventRecord> added;  // the events it added, type by type
    bool ended = false;
    bool failed = false;  // did not complete, or was skipped for a failed dependency
};

// The events of the store that are not among the copied ones (the copies
// are still there in their order, the added ones placed among them).
std::vector<EventRecord> AddedEvents(const EventStore& store, const QHash<int, std::vector<EventRecord>>& copied) {
    std::vector<EventRecord> added;
    for (const EventTypeRecord& t : store.GetTypeRecords()) {
        const auto it = copied.constFind(t.TypeID());
        const std::vector<EventRecord> none;
        const std::vector<EventRecord>& before = it == copied.constEnd() ? none : it.value();
        size_t k = 0;
        for (const EventRecord& e : t.events) {
            if (k < before.size() && e == before[k]) ++k;
            else added.push_back(e);
        }
    }
    return added;
}

QHash<int, std::vector<EventRecord>> EventsByType(const EventStore& store) {
    QHash<int, std::vector<EventRecord>> out;
    for (const EventTypeRecord& t : store.GetTypeRecords())
        out[t.TypeID()].insert(out[t.TypeID()].end(), t.events.begin(), t.events.end());
    return out;
}

}  // namespace

bool RunCaseAnalysesParallel(const AnalysisRegistry& registry, const AnalysisContext& context,
                             std::vector<AnalysisOutcome>* outcomes) {
    QStringList order;
    if (!LoggedRunOrder(registry, &order)) return false;
    const int count = static_cast<int>(order.size());
    std::vector<Job> jobs(static_cast<size_t>(count));
    QHash<QString, int> indexOf;
    for (int i = 0; i < count; ++i) {
        Job& job = jobs[static_cast<size_t>(i)];
        job.name = order[i];
        job.slot = i;
        job.outcome.className = order[i];
        for (const QString& d : registry.Dependencies(order[i])) {
            const int at = indexOf.value(d, -1);
            if (at < 0) continue;
            job.dependsOn.push_back(at);
            job.wave = std::max(job.wave, jobs[static_cast<size_t>(at)].wave + 1);
        }
        indexOf.insert(order[i], i);
    }
    // The order the events join the case's store in: wave by wave.
    std::vector<int> merge(static_cast<size_t>(count));
    std::iota(merge.begin(), merge.end(), 0);
    std::stable_sort(merge.begin(), merge.end(), [&](int a, int b) {
        return jobs[static_cast<size_t>(a)].wave < jobs[static_cast<size_t>(b)].wave;
    });
    for (int i = 0; i < count; ++i) {
        std::vector<bool> in(static_cast<size_t>(count), false);
        std::vector<int> stack = jobs[static_cast<size_t>(i)].dependsOn;
        while (!stack.empty()) {
            const int d = stack.back();
            stack.pop_back();
            if (in[static_cast<size_t>(d)]) continue;
            in[static_cast<size_t>(d)] = true;
            for (int dd : jobs[static_cast<size_t>(d)].dependsOn) stack.push_back(dd);
        }
        for (int m : merge)
            if (in[static_cast<size_t>(m)]) jobs[static_cast<size_t>(i)].reach.push_back(m);
    }

    AnalysisSlots progress(context.job, count);
    // What the case's store held before: each analysis's store starts with it.
    std::vector<EventTypeRecord> base;
    if (context.store) base = context.store->GetTypeRecords();
    std::mutex mutex;
    std::condition_variable ended;

    auto run = [&](Job& job) {
        // One that reads the files on its own starts once they are all in place.
        if (context.channels && registry.ChannelUseOf(job.name) == ChannelUse::AllFiles) context.channels->WaitAll();
        std::unique_ptr<CaseAnalysis> analysis;
        if (!context.Cancelled()) analysis = registry.Create(job.name);
        AnalysisContext own = context;
        own.slot = job.slot;
        if (analysis && !job.dependsOn.empty()) {
            // Its own part, while the analyses it needs run.
            own.store = nullptr;
            analysis->Prepare(own);
        }
        QString blocker;
        {
            std::unique_lock<std::mutex> lock(mutex);
            ended.wait(lock, [&] {
                for (int d : job.dependsOn)
                    if (!jobs[static_cast<size_t>(d)].ended) return false;
                return true;
            });
            for (int d : job.dependsOn)
                if (jobs[static_cast<size_t>(d)].failed) blocker = jobs[static_cast<size_t>(d)].name;
        }
        if (context.Cancelled()) {
            job.outcome.skipped = true;
        } else if (!blocker.isEmpty()) {
            WriteErrorLog(QStringLiteral("%1 is skipped: %2 did not complete").arg(job.name, blocker));
            job.outcome.skipped = true;
            job.failed = true;
        } else {
            EventStore store;
            if (context.store) {
                store.SetTypeRecords(base);
                // The events of the analyses it depends on; they ended, and
                // their lists are no longer written.
                for (int d : job.reach)
                    for (const EventRecord& e : jobs[static_cast<size_t>(d)].added) store.AddAnalysisEvent(e);
            }
            const QHash<int, std::vector<EventRecord>> copied = EventsByType(store);
            own.store = &store;
            job.outcome.result = analysis ? analysis->Run(own) : 0;
            if (job.outcome.result != 1) {
                job.failed = true;
                if (!context.Cancelled()) WriteErrorLog(QStringLiteral("%1 did not complete").arg(job.name));
            }
            // What an analysis added stays, whether or not it completed, as
            // in the one-after-the-other run.
            if (context.store) job.added = AddedEvents(store, copied);
        }
        progress.Complete(job.slot);
        {
            std::lock_guard<std::mutex> lock(mutex);
            job.ended = true;
        }
        ended.notify_all();
    };
    std::vector<std::thread> threads;
    threads.reserve(jobs.size());
    for (Job& job : jobs) threads.emplace_back([&run, &job] { run(job); });
    for (std::thread& t : threads) t.join();

    std::vector<AnalysisOutcome> all;
    for (int i : merge) {
        const Job& job = jobs[static_cast<size_t>(i)];
        if (context.store)
            for (const EventRecord& e : job.added) context.store->AddAnalysisEvent(e);
        all.push_back(job.outcome);
    }
    if (outcomes) *outcomes = all;
    return !context.Cancelled();
}
