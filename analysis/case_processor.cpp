#include "analysis/case_processor.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "analysis/analysis_registry.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "analysis/parallel_invoke.h"
#include "app/app_globals.h"
#include "app/error_log.h"
#include "app/settings_set.h"
#include "app/xml_file.h"
#include "cases/case_files.h"
#include "cases/edf_file.h"
#include "platform/fs/file_search.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/safe_save.h"

void ResetCaseGlobals() { ProcessJob::Default().Reset(); }

namespace {

bool ChannelFilterFromSettings(const TiXmlDocument* config, const QString& name, double sampleRate,
                               ChannelFilterSettings* out) {
    if (g_pSettingsSet == nullptr) return false;
    ChannelInfo info;
    info.Name.clear();
    g_pSettingsSet->GetChannelInfoByName(info, name);
    if (info.Name.isEmpty()) return false;
    out->LFCutoff = info.LFCutoff;
    out->HFCutoff = info.HFCutoff;
    out->IsNotch = info.IsNotch;
    out->Notch = info.Notch;
    out->numerator.clear();
    out->denominator.clear();
    std::vector<double> num, den;
    int count = 0;
    int designRate = 0;
    const bool own = config ? g_pSettingsSet->ReadChannelFilter(*config, info.Name, num, den, count, &designRate)
                            : g_pSettingsSet->ReadChannelFilter(info.Name, num, den, count, &designRate);
    if (own && count > 1 && static_cast<int>(num.size()) >= count && static_cast<int>(den.size()) >= count) {
        // Coefficients hold for the rate they were made for only. Opening a
        // case sets the channel's Samples to the recording's rate, so the
        // filter's own rate, where it gives one, is the one that counts.
        const int madeFor = designRate > 0 ? designRate : info.Samples;
        if (madeFor > 0 && std::fabs(madeFor - sampleRate) < 1e-9) {
            out->numerator.assign(num.begin(), num.begin() + count);
            out->denominator.assign(den.begin(), den.begin() + count);
        } else {
            WriteErrorLog(QStringLiteral("The filter coefficients of %1 are for %2 samples a second, the recording has %3;"
                                         " its cut-offs are used instead.")
                              .arg(name)
                              .arg(madeFor)
                              .arg(sampleRate));
        }
    }
    return true;
}

}  // namespace

bool SettingsSetChannelFilter(const QString& name, double sampleRate, ChannelFilterSettings* out) {
    return ChannelFilterFromSettings(nullptr, name, sampleRate, out);
}

ChannelFilterLookup SettingsSetChannelFilters() {
    // Loaded on the first channel asked for; a file that cannot be read
    // leaves every channel to its cut-offs, as a failed read of each would.
    auto config = std::make_shared<std::optional<XmlFile>>();
    return [config](const QString& name, double sampleRate, ChannelFilterSettings* out) {
        if (!config->has_value()) {
            config->emplace();
            if (!(*config)->Load(g_strConfigPath)) (*config)->Doc().Clear();
        }
        return ChannelFilterFromSettings(&(*config)->Doc(), name, sampleRate, out);
    };
}

namespace {

QString StepText(const char* key, const char* fallback) {
    return ProcessLanguageText(QStringLiteral("Confirmation"), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

// The filters of the split's channel files, from the configuration, one
// channel after the other.
std::vector<ChannelFilter> ChannelFilters(const EDF_HEAD& h, const std::vector<ChannelFileTarget>& targets,
                                          const CaseProcessorOptions& options) {
    const double duration = static_cast<double>(h.RecordDuration());
    const ChannelFilterLookup lookup = options.filterLookup ? options.filterLookup : SettingsSetChannelFilters();
    std::vector<ChannelFilter> filters;
    for (const ChannelFileTarget& t : targets) {
        const QString name = h.GetSignalLabel(t.signal).trimmed();
        const double rate = duration > 0 ? static_cast<double>(h.SamplesPerRecord(t.signal)) / duration : 0.0;
        ChannelFilterSettings settings;
        if (IsTrendChannel(name)) {
            filters.push_back(ChannelFilter::PassThrough());
        } else if (lookup(name, rate, &settings)) {
            filters.push_back(ChannelFilter::Design(settings, rate));
        } else {
            WriteErrorLog(QStringLiteral("No channel settings for %1: its samples are copied unfiltered.").arg(name));
            filters.push_back(ChannelFilter::PassThrough());
        }
    }
    return filters;
}

// Filters the channels into the flt folder while the split writes them: a
// block goes to one pool of workers (the blocks of every channel share it)
// as soon as the raw file holds the samples it reads, so the raw files are
// read back while still in the cache and no channel is ever held whole.
class StreamedFilter : public SplitListener {
public:
    StreamedFilter(const EDF_HEAD& h, const QString& fltFolder, const CaseProcessorOptions& options, ProcessJob& job)
        : m_head(h), m_fltFolder(fltFolder), m_options(options), m_job(job) {}
    ~StreamedFilter() override { Stop(); }

    bool Begin(const std::vector<ChannelFileTarget>& targets, const std::vector<QString>& files) override {
        m_filters = ChannelFilters(m_head, targets, m_options);
        m_files = std::vector<ChannelFileFilter>(targets.size());
        m_held.assign(targets.size(), Ready{});
        for (size_t c = 0; c < targets.size(); ++c) {
            const int s = targets[c].signal;
            const QString name = m_head.GetSignalLabel(s).trimmed();
            const QString flt = m_fltFolder + "/" + ChannelFileBaseName(name) + ".flt";
            QString error;
            if (!m_files[c].Open(files[c], static_cast<size_t>(targets[c].bytes / 2), flt, m_filters[c], &error)) {
                Fail(QStringLiteral("Filtering %1 failed: %2").arg(name, error));
                return false;
            }
            m_perRecord.push_back(m_head.SamplesPerRecord(s));
            m_names.push_back(name);
            for (size_t b = 0; b < m_files[c].BlockCount(); ++b)
                m_pending.push_back({c, b, m_files[c].NeededSamples(b)});
        }
        // Earliest needed first: blocks become ready in that order.
        std::stable_sort(m_pending.begin(), m_pending.end(),
                         [this](const Pending& a, const Pending& b) { return Records(a) < Records(b); });
        m_total = m_pending.size();
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        const size_t threads = std::min<size_t>(std::max<size_t>(1, m_total),
                                                m_options.threads > 0 ? static_cast<size_t>(m_options.threads) : cores);
        // The split has a thread of its own; it joins the workers once done.
        m_threads = threads;
        // While the split runs, half of the workers filter: the split's
        // reader and writers need cores as well (on logical cores that share
        // a physical one, more filtering only slowed the split), and half keep
        // up with it. The others join once it is done.
        const size_t during = std::max<size_t>(1, threads / 2);
        for (size_t t = 1; t < threads; ++t) m_pool.emplace_back([this, late = t >= during] { Work(late); });
        return true;
    }

    bool Written(int64_t records) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Blocks of a channel go out two by two, to be filtered side by
            // side; a single one waits for the next.
            for (; m_next < m_pending.size() && Records(m_pending[m_next]) <= records; ++m_next) {
                const Pending& p = m_pending[m_next];
                Ready& held = m_held[p.channel];
                held.channel = p.channel;
                held.blocks[held.count++] = p.block;
                if (held.count == ChannelFilter::kSideBySide) {
                    m_ready.push_back(held);
                    held.count = 0;
                }
            }
            if (m_next == m_pending.size()) ReleaseHeld();
            m_records = records;
        }
        m_wake.notify_all();
        return !m_failed;
    }

    // After the split: every block left runs, this thread working too.
    // 1 done, 0 failed, -1 cancelled (nothing written).
    int Complete(bool splitOk) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_splitDone = true;
            if (!splitOk || m_next < m_pending.size()) m_stop = true;  // split short: the rest cannot run
            ReleaseHeld();
        }
        m_wake.notify_all();
        m_job.SetStep(StepText("IDS_FILTER_DATA", "Filtering channels"));
        m_job.SetProgress(static_cast<int>(static_cast<double>(m_done) * 100.0 / static_cast<double>(std::max<size_t>(1, m_total))));
        Work();
        Stop();
        bool failed = m_failed;
        for (size_t c = 0; c < m_files.size(); ++c) {
            QString error;
            if (m_files[c].Finish(!m_stop, &error) == 0) {
                if (!failed) WriteErrorLog(QStringLiteral("Filtering %1 failed: %2").arg(m_names[c], error));
                failed = true;
            }
        }
        if (failed) return 0;
        return m_stop ? -1 : 1;
    }
    bool Failed() const { return m_failed; }
    // Records the split has written (or found in complete files).
    int64_t RecordsWritten() const { return m_records; }

private:
    struct Pending {
        size_t channel, block, samples;
    };
    // One block, or kSideBySide of one channel.
    struct Ready {
        size_t channel = 0;
        size_t blocks[ChannelFilter::kSideBySide] = {};
        size_t count = 0;
    };
    // Under the lock, once every block can run: the blocks waiting for the
    // rest of their group go out as they are. Groups not yet taken are cut
    // smaller where that gives every worker a share of the last blocks.
    void ReleaseHeld() {
        for (Ready& held : m_held)
            if (held.count > 0) m_ready.push_back(held), held.count = 0;
        size_t left = 0;
        for (const Ready& r : m_ready) left += r.count;
        const size_t per = left <= m_threads ? 1 : ChannelFilter::kSideBySide;
        std::deque<Ready> cut;
        for (const Ready& r : m_ready)
            for (size_t i = 0; i < r.count; i += per) {
                Ready part;
                part.channel = r.channel;
                for (size_t k = i; k < std::min(r.count, i + per); ++k) part.blocks[part.count++] = r.blocks[k];
                cut.push_back(part);
            }
        m_ready.swap(cut);
    }
    // Records the split must have written before the block can run.
    int64_t Records(const Pending& p) const {
        const int64_t per = std::max<int64_t>(1, m_perRecord[p.channel]);
        return (static_cast<int64_t>(p.samples) + per - 1) / per;
    }
    void Fail(const QString& why) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_error.isEmpty()) {
            m_error = why;
            WriteErrorLog(why);
        }
        m_failed = true;
        m_stop = true;
    }
    // late: takes blocks only once the split is done.
    void Work(bool late = false) {
        std::atomic<int>* cancel = m_job.CancelWord();
        for (;;) {
            Ready p;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this, late] {
                    return m_stop || (!m_ready.empty() && (!late || m_splitDone)) ||
                           (m_splitDone && m_next >= m_pending.size());
                });
                if (m_stop || m_ready.empty()) return;
                p = m_ready.front();
                m_ready.pop_front();
            }
            QString error;
            const int r = m_files[p.channel].RunBlocks(p.blocks, p.count, cancel, &error);
            if (r == 0) Fail(QStringLiteral("Filtering %1 failed: %2").arg(m_names[p.channel], error));
            if (r != 1) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_stop = true;  // the others need not start
                }
                m_wake.notify_all();
                return;
            }
            const size_t finished = m_done += p.count;
            if (m_splitDone)
                m_job.SetProgress(static_cast<int>(static_cast<double>(finished) * 100.0 / static_cast<double>(m_total)));
        }
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_splitDone) m_stop = true;
            m_splitDone = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_pool) t.join();
        m_pool.clear();
    }

    const EDF_HEAD& m_head;
    QString m_fltFolder;
    const CaseProcessorOptions& m_options;
    ProcessJob& m_job;
    std::vector<ChannelFilter> m_filters;
    std::vector<ChannelFileFilter> m_files;
    std::vector<int64_t> m_perRecord;
    std::vector<QString> m_names;
    std::vector<Pending> m_pending;  // every block, by the records it needs
    size_t m_next = 0;               // m_pending[0, m_next) went to m_ready
    size_t m_total = 0;
    size_t m_threads = 1;
    std::deque<Ready> m_ready;
    std::vector<Ready> m_held;  // per channel: ready blocks waiting for the rest of their group
    std::atomic<size_t> m_done{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_splitDone{false};
    std::atomic<bool> m_failed{false};
    std::atomic<int64_t> m_records{0};
    QString m_error;
    std::vector<std::thread> m_pool;
};

}  // namespace

CaseProcessResult CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel) {
    return CaseProcessor(caseFolder, cancel, CaseProcessorOptions());
}

CaseProcessResult CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel, const CaseProcessorOptions& options) {
    ProcessJob& job = ProcessJob::Default();
    job.WatchCancel(cancel);
    const CaseProcessResult result = CaseProcessor(caseFolder, job, options).result;
    job.WatchCancel(nullptr);
    return result;
}

namespace {

CaseProcessOutcome Ended(CaseProcessResult result, CaseProcessStep step, const QString& reason = QString()) {
    CaseProcessOutcome o;
    o.result = result;
    o.step = step;
    o.reason = reason;
    return o;
}

CaseProcessOutcome Failed(CaseProcessStep step, const QString& reason) {
    return Ended(kCaseProcessFailed, step, reason);
}

CaseProcessOutcome Cancelled(CaseProcessStep step) { return Ended(kCaseProcessCancelled, step); }

// Shown to the user as well as logged.
CaseProcessOutcome FailedShown(CaseProcessStep step, const QString& message) {
    ShowProcessMessage(message);
    return Failed(step, message);
}

CaseProcessOutcome Process(const QString& caseFolder, ProcessJob& job, const CaseProcessorOptions& options) {
    QString folder = caseFolder;
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    // Two processings of one case would write the same channel and result files.
    platform::FolderLock lock;
    if (!lock.TryLock(folder))
        return FailedShown(QDir(folder).exists() ? CaseProcessStep::Busy : CaseProcessStep::FindRecording,
                           QDir(folder).exists()
                               ? QStringLiteral("Another processing of the case %1 is running; try again when it has finished.").arg(folder)
                               : QStringLiteral("The case folder %1 does not exist.").arg(folder));
    // Temporaries of a save that was killed in this case.
    platform::RemoveSaveTemporaries(folder);
    const QStringList recordings = platform::FindMatching(folder + "/*.dt");
    if (recordings.isEmpty())
        return FailedShown(CaseProcessStep::FindRecording, QStringLiteral(".dt file is not exist.\r\n%1/*.dt").arg(folder));
    const QString recording = recordings.first();
    const QString rawFolder = folder + "/raw";
    const QString fltFolder = folder + "/flt";
    const QString resFolder = folder + "/res";

    const int format = ProbeDataFileFormat(recording);
    if (format == 0) {
        const QString why = QStringLiteral("The recording %1 cannot be read; the case is not processed.").arg(recording);
        WriteErrorLog(why);
        return Failed(CaseProcessStep::ReadRecording, why);
    }
    auto makeFolder = [](const QString& path) { return MakeDirectory(path) != 0; };
    auto cannotMake = [](const QString& path) {
        return FailedShown(CaseProcessStep::MakeFolders, QStringLiteral("Cannot make the folder %1").arg(path));
    };
    if (!makeFolder(resFolder)) return cannotMake(resFolder);

    // Taken before any analysis runs: the analyses never read the live settings.
    const AnalysisSettings settings = options.settings ? *options.settings : CurrentAnalysisSettings();

    // The recording's header is read here once, for the split, the filters
    // and the analyses' channel list.
    CEdfFile edf;
    if (!edf.Open(recording)) {
        ShowProcessMessage(QStringLiteral("Read edf head record return false. error code:200010"));
        return Failed(CaseProcessStep::Split, QStringLiteral("The recording %1 could not be split into channel files.").arg(recording));
    }
    CEdfToRawConverter converter;
    const QString splitFailed = QStringLiteral("The recording %1 could not be split into channel files.").arg(recording);
    if (format == 1) {
        if (!makeFolder(fltFolder)) return cannotMake(fltFolder);
        if (!converter.Convert(edf, fltFolder, "flt", job)) return Failed(CaseProcessStep::Split, splitFailed);
        if (job.Cancelled()) return Cancelled(CaseProcessStep::Split);
    } else {
        if (!makeFolder(rawFolder)) return cannotMake(rawFolder);
        if (!makeFolder(fltFolder)) return cannotMake(fltFolder);
        // Split and filter in one pass: the filter works on what the split has
        // written while the split goes on.
        StreamedFilter filter(edf.Header(), fltFolder, options, job);
        const bool split = converter.Convert(edf, rawFolder, "raw", job, &filter) != 0;
        // Whole: every record is in the raw files, kept or written now.
        const bool splitWhole = split && filter.RecordsWritten() == edf.Header().RecordCount();
        const int filtered = filter.Complete(splitWhole);
        if (filter.Failed() || (splitWhole && filtered == 0))
            return Failed(CaseProcessStep::Filter, QStringLiteral("The channels of %1 could not be filtered.").arg(recording));
        if (!split) return Failed(CaseProcessStep::Split, splitFailed);
        if (!splitWhole) return Cancelled(CaseProcessStep::Split);
        if (filtered < 0 || job.Cancelled()) return Cancelled(CaseProcessStep::Filter);
    }

    EventStore& store = options.store ? *options.store : g_eventStore;
    AnalysisContext context;
    context.caseFolder = folder;
    context.fltFolder = fltFolder;
    context.resFolder = resFolder;
    context.store = &store;
    context.job = &job;
    context.settings = settings;
    context.recordedSignals = std::make_shared<const std::vector<CaseSignal>>(CaseSignalsOf(edf.Header(), fltFolder));
    context.invalid = std::make_shared<InvalidStretches>();
    const AnalysisRegistry& registry = options.registry ? *options.registry : CaseAnalysisRegistry();
    // The analyses mark events with the codes: a load still running ends
    // here, and the settings taken from the live state get what it read.
    WaitForEventMarkCodes();
    if (!options.settings) context.settings.codes = g_EventMarkCodes;
    std::vector<AnalysisOutcome> analyses;
    const bool analysed = RunCaseAnalysesParallel(registry, context, &analyses);
    if (job.Cancelled()) return Cancelled(CaseProcessStep::Analyse);
    if (!analysed) return Failed(CaseProcessStep::Analyse, QStringLiteral("The analyses cannot be ordered."));

    job.SetStep(StepText("IDS_SAVE_EVENTS", "Saving events"));
    store.SetFilePath(resFolder + "/all.evt");
    if (!store.Save())
        return Failed(CaseProcessStep::SaveEvents, QStringLiteral("The events could not be saved to %1.").arg(store.GetFilePath()));
    job.SetProgress(100);
    CaseProcessOutcome done = Ended(kCaseProcessDone, CaseProcessStep::None);
    for (const AnalysisOutcome& a : analyses)
        if (a.skipped || a.result != 1) done.incompleteAnalyses << a.className;
    return done;
}

}  // namespace

CaseProcessOutcome CaseProcessor(const QString& caseFolder, ProcessJob& job, const CaseProcessorOptions& options) {
    const CaseProcessOutcome outcome = Process(caseFolder, job, options);
    job.Finish();
    return outcome;
}
