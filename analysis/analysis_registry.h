#pragma once

// The channel analyses of the case pipeline, created by class name and run in
// the order of their dependencies. Analyses are registered explicitly (one
// call per analysis from RegisterCaseAnalyses), never by static objects.

#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "analysis/analysis_settings.h"
#include "analysis/case_signals.h"
#include "analysis/invalid_stretches.h"
#include "cases/process_job.h"

class EventStore;

// What an analysis gets to work on.
struct AnalysisContext {
    QString caseFolder;  // ends without a separator
    QString fltFolder;   // caseFolder + "/flt"
    QString resFolder;   // caseFolder + "/res"
    EventStore* store = nullptr;
    // The job it reports its step and progress to, and whose cancel word it
    // watches (stop soon: at least once per second of signal); null: reports
    // nowhere and is never cancelled.
    ProcessJob* job = nullptr;
    int slot = -1;  // its progress slot in the job; -1: the job's own words
    AnalysisSettings settings;
    // The recording's signals, read once by the processing; null: each
    // analysis reads them from the recording.
    std::shared_ptr<const std::vector<CaseSignal>> recordedSignals;
    // Where the channel analyses leave the stretches they cannot score, for
    // the exception events; null: they are not gathered.
    std::shared_ptr<InvalidStretches> invalid;
    // The channel files still being made while the analyses run; null: they
    // are all in place.
    std::shared_ptr<ChannelReadiness> channels;

    // Asked to stop, or the channel files will not all come.
    bool Cancelled() const {
        return (job != nullptr && job->Cancelled()) || (channels != nullptr && channels->Abandoned());
    }
};

class CaseAnalysis {
public:
    virtual ~CaseAnalysis() = default;
    // Writes its .evt/.wave/.res files and adds its events to the store
    // (EventStore::AddAnalysisEvent), reporting its step and progress to its
    // slot of the context's job as it goes. 1 done, 0 failed (its reason in
    // the error log). A cancelled analysis returns 0 too.
    virtual int Run(const AnalysisContext& context) = 0;
    // The part of the work that needs no other analysis's results: run beside
    // the analyses this one depends on, before Run (which does it itself when
    // it was not run). It must not touch the context's store.
    virtual void Prepare(const AnalysisContext& context) { (void)context; }
};

using AnalysisFactory = std::function<std::unique_ptr<CaseAnalysis>()>;

// How an analysis reaches the channel files while the processing still makes them.
enum class ChannelUse {
    // It starts once every channel file is in place.
    AllFiles,
    // It finds each of its channels with FindCaseSignal, which waits for that
    // file: it starts at once.
    FoundChannels,
};

class AnalysisRegistry {
public:
    // Registers a class; false when the name is empty or already taken.
    bool Register(const QString& className, const QStringList& dependsOn, AnalysisFactory factory,
                  ChannelUse use = ChannelUse::AllFiles);
    ChannelUse ChannelUseOf(const QString& className) const;
    std::unique_ptr<CaseAnalysis> Create(const QString& className) const;
    bool Contains(const QString& className) const;
    // In registration order.
    QStringList ClassNames() const;
    QStringList Dependencies(const QString& className) const;
    // Every class after the classes it depends on; among independent ones the
    // registration order holds. False, with the reason, for a dependency that
    // is not registered or a cycle.
    bool RunOrder(QStringList* order, QString* error = nullptr) const;
    void Clear() { m_entries.clear(); }

private:
    struct Entry {
        QString name;
        QStringList dependsOn;
        AnalysisFactory factory;
        ChannelUse use = ChannelUse::AllFiles;
    };
    const Entry* Find(const QString& className) const;
    std::vector<Entry> m_entries;
};

// The one place that registers the program's analyses into a registry.
void RegisterCaseAnalyses(AnalysisRegistry& registry);

// The registry the pipeline uses, filled by RegisterCaseAnalyses on first use.
AnalysisRegistry& CaseAnalysisRegistry();

// Result of one analysis run.
struct AnalysisOutcome {
    QString className;
    int result = 0;        // what Run returned
    bool skipped = false;  // not run: an analysis it depends on failed, or the job was cancelled
};

// The registry's run order; false, and the reason in the error log, when it
// cannot be formed.
bool LoggedRunOrder(const AnalysisRegistry& registry, QStringList* order);

// The progress slots of one run of the analyses, open while it lives.
class AnalysisSlots {
public:
    AnalysisSlots(ProcessJob* job, int count);
    ~AnalysisSlots();
    AnalysisSlots(const AnalysisSlots&) = delete;
    AnalysisSlots& operator=(const AnalysisSlots&) = delete;
    // The slot's analysis has ended (done, failed or skipped).
    void Complete(int slot);

private:
    ProcessJob* m_job;
};

// Runs every registered analysis in dependency order. Between analyses it
// checks the cancel word; an analysis whose dependency failed is skipped (and
// logged). Each analysis reports to a slot of its own in the context's job
// (one per registered analysis, in run order); a slot is complete once its
// analysis has ended or was skipped. False when the order cannot be formed or
// the job was cancelled.
bool RunCaseAnalyses(const AnalysisRegistry& registry, const AnalysisContext& context,
                     std::vector<AnalysisOutcome>* outcomes = nullptr);
