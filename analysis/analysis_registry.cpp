#include "analysis/analysis_registry.h"

#include <QSet>
#include <mutex>

#include "app/error_log.h"

bool AnalysisRegistry::Register(const QString& className, const QStringList& dependsOn, AnalysisFactory factory,
                                ChannelUse use) {
    if (className.isEmpty() || !factory || Find(className) != nullptr) return false;
    m_entries.push_back({className, dependsOn, std::move(factory), use});
    return true;
}

ChannelUse AnalysisRegistry::ChannelUseOf(const QString& className) const {
    const Entry* e = Find(className);
    return e ? e->use : ChannelUse::AllFiles;
}

const AnalysisRegistry::Entry* AnalysisRegistry::Find(const QString& className) const {
    for (const Entry& e : m_entries) {
        if (e.name == className) return &e;
    }
    return nullptr;
}

std::unique_ptr<CaseAnalysis> AnalysisRegistry::Create(const QString& className) const {
    const Entry* e = Find(className);
    return e ? e->factory() : nullptr;
}

bool AnalysisRegistry::Contains(const QString& className) const { return Find(className) != nullptr; }

QStringList AnalysisRegistry::ClassNames() const {
    QStringList names;
    for (const Entry& e : m_entries) names << e.name;
    return names;
}

QStringList AnalysisRegistry::Dependencies(const QString& className) const {
    const Entry* e = Find(className);
    return e ? e->dependsOn : QStringList();
}

bool AnalysisRegistry::RunOrder(QStringList* order, QString* error) const {
    QStringList result;
    QSet<QString> placed;
    for (const Entry& e : m_entries) {
        for (const QString& d : e.dependsOn) {
            if (!Contains(d)) {
                if (error) *error = QStringLiteral("%1 depends on %2, which is not registered").arg(e.name, d);
                return false;
            }
        }
    }
    // Repeatedly place the first entry (in registration order) whose
    // dependencies are all placed.
    while (result.size() < static_cast<qsizetype>(m_entries.size())) {
        bool progressed = false;
        for (const Entry& e : m_entries) {
            if (placed.contains(e.name)) continue;
            bool ready = true;
            for (const QString& d : e.dependsOn) ready = ready && placed.contains(d);
            if (ready) {
                result << e.name;
                placed.insert(e.name);
                progressed = true;
                break;
            }
        }
        if (!progressed) {
            QStringList waiting;
            for (const Entry& e : m_entries)
                if (!placed.contains(e.name)) waiting << e.name;
            if (error) *error = QStringLiteral("the dependencies of %1 form a cycle").arg(waiting.join(", "));
            return false;
        }
    }
    if (order) *order = result;
    return true;
}

// RegisterCaseAnalyses: analysis/register_analyses.cpp.

AnalysisSlots::AnalysisSlots(ProcessJob* job, int count) : m_job(job) {
    if (m_job) m_job->OpenSlots(count);
}

AnalysisSlots::~AnalysisSlots() {
    if (m_job) m_job->CloseSlots();
}

void AnalysisSlots::Complete(int slot) {
    if (m_job) m_job->SetSlotProgress(slot, 100);
}

AnalysisRegistry& CaseAnalysisRegistry() {
    static AnalysisRegistry registry;
    static std::once_flag once;
    std::call_once(once, [] { RegisterCaseAnalyses(registry); });
    return registry;
}

bool LoggedRunOrder(const AnalysisRegistry& registry, QStringList* order) {
    QString error;
    if (registry.RunOrder(order, &error)) return true;
    WriteErrorLog(QStringLiteral("The analyses cannot be ordered: %1").arg(error));
    return false;
}

bool RunCaseAnalyses(const AnalysisRegistry& registry, const AnalysisContext& context,
                     std::vector<AnalysisOutcome>* outcomes) {
    QStringList order;
    if (!LoggedRunOrder(registry, &order)) return false;
    AnalysisSlots progress(context.job, static_cast<int>(order.size()));
    QSet<QString> failed;
    for (int index = 0; index < order.size(); ++index) {
        const QString& name = order[index];
        AnalysisOutcome outcome;
        outcome.className = name;
        if (context.Cancelled()) {
            outcome.skipped = true;
            if (outcomes) outcomes->push_back(outcome);
            continue;
        }
        QString blocker;
        for (const QString& d : registry.Dependencies(name)) {
            if (failed.contains(d)) blocker = d;
        }
        if (!blocker.isEmpty()) {
            WriteErrorLog(QStringLiteral("%1 is skipped: %2 did not complete").arg(name, blocker));
            outcome.skipped = true;
            failed.insert(name);
        } else {
            AnalysisContext own = context;
            own.slot = index;
            std::unique_ptr<CaseAnalysis> analysis = registry.Create(name);
            outcome.result = analysis ? analysis->Run(own) : 0;
            if (outcome.result != 1) {
                failed.insert(name);
                if (!context.Cancelled()) WriteErrorLog(QStringLiteral("%1 did not complete").arg(name));
            }
        }
        progress.Complete(index);
        if (outcomes) outcomes->push_back(outcome);
    }
    return !context.Cancelled();
}
