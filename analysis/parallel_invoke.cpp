#include "analysis/parallel_invoke.h"

#include <QHash>
#include <QSet>
#include <memory>
#include <thread>

#include "analysis/event_store.h"
#include "app/error_log.h"

bool RunCaseAnalysesParallel(const AnalysisRegistry& registry, const AnalysisContext& context,
                             std::vector<AnalysisOutcome>* outcomes) {
    QStringList order;
    if (!LoggedRunOrder(registry, &order)) return false;
    QHash<QString, int> wave;
    int waves = 0;
    for (const QString& name : order) {
        int w = 0;
        for (const QString& d : registry.Dependencies(name)) w = std::max(w, wave.value(d) + 1);
        wave.insert(name, w);
        waves = std::max(waves, w + 1);
    }
    AnalysisSlots progress(context.job, static_cast<int>(order.size()));
    // The analyses that wait for others start on their own part at once.
    struct Prepared {
        std::unique_ptr<CaseAnalysis> analysis;
        std::thread thread;
    };
    QHash<QString, std::shared_ptr<Prepared>> prepared;
    if (!context.Cancelled()) {
        for (int index = 0; index < order.size(); ++index) {
            if (wave.value(order[index]) == 0) continue;
            auto p = std::make_shared<Prepared>();
            p->analysis = registry.Create(order[index]);
            if (!p->analysis) continue;
            AnalysisContext own = context;
            own.store = nullptr;
            own.slot = index;
            p->thread = std::thread([analysis = p->analysis.get(), own] { analysis->Prepare(own); });
            prepared.insert(order[index], p);
        }
    }
    // Every preparation ends before the analyses are left, also on the way out.
    struct JoinAll {
        QHash<QString, std::shared_ptr<Prepared>>& all;
        ~JoinAll() {
            for (auto& p : all)
                if (p->thread.joinable()) p->thread.join();
        }
    } joinAll{prepared};
    QSet<QString> failed;
    std::vector<AnalysisOutcome> all;
    for (int w = 0; w < waves; ++w) {
        struct Job {
            int slot = -1;
            AnalysisOutcome outcome;
            std::unique_ptr<CaseAnalysis> analysis;
            std::unique_ptr<EventStore> store;
            AnalysisContext context;
        };
        std::vector<Job> jobs;
        for (int index = 0; index < order.size(); ++index) {
            const QString& name = order[index];
            if (wave.value(name) != w) continue;
            Job job;
            job.slot = index;
            job.outcome.className = name;
            QString blocker;
            for (const QString& d : registry.Dependencies(name))
                if (failed.contains(d)) blocker = d;
            if (context.Cancelled()) {
                job.outcome.skipped = true;
            } else if (!blocker.isEmpty()) {
                WriteErrorLog(QStringLiteral("%1 is skipped: %2 did not complete").arg(name, blocker));
                job.outcome.skipped = true;
                failed.insert(name);
            } else {
                if (const auto p = prepared.value(name)) {
                    if (p->thread.joinable()) p->thread.join();
                    job.analysis = std::move(p->analysis);
                } else {
                    job.analysis = registry.Create(name);
                }
                job.store = std::make_unique<EventStore>();
                // Earlier waves' events are visible to the dependants.
                if (context.store) job.store->SetTypeRecords(context.store->GetTypeRecords());
                job.context = context;
                job.context.store = job.store.get();
                job.context.slot = index;
            }
            jobs.push_back(std::move(job));
        }
        // Events per type before the wave: each job's store starts with these.
        QHash<int, std::vector<EventRecord>> before;
        if (context.store)
            for (const EventTypeRecord& t : context.store->GetTypeRecords())
                before[t.TypeID()].insert(before[t.TypeID()].end(), t.events.begin(), t.events.end());
        std::vector<std::thread> threads;
        for (Job& job : jobs) {
            if (!job.analysis) continue;
            threads.emplace_back([&job] { job.outcome.result = job.analysis->Run(job.context); });
        }
        for (std::thread& t : threads) t.join();
        for (Job& job : jobs) {
            progress.Complete(job.slot);
            if (job.outcome.skipped) {
                all.push_back(job.outcome);
                continue;
            }
            if (job.outcome.result != 1) {
                failed.insert(job.outcome.className);
                if (!context.Cancelled()) WriteErrorLog(QStringLiteral("%1 did not complete").arg(job.outcome.className));
            }
            // What an analysis added stays, whether or not it completed, as in
            // the one-after-the-other run.
            if (context.store && job.store) {
                // Only what the analysis added: the copied events are still
                // there in their order, with the added ones placed among them.
                for (const EventTypeRecord& t : job.store->GetTypeRecords()) {
                    const std::vector<EventRecord> copied = before.value(t.TypeID());
                    size_t k = 0;
                    for (const EventRecord& e : t.events) {
                        if (k < copied.size() && e == copied[k]) {
                            ++k;
                        } else {
                            context.store->AddAnalysisEvent(e);
                        }
                    }
                }
            }
            all.push_back(job.outcome);
        }
    }
    if (outcomes) *outcomes = all;
    return !context.Cancelled();
}
