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

std::atomic<int> g_nProcessFinished{0};

void ResetCaseGlobals() {
    g_strProcessStep = QString();
    g_nProcessProgress = 0;
    g_nProcessFinished = 0;
}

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

struct FilterJob {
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
                      const CaseProcessorOptions& options, std::atomic<int>* cancel) {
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
    std::vector<FilterJob> jobs;
    for (const ChannelFileTarget& t : raws) {
        FilterJob job;
        job.name = h.GetSignalLabel(t.signal).trimmed();
        job.rawPath = t.path;
        job.fltPath = fltFolder + "/" + ChannelFileBaseName(job.name) + ".flt";
        const double rate = duration > 0 ? static_cast<double>(h.SamplesPerRecord(t.signal)) / duration : 0.0;
        ChannelFilterSettings settings;
        if (IsTrendChannel(job.name)) {
            job.filter = ChannelFilter::PassThrough();
        } else if (lookup(job.name, rate, &settings)) {
            job.filter = ChannelFilter::Design(settings, rate);
        } else {
            WriteErrorLog(QStringLiteral("No channel settings for %1: its samples are copied unfiltered.").arg(job.name));
            job.filter = ChannelFilter::PassThrough();
        }
        jobs.push_back(std::move(job));
    }

    g_strProcessStep = StepText("IDS_FILTER_DATA", "Filtering channels");
    g_nProcessProgress = 0;
    std::atomic<size_t> next{0};
    std::atomic<int> done{0};
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const size_t threads = std::min<size_t>(jobs.size(), options.threads > 0 ? static_cast<size_t>(options.threads) : cores);
    auto worker = [&]() {
        for (size_t i = next++; i < jobs.size(); i = next++) {
            FilterJob& job = jobs[i];
            job.result = FilterChannelFile(job.rawPath, job.fltPath, job.filter, cancel, &job.error);
            const int finished = ++done;
            g_nProcessProgress = static_cast<int>(finished * 100.0 / static_cast<double>(jobs.size()));
            if (job.result != 1) next = jobs.size();  // the others need not start
        }
    };
    std::vector<std::thread> pool;
    for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    bool cancelled = false;
    for (const FilterJob& job : jobs) {
        if (job.result == 0 && !job.error.isEmpty()) {
            WriteErrorLog(QStringLiteral("Filtering %1 failed: %2").arg(job.name, job.error));
            return 0;
        }
        if (job.result != 1) cancelled = true;
    }
    return cancelled ? -1 : 1;
}

}  // namespace

int CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel) {
    return CaseProcessor(caseFolder, cancel, CaseProcessorOptions());
}

int CaseProcessor(const QString& caseFolder, std::atomic<int>* cancel, const CaseProcessorOptions& options) {
    g_pCancelFlag = cancel;
    struct Finish {
        ~Finish() {
            g_nProcessFinished = 1;
            g_pCancelFlag = nullptr;
        }
    } finish;

    QString folder = caseFolder;
    while (folder.size() > 1 && folder.endsWith('/')) folder.chop(1);
    // Two processings of one case would write the same channel and result files.
    platform::FolderLock lock;
    if (!lock.TryLock(folder)) {
        ShowProcessMessage(QDir(folder).exists()
                               ? QStringLiteral("Another processing of the case %1 is running; try again when it has finished.").arg(folder)
                               : QStringLiteral("The case folder %1 does not exist.").arg(folder));
        return kCaseProcessFailed;
    }
    const QStringList recordings = platform::FindMatching(folder + "/*.dt");
    if (recordings.isEmpty()) {
        ShowProcessMessage(QStringLiteral(".dt file is not exist.\r\n%1/*.dt").arg(folder));
        return kCaseProcessFailed;
    }
    const QString recording = recordings.first();
    const QString rawFolder = folder + "/raw";
    const QString fltFolder = folder + "/flt";
    const QString resFolder = folder + "/res";

    const int format = ProbeDataFileFormat(recording);
    if (format == 0) {
        WriteErrorLog(QStringLiteral("The recording %1 cannot be read; the case is not processed.").arg(recording));
        return kCaseProcessFailed;
    }
    if (!MakeDirectory(resFolder)) {
        ShowProcessMessage(QStringLiteral("Cannot make the folder %1").arg(resFolder));
        return kCaseProcessFailed;
    }

    CEdfToRawConverter converter;
    if (format == 1) {
        if (!MakeDirectory(fltFolder)) {
            ShowProcessMessage(QStringLiteral("Cannot make the folder %1").arg(fltFolder));
            return kCaseProcessFailed;
        }
        if (!converter.Convert(recording, fltFolder, "flt")) return kCaseProcessFailed;
        if (IsProcessCancelled()) return kCaseProcessCancelled;
    } else {
        if (!MakeDirectory(rawFolder)) {
            ShowProcessMessage(QStringLiteral("Cannot make the folder %1").arg(rawFolder));
            return kCaseProcessFailed;
        }
        if (!converter.Convert(recording, rawFolder, "raw")) return kCaseProcessFailed;
        if (IsProcessCancelled()) return kCaseProcessCancelled;
        if (!MakeDirectory(fltFolder)) {
            ShowProcessMessage(QStringLiteral("Cannot make the folder %1").arg(fltFolder));
            return kCaseProcessFailed;
        }
        const int filtered = FilterRawChannels(recording, rawFolder, fltFolder, options, cancel);
        if (filtered < 0 || IsProcessCancelled()) return kCaseProcessCancelled;
        if (filtered == 0) return kCaseProcessFailed;
    }

    EventStore& store = options.store ? *options.store : g_eventStore;
    AnalysisContext context;
    context.caseFolder = folder;
    context.fltFolder = fltFolder;
    context.resFolder = resFolder;
    context.store = &store;
    context.cancel = cancel;
    const AnalysisRegistry& registry = options.registry ? *options.registry : CaseAnalysisRegistry();
    if (!RunCaseAnalysesParallel(registry, context)) {
        if (IsProcessCancelled()) return kCaseProcessCancelled;
        return kCaseProcessFailed;
    }
    if (IsProcessCancelled()) return kCaseProcessCancelled;

    g_strProcessStep = StepText("IDS_SAVE_EVENTS", "Saving events");
    store.SetFilePath(resFolder + "/all.evt");
    if (!store.Save()) return kCaseProcessFailed;
    g_nProcessProgress = 100;
    return kCaseProcessDone;
}
