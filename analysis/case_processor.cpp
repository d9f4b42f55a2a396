#include "analysis/case_processor.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <condition_variable>
#include <cstdint>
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
#include "app/read_once.h"
#include "app/settings_set.h"
#include "app/xml_file.h"
#include "cases/case_files.h"
#include "cases/edf_file.h"
#include "platform/fs/file_search.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/safe_save.h"

void ResetCaseGlobals() { ProcessJob::Default().Reset(); }

namespace {

// Longer than an edit's save, far shorter than a processing.
constexpr int kCaseBusyWaitMs = 5000;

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

// Filters the channels into the flt folder while the split goes on: a block
// goes to one pool of workers (the blocks of every channel share it) as soon
// as the split has gathered the samples it reads. The samples come from the
// split's parts in memory, each let go once no block left needs it; complete
// raw files of an earlier run are read instead. Each channel's file is put
// in place, and told to the analyses waiting for it, as soon as its last
// block is done.
class StreamedFilter : public SplitListener {
public:
    StreamedFilter(const EDF_HEAD& h, const QString& fltFolder, const CaseProcessorOptions& options, ProcessJob& job,
                   std::shared_ptr<ChannelReadiness> ready)
        : m_head(h), m_fltFolder(fltFolder), m_options(options), m_job(job), m_readiness(std::move(ready)) {}
    ~StreamedFilter() override { Stop(); }

    bool TakesSamples() const override { return true; }

    bool Begin(const std::vector<ChannelFileTarget>& targets, const std::vector<QString>& files) override {
        m_filters = ChannelFilters(m_head, targets, m_options);
        m_files = std::vector<ChannelFileFilter>(targets.size());
        m_memory = std::vector<Memory>(targets.size());
        m_held.assign(targets.size(), Ready{});
        m_left = std::vector<std::atomic<size_t>>(targets.size());
        m_pending.assign(targets.size(), {});
        m_nextBlock.assign(targets.size(), 0);
        m_total = 0;
        m_dispatched = 0;
        m_finished.assign(targets.size(), 0);
        m_channelOk.assign(targets.size(), 0);
        QStringList expected;
        for (size_t c = 0; c < targets.size(); ++c) {
            const int s = targets[c].signal;
            const QString name = m_head.GetSignalLabel(s).trimmed();
            m_fltPaths.push_back(m_fltFolder + "/" + ChannelFileBaseName(name) + ".flt");
            expected << m_fltPaths.back();
        }
        if (m_readiness) m_readiness->Expect(expected);
        for (size_t c = 0; c < targets.size(); ++c) {
            const int s = targets[c].signal;
            const QString name = m_head.GetSignalLabel(s).trimmed();
            const QString& flt = m_fltPaths[c];
            // Final names: the complete files of an earlier run, read back.
            const bool kept = files[c] == targets[c].path;
            QString error;
            const size_t samples = static_cast<size_t>(targets[c].bytes / 2);
            const bool opened = kept ? m_files[c].Open(files[c], samples, flt, m_filters[c], &error)
                                     : m_files[c].Open([this, c](size_t from, size_t to, int16_t* out) {
                                           return Take(c, from, to, out);
                                       }, samples, flt, m_filters[c], &error);
            if (!opened) {
                Fail(QStringLiteral("Filtering %1 failed: %2").arg(name, error));
                return false;
            }
            m_perRecord.push_back(m_head.SamplesPerRecord(s));
            m_names.push_back(name);
            m_left[c] = m_files[c].BlockCount();
            m_memory[c].blocks.resize(m_files[c].BlockCount());
            m_pending[c].clear();
            for (size_t b = 0; b < m_files[c].BlockCount(); ++b) {
                m_pending[c].push_back(m_files[c].NeededSamples(b));
                m_memory[c].blocks[b] = {m_files[c].InputFirst(b), false};
            }
            m_total += m_files[c].BlockCount();
        }
        // Each worker keeps its block buffers (a megabyte or two) while it
        // lives: a few more than keep up with the split, not one per core.
        const size_t cores = std::min<size_t>(kMostWorkers, std::max(1u, std::thread::hardware_concurrency()));
        const size_t threads = std::min<size_t>(std::max<size_t>(1, m_total),
                                                m_options.threads > 0 ? static_cast<size_t>(m_options.threads) : cores);
        m_threads = threads;
        for (size_t t = 0; t < threads; ++t) m_pool.emplace_back([this] { Work(); });
        return true;
    }

    bool Gathered(size_t c, int64_t firstRecord, int64_t records, std::shared_ptr<const int16_t[]> samples) override {
        if (c >= m_memory.size()) return false;
        const size_t per = static_cast<size_t>(std::max<int64_t>(0, m_perRecord[c]));
        const size_t count = static_cast<size_t>(records) * per;
        if (count > 0) {
            std::lock_guard<std::mutex> lock(m_memory[c].mutex);
            m_memory[c].parts.push_back({static_cast<size_t>(firstRecord) * per, count, std::move(samples)});
            m_heldBytes += count * 2;
        }
        size_t ready = 0;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const size_t before = m_ready.size();
            Advance(c, firstRecord + records);
            ready = m_ready.size() > before ? m_ready.size() - before : 0;
        }
        // Most parts make no block ready: waking every worker for each of
        // them cost more than the split's own work.
        if (ready == 1) m_wake.notify_one();
        else if (ready > 1) m_wake.notify_all();
        return !m_failed;
    }

    // Every channel's samples of records [0, records) are at hand.
    bool Written(int64_t records) override {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            AdvanceAll(records);
            m_records = records;
        }
        m_wake.notify_all();
        return !m_failed;
    }

    bool Room() override {
        // The samples held stay bounded: the split waits while the workers
        // have blocks to free them with.
        std::unique_lock<std::mutex> lock(m_mutex);
        // The parts are let go outside this lock: looked at again now and then.
        while (!(m_stop || m_heldBytes.load() <= kMaxHeldBytes || (m_ready.empty() && m_running == 0)))
            m_freed.wait_for(lock, std::chrono::milliseconds(2));
        return !m_failed;
    }

    // After the split: every block left runs. 1 done, 0 failed, -1
    // cancelled (nothing written). A channel not done by then is told to the
    // analyses as not coming.
    int Complete(bool splitOk) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_splitDone = true;
            if (!splitOk || m_dispatched < m_total) m_stop = true;  // split short: the rest cannot run
            ReleaseHeld();
        }
        m_wake.notify_all();
        m_job.SetStep(StepText("IDS_FILTER_DATA", "Filtering channels"));
        m_job.SetProgress(static_cast<int>(static_cast<double>(m_done) * 100.0 / static_cast<double>(std::max<size_t>(1, m_total))));
        // The workers are not waited for to end: that takes a good part of a
        // millisecond, which the destructor pays once the case is saved.
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_freed.wait(lock, [this] { return m_running == 0 && (m_stop || (m_ready.empty() && m_dispatched >= m_total)); });
        }
        bool failed = m_failed;
        for (size_t c = 0; c < m_files.size(); ++c) {
            if (m_finished[c]) {
                failed = failed || !m_channelOk[c];
                continue;
            }
            if (!FinishChannel(c, !m_stop)) failed = true;
        }
        if (m_readiness && (failed || m_stop)) m_readiness->Abandon();
        if (failed) return 0;
        if (!m_stop) m_job.SetProgress(100);
        return m_stop ? -1 : 1;
    }
    bool Failed() const { return m_failed; }
    // Records the split has written (or found in complete files).
    int64_t RecordsWritten() const { return m_records; }

private:
    static constexpr size_t kMaxHeldBytes = size_t{6} << 20;
    static constexpr size_t kMostWorkers = 8;
    // One block, or kSideBySide of one channel.
    struct Ready {
        size_t channel = 0;
        size_t blocks[ChannelFilter::kSideBySide] = {};
        size_t count = 0;
    };
    // Samples [first, first + count) of a channel, as the split gathered them.
    struct Part {
        size_t first, count;
        std::shared_ptr<const int16_t[]> samples;
    };
    struct BlockState {
        size_t inputFirst;  // the first raw sample it reads
        bool done;
    };
    struct Memory {
        std::mutex mutex;
        std::deque<Part> parts;
        std::vector<BlockState> blocks;
    };

    // Samples [from, to) of channel c from the parts held.
    bool Take(size_t c, size_t from, size_t to, int16_t* out) {
        Memory& m = m_memory[c];
        std::vector<Part> use;
        {
            std::lock_guard<std::mutex> lock(m.mutex);
            for (const Part& p : m.parts)
                if (p.first < to && p.first + p.count > from) use.push_back(p);
        }
        size_t at = from;
        for (const Part& p : use) {
            if (p.first > at) return false;
            const size_t end = std::min(to, p.first + p.count);
            if (end <= at) continue;
            std::memcpy(out + (at - from), p.samples.get() + (at - p.first), (end - at) * sizeof(int16_t));
            at = end;
        }
        return at >= to;
    }
    // The blocks are done: the parts no block left reads are let go.
    void Release(size_t c, const size_t* blocks, size_t count) {
        Memory& m = m_memory[c];
        std::deque<Part> dropped;
        {
            std::lock_guard<std::mutex> lock(m.mutex);
            for (size_t i = 0; i < count; ++i)
                if (blocks[i] < m.blocks.size()) m.blocks[blocks[i]].done = true;
            size_t need = SIZE_MAX;
            for (const BlockState& b : m.blocks)
                if (!b.done) need = std::min(need, b.inputFirst);
            while (!m.parts.empty() && m.parts.front().first + m.parts.front().count <= need) {
                m_heldBytes -= m.parts.front().count * 2;
                dropped.push_back(std::move(m.parts.front()));
                m.parts.pop_front();
            }
        }
        if (!dropped.empty()) m_freed.notify_all();
    }
    // Puts the channel's file in place (ok) or removes it; tells the analyses.
    bool FinishChannel(size_t c, bool ok) {
        QString error;
        const int r = m_files[c].Finish(ok, &error);
        if (r == 0) WriteErrorLog(QStringLiteral("Filtering %1 failed: %2").arg(m_names[c], error));
        m_finished[c] = true;
        m_channelOk[c] = r == 1;
        {
            std::lock_guard<std::mutex> lock(m_memory[c].mutex);
            for (const Part& p : m_memory[c].parts) m_heldBytes -= p.count * 2;
            m_memory[c].parts.clear();
        }
        m_freed.notify_all();
        if (m_readiness) m_readiness->Finish(m_fltPaths[c], r == 1);
        return r != 0;
    }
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
    // Under the lock: the records the channel's next block needs gathered
    // (INT64_MAX when none is left).
    int64_t NextNeeds(size_t c) const {
        if (m_nextBlock[c] >= m_pending[c].size()) return INT64_MAX;
        const int64_t per = std::max<int64_t>(1, m_perRecord[c]);
        return (static_cast<int64_t>(m_pending[c][m_nextBlock[c]]) + per - 1) / per;
    }
    // Under the lock: the channel's next block can run. Blocks of a channel
    // go out two by two, to be filtered side by side; a single one waits for
    // the next, unless the next is the channel's last, which is ready only
    // when the split ends.
    void Dispatch(size_t c) {
        const size_t block = m_nextBlock[c]++;
        Ready& held = m_held[c];
        held.channel = c;
        held.blocks[held.count++] = block;
        if (held.count == ChannelFilter::kSideBySide || block + 2 == m_pending[c].size()) {
            m_ready.push_back(held);
            held.count = 0;
        }
        if (++m_dispatched == m_total) ReleaseHeld();
    }
    // Under the lock: the channel's samples of records [0, records) are at hand.
    void Advance(size_t c, int64_t records) {
        while (NextNeeds(c) <= records) Dispatch(c);
    }
    // Under the lock: every channel's are. The blocks go out in the order
    // they need their samples, so that the workers write different files.
    void AdvanceAll(int64_t records) {
        for (;;) {
            size_t best = m_pending.size();
            for (size_t c = 0; c < m_pending.size(); ++c)
                if (NextNeeds(c) <= records && (best == m_pending.size() || NextNeeds(c) < NextNeeds(best))) best = c;
            if (best == m_pending.size()) return;
            Dispatch(best);
        }
    }
    void Fail(const QString& why) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_error.isEmpty() && !why.isEmpty()) {
                m_error = why;
                WriteErrorLog(why);
            }
            m_failed = true;
            m_stop = true;
        }
        m_wake.notify_all();
        m_freed.notify_all();
        if (m_readiness) m_readiness->Abandon();
    }
    void Work() {
        std::atomic<int>* cancel = m_job.CancelWord();
        for (;;) {
            Ready p;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] {
                    return m_stop || !m_ready.empty() || (m_splitDone && m_dispatched >= m_total);
                });
                if (m_stop || m_ready.empty()) return;
                p = m_ready.front();
                m_ready.pop_front();
                ++m_running;
            }
            // Running until its block and the channel's file are done.
            struct Done {
                StreamedFilter& f;
                ~Done() {
                    {
                        std::lock_guard<std::mutex> lock(f.m_mutex);
                        --f.m_running;
                    }
                    f.m_freed.notify_all();
                }
            } done{*this};
            QString error;
            const int r = m_files[p.channel].RunBlocks(p.blocks, p.count, cancel, &error);
            if (r == 0) Fail(QStringLiteral("Filtering %1 failed: %2").arg(m_names[p.channel], error));
            if (r == 1) Release(p.channel, p.blocks, p.count);
            if (r != 1) {
                {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_stop = true;  // the others need not start
                }
                m_wake.notify_all();
                return;
            }
            // The channel's last block: its file goes in place for the
            // analyses waiting for it.
            if ((m_left[p.channel] -= p.count) == 0 && !FinishChannel(p.channel, true)) Fail(QString());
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
        m_freed.notify_all();
        for (std::thread& t : m_pool) t.join();
        m_pool.clear();
    }

    const EDF_HEAD& m_head;
    QString m_fltFolder;
    const CaseProcessorOptions& m_options;
    ProcessJob& m_job;
    std::shared_ptr<ChannelReadiness> m_readiness;
    std::vector<ChannelFilter> m_filters;
    std::vector<ChannelFileFilter> m_files;
    std::vector<Memory> m_memory;
    std::vector<QString> m_fltPaths;
    std::vector<std::atomic<size_t>> m_left;  // blocks of each channel not yet done
    std::vector<char> m_finished;             // the channel's file was finished (its worker or Complete)
    std::vector<char> m_channelOk;
    std::vector<int64_t> m_perRecord;
    std::vector<QString> m_names;
    std::vector<std::vector<size_t>> m_pending;  // per channel: the samples each block needs
    std::vector<size_t> m_nextBlock;             // per channel: blocks [0, next) went to m_ready
    size_t m_dispatched = 0;                     // blocks that went to m_ready
    size_t m_total = 0;
    size_t m_threads = 1;
    size_t m_running = 0;  // workers at a block or its channel's file
    std::deque<Ready> m_ready;
    std::vector<Ready> m_held;  // per channel: ready blocks waiting for the rest of their group
    std::atomic<size_t> m_done{0};
    std::atomic<size_t> m_heldBytes{0};
    std::mutex m_mutex;
    std::condition_variable m_wake, m_freed;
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
    // An edit, or an opening clearing a killed save's leftovers, holds the case
    // only a moment: the processing waits for it rather than refusing.
    platform::FolderLock lock;
    if (!lock.Lock(folder, kCaseBusyWaitMs))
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
    // Ends with the processing, after the events are saved (its workers end
    // meanwhile).
    std::optional<StreamedFilter> filter;
    const QString splitFailed = QStringLiteral("The recording %1 could not be split into channel files.").arg(recording);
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
    std::vector<AnalysisOutcome> analyses;
    bool analysed = false;
    // The analyses mark events with the codes: a load still running ends
    // here, and the settings taken from the live state get what it read.
    auto analyse = [&] {
        WaitForEventMarkCodes();
        if (!options.settings) context.settings.codes = g_EventMarkCodes;
        analysed = RunCaseAnalysesParallel(registry, context, &analyses);
    };
    if (format == 1) {
        if (!makeFolder(fltFolder)) return cannotMake(fltFolder);
        if (!converter.Convert(edf, fltFolder, "flt", job)) return Failed(CaseProcessStep::Split, splitFailed);
        if (job.Cancelled()) return Cancelled(CaseProcessStep::Split);
        analyse();
    } else {
        if (!makeFolder(rawFolder)) return cannotMake(rawFolder);
        if (!makeFolder(fltFolder)) return cannotMake(fltFolder);
        // Split and filter on a thread of their own: the filter works on what
        // the split has gathered while the split goes on, and each analysis
        // starts on a channel as soon as that channel's file is in place.
        auto ready = std::make_shared<ChannelReadiness>();
        // Known before any analysis looks for a channel.
        QStringList expected;
        for (const CaseSignal& c : *context.recordedSignals) expected << c.path;
        ready->Expect(expected);
        context.channels = ready;
        // The split and filter show as a share of the progress beside the analyses.
        struct LeadSlot {
            ProcessJob& job;
            explicit LeadSlot(ProcessJob& j) : job(j) { job.SetLeadSlot(true); }
            ~LeadSlot() { job.SetLeadSlot(false); }
        } lead(job);
        filter.emplace(edf.Header(), fltFolder, options, job, ready);
        bool split = false, splitWhole = false;
        int filtered = 0;
        std::thread channels([&] {
            split = converter.Split(edf, rawFolder, "raw", job, &*filter) != 0;
            // Whole: every record was gathered, or is in the kept raw files.
            splitWhole = split && filter->RecordsWritten() == edf.Header().RecordCount();
            filtered = filter->Complete(splitWhole);
            if (!splitWhole || filtered != 1) ready->Abandon();
            else ready->Settle();
        });
        analyse();
        channels.join();
        // The raw files were written beside the filter and the analyses.
        const bool rawWritten = converter.CompleteFiles() != 0;
        if (filter->Failed() || (splitWhole && filtered == 0))
            return Failed(CaseProcessStep::Filter, QStringLiteral("The channels of %1 could not be filtered.").arg(recording));
        if (!split || !rawWritten) return Failed(CaseProcessStep::Split, splitFailed);
        if (!splitWhole) return Cancelled(CaseProcessStep::Split);
        if (filtered < 0 || job.Cancelled()) return Cancelled(CaseProcessStep::Filter);
    }
    if (job.Cancelled()) return Cancelled(CaseProcessStep::Analyse);
    if (!analysed) return Failed(CaseProcessStep::Analyse, QStringLiteral("The analyses cannot be ordered."));

    job.SetStep(StepText("IDS_SAVE_EVENTS", "Saving events"));
    store.SetFilePath(resFolder + "/all.evt");
    if (!store.SaveUnsynced())
        return Failed(CaseProcessStep::SaveEvents, QStringLiteral("The events could not be saved to %1.").arg(store.GetFilePath()));
    job.SetProgress(100);
    CaseProcessOutcome done = Ended(kCaseProcessDone, CaseProcessStep::None);
    for (const AnalysisOutcome& a : analyses)
        if (a.skipped || a.result != 1) done.incompleteAnalyses << a.className;
    return done;
}

}  // namespace

CaseProcessOutcome CaseProcessor(const QString& caseFolder, ProcessJob& job, const CaseProcessorOptions& options) {
    // The case's configuration is read once for its steps.
    const ReadOnceScope readOnce;
    const CaseProcessOutcome outcome = Process(caseFolder, job, options);
    job.Finish();
    return outcome;
}
