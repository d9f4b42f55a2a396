#include "analysis/case_processor.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "analysis/analysis_registry.h"
#include "analysis/event_store.h"
#include "analysis/parallel_invoke.h"
#include "app/app_globals.h"
#include "app/error_log.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/edf_file.h"
#include "platform/fs/file_search.h"
#include "platform/fs/folder_lock.h"

void ResetCaseGlobals() { ProcessJob::Default().Reset(); }

bool SettingsSetChannelFilter(const QString& name, double sampleRate, ChannelFilterSettings* out) {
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
    if (g_pSettingsSet->ReadChannelFilter(info.Name, num, den, count, &designRate) && count > 1 &&
        static_cast<int>(num.size()) >= count && static_cast<int>(den.size()) >= count) {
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

namespace {

QString StepText(const char* key, const char* fallback) {
    return ProcessLanguageText(QStringLiteral("Confirmation"), QString::fromLatin1(key), QString::fromLatin1(fallback));
}

struct ChannelFilterJob {
    QString name;
    QString rawPath;
    QString fltPath;
    ChannelFilter filter;
    int result = 0;
    QString error;
};

// Filters every raw channel file of the recording into the flt folder,
// several channels at once. 1 done, 0 failed, -1 cancelled.
int FilterRawChannels(const QString& recording, const QString& rawFolder, const QString& fltFolder,
                      const CaseProcessorOptions& options, ProcessJob& job) {
    CEdfFile edf;
    if (!edf.Open(recording)) {
        ShowProcessMessage(QStringLiteral("Read edf head record return false. error code:200010"));
        return 0;
    }
    const EDF_HEAD& h = edf.Header();
    const double duration = static_cast<double>(h.RecordDuration());
    const std::vector<ChannelFileTarget> raws = CEdfToRawConverter::Targets(edf, rawFolder, "raw");
    const ChannelFilterLookup lookup = options.filterLookup ? options.filterLookup : SettingsSetChannelFilter;

    // The settings are read here, one channel after the other; only the
    // filtering itself runs in parallel.
    std::vector<ChannelFilterJob> channels;
    for (const ChannelFileTarget& t : raws) {
        ChannelFilterJob channel;
        channel.name = h.GetSignalLabel(t.signal).trimmed();
        channel.rawPath = t.path;
        channel.fltPath = fltFolder + "/" + ChannelFileBaseName(channel.name) + ".flt";
        const double rate = duration > 0 ? static_cast<double>(h.SamplesPerRecord(t.signal)) / duration : 0.0;
        ChannelFilterSettings settings;
        if (IsTrendChannel(channel.name)) {
            channel.filter = ChannelFilter::PassThrough();
        } else if (lookup(channel.name, rate, &settings)) {
            channel.filter = ChannelFilter::Design(settings, rate);
        } else {
            WriteErrorLog(QStringLiteral("No channel settings for %1: its samples are copied unfiltered.").arg(channel.name));
            channel.filter = ChannelFilter::PassThrough();
        }
        channels.push_back(std::move(channel));
    }

    job.SetStep(StepText("IDS_FILTER_DATA", "Filtering channels"));
    job.SetProgress(0);
    // Every block of every channel goes to one pool of workers, so a long
    // fast channel no longer sets the time of the whole stage.
    std::vector<ChannelFileFilter> files(channels.size());
    std::vector<std::pair<size_t, size_t>> blocks;  // (channel, block)
    for (size_t c = 0; c < channels.size(); ++c) {
        if (!files[c].Open(channels[c].rawPath, channels[c].fltPath, channels[c].filter, &channels[c].error)) {
            WriteErrorLog(QStringLiteral("Filtering %1 failed: %2").arg(channels[c].name, channels[c].error));
            return 0;
        }
        for (size_t b = 0; b < files[c].BlockCount(); ++b) blocks.emplace_back(c, b);
    }
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    std::atomic<bool> stop{false};
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads =
        std::min<size_t>(std::max<size_t>(1, blocks.size()), options.threads > 0 ? static_cast<size_t>(options.threads) : cores);
    std::atomic<int>* cancel = job.CancelWord();
    std::mutex errorMutex;
    auto worker = [&]() {
        for (size_t i = next++; i < blocks.size() && !stop; i = next++) {
            const auto [c, b] = blocks[i];
            QString error;
            const int r = files[c].RunBlock(b, cancel, &error);
            if (r != 1) {
                stop = true;  // the others need not start
                if (r == 0) {
                    std::lock_guard<std::mutex> lock(errorMutex);
                    if (channels[c].error.isEmpty()) channels[c].error = error;
                }
            }
            const size_t finished = ++done;
            job.SetProgress(static_cast<int>(static_cast<double>(finished) * 100.0 / static_cast<double>(blocks.size())));
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    for (size_t c = 0; c < channels.size(); ++c) {
        const int r = files[c].Finish(!stop, &channels[c].error);
        channels[c].result = !stop ? r : (channels[c].error.isEmpty() ? -1 : 0);
    }

    bool cancelled = false;
    for (const ChannelFilterJob& channel : channels) {
        if (channel.result == 0 && !channel.error.isEmpty()) {
            WriteErrorLog(QStringLiteral("Filtering %1 failed: %2").arg(channel.name, channel.error));
            return 0;
        }
        if (channel.result != 1) cancelled = true;
    }
    return cancelled ? -1 : 1;
}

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

    CEdfToRawConverter converter;
    const QString splitFailed = QStringLiteral("The recording %1 could not be split into channel files.").arg(recording);
    if (format == 1) {
        if (!makeFolder(fltFolder)) return cannotMake(fltFolder);
        if (!converter.Convert(recording, fltFolder, "flt", job)) return Failed(CaseProcessStep::Split, splitFailed);
        if (job.Cancelled()) return Cancelled(CaseProcessStep::Split);
    } else {
        if (!makeFolder(rawFolder)) return cannotMake(rawFolder);
        if (!converter.Convert(recording, rawFolder, "raw", job)) return Failed(CaseProcessStep::Split, splitFailed);
        if (job.Cancelled()) return Cancelled(CaseProcessStep::Split);
        if (!makeFolder(fltFolder)) return cannotMake(fltFolder);
        const int filtered = FilterRawChannels(recording, rawFolder, fltFolder, options, job);
        if (filtered < 0 || job.Cancelled()) return Cancelled(CaseProcessStep::Filter);
        if (filtered == 0)
            return Failed(CaseProcessStep::Filter, QStringLiteral("The channels of %1 could not be filtered.").arg(recording));
    }

    EventStore& store = options.store ? *options.store : g_eventStore;
    AnalysisContext context;
    context.caseFolder = folder;
    context.fltFolder = fltFolder;
    context.resFolder = resFolder;
    context.store = &store;
    context.job = &job;
    context.settings = settings;
    const AnalysisRegistry& registry = options.registry ? *options.registry : CaseAnalysisRegistry();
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
