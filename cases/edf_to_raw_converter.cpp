#include "cases/edf_to_raw_converter.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <deque>
#include <thread>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <bit>

#include "app/error_log.h"
#include "app/language_texts.h"
#include "cases/case_files.h"
#include "cases/edf_file.h"
#include "platform/fs/folder_lock.h"
#include "platform/fs/safe_save.h"

static_assert(std::endian::native == std::endian::little, "channel files hold little-endian samples");

namespace {
std::mutex g_handlerMutex;
ProcessMessageHandler g_messageHandler;

// Runs task(0) ... task(count - 1) on a few threads. Start hands them out;
// Wait returns once all have run, with the first failure ("" when none).
class ParallelTasks {
public:
    using Task = std::function<QString(size_t)>;
    explicit ParallelTasks(size_t threads) {
        for (size_t t = 0; t < threads; ++t) m_threads.emplace_back([this] { Run(); });
    }
    ~ParallelTasks() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    void Start(size_t count, Task task) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_task = std::move(task);
            m_count = count;
            m_next = 0;
            m_left = count;
        }
        m_wake.notify_all();
    }
    QString Wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_done.wait(lock, [this] { return m_left == 0; });
        return m_error;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_quit || m_next < m_count; });
            if (m_next >= m_count) return;  // quit with nothing left
            const size_t i = m_next++;
            lock.unlock();
            const QString error = m_task(i);
            lock.lock();
            if (!error.isEmpty() && m_error.isEmpty()) m_error = error;
            if (--m_left == 0) m_done.notify_all();
        }
    }

    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    Task m_task;
    size_t m_count = 0, m_next = 0, m_left = 0;
    bool m_quit = false;
    QString m_error;
};
}  // namespace

// Buffers for the gathered parts, handed back when the last holder lets a
// part go: the split's parts have a few sizes only, and fresh pages for each
// cost more than the copy into them.
class PartPool : public std::enable_shared_from_this<PartPool> {
public:
    std::shared_ptr<int16_t[]> Take(size_t samples) {
        int16_t* buffer = nullptr;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            for (size_t i = 0; i < m_free.size(); ++i)
                if (m_free[i].first == samples) {
                    buffer = m_free[i].second;
                    m_free.erase(m_free.begin() + static_cast<std::ptrdiff_t>(i));
                    break;
                }
        }
        if (buffer == nullptr) buffer = new int16_t[std::max<size_t>(samples, 1)];
        std::weak_ptr<PartPool> pool = weak_from_this();
        return std::shared_ptr<int16_t[]>(buffer, [pool, samples](int16_t* p) {
            if (const auto owner = pool.lock()) owner->Give(p, samples);
            else delete[] p;
        });
    }
    ~PartPool() {
        for (auto& [size, p] : m_free) delete[] p;
    }

private:
    void Give(int16_t* p, size_t samples) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_free.size() >= kMaxFree) {
            delete[] p;
            return;
        }
        m_free.emplace_back(samples, p);
    }
    static constexpr size_t kMaxFree = 256;
    std::mutex m_mutex;
    std::vector<std::pair<size_t, int16_t*>> m_free;
};

// The channel files of a split whose listener takes the samples from memory:
// a few threads append the gathered samples to the files while the split and
// the listener go on. A file is written by one thread at a time, so its parts
// stay in order, and a free thread takes the file with the most queued: two
// large channels never wait for one thread.
class SplitWriters {
public:
    SplitWriters(std::vector<std::unique_ptr<platform::SafeSave>> files, size_t threads)
        : m_files(std::move(files)), m_queues(m_files.size()), m_busy(m_files.size(), 0) {
        for (size_t t = 0; t < std::max<size_t>(1, threads); ++t) m_threads.emplace_back([this] { Run(); });
    }
    ~SplitWriters() {
        Stop();
        for (auto& f : m_files) f->Cancel();
    }
    // Queues the part for file i; waits while too much is queued.
    void Add(size_t i, std::shared_ptr<const int16_t[]> samples, size_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Bounded: the writers always drain, the split waits for them.
        m_room.wait(lock, [this] { return m_queued < kMaxQueued || m_quit; });
        m_queued += count * 2;
        m_queues[i].parts.push_back({std::move(samples), count});
        m_queues[i].bytes += count * 2;
        m_wake.notify_one();
    }
    // Waits for every queued write; the first failure ("" none).
    QString Finish() {
        Stop();
        return m_error;
    }
    // After Finish without a failure: renames every file into place.
    QString Commit() {
        for (auto& f : m_files)
            if (!f->Commit()) return QStringLiteral("Cannot complete the channel file: %1").arg(f->Error());
        return QString();
    }
    void Discard() {
        Stop();
        for (auto& f : m_files) f->Cancel();
    }

private:
    static constexpr size_t kMaxQueued = size_t{2} << 20;
    struct Part {
        std::shared_ptr<const int16_t[]> samples;
        size_t count;
    };
    struct Queue {
        std::deque<Part> parts;
        size_t bytes = 0;
    };
    // Under the lock: the file no thread writes with the most queued, or -1.
    ptrdiff_t NextFile() const {
        ptrdiff_t best = -1;
        for (size_t i = 0; i < m_queues.size(); ++i)
            if (!m_busy[i] && !m_queues[i].parts.empty() &&
                (best < 0 || m_queues[i].bytes > m_queues[static_cast<size_t>(best)].bytes))
                best = static_cast<ptrdiff_t>(i);
        return best;
    }
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            ptrdiff_t file = -1;
            m_wake.wait(lock, [&] {
                file = NextFile();
                return file >= 0 || (m_quit && m_writing == 0 && Empty());
            });
            if (file < 0) return;  // quit with nothing left
            const size_t i = static_cast<size_t>(file);
            Part part = std::move(m_queues[i].parts.front());
            m_queues[i].parts.pop_front();
            m_queues[i].bytes -= part.count * 2;
            m_busy[i] = 1;
            ++m_writing;
            lock.unlock();
            const bool ok = m_files[i]->Write(reinterpret_cast<const char*>(part.samples.get()),
                                              static_cast<qint64>(part.count * 2));
            part.samples.reset();
            lock.lock();
            m_busy[i] = 0;
            --m_writing;
            if (!ok && m_error.isEmpty()) m_error = QStringLiteral("Cannot write the channel file: %1").arg(m_files[i]->Error());
            m_queued -= part.count * 2;
            m_room.notify_all();
            // The file is free again, or the last writer is done.
            m_wake.notify_all();
        }
    }
    bool Empty() const {
        for (const Queue& q : m_queues)
            if (!q.parts.empty()) return false;
        return true;
    }
    void Stop() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_quit = true;
        }
        m_wake.notify_all();
        m_room.notify_all();
        for (std::thread& th : m_threads) th.join();
        m_threads.clear();
    }

    std::vector<std::unique_ptr<platform::SafeSave>> m_files;
    std::vector<Queue> m_queues;
    std::vector<char> m_busy;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_room;
    size_t m_queued = 0;
    size_t m_writing = 0;
    bool m_quit = false;
    QString m_error;
};

bool IsProcessCancelled() { return ProcessJob::Default().Cancelled(); }

void SetProcessMessageHandler(ProcessMessageHandler handler) {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    g_messageHandler = std::move(handler);
}

void ShowProcessMessage(const QString& text) {
    ProcessMessageHandler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        handler = g_messageHandler;
    }
    WriteErrorLog(text);
    if (handler) handler(text);
}

QString ProcessLanguageText(const QString& section, const QString& key, const QString& fallback) {
    const QString text = LoadLangString(key, section);
    return text.isEmpty() ? fallback : text;
}

int MakeDirectory(const QString& path) {
    if (path.isEmpty()) return 0;
    if (FolderExists(path)) return 1;
    return QDir().mkpath(path) && FolderExists(path) ? 1 : 0;
}

bool FolderExists(const QString& path) {
    if (path.isEmpty()) return false;
    return QFileInfo(path).isDir();
}

// ---------------------------------------------------------------------------

CEdfToRawConverter::CEdfToRawConverter() = default;
CEdfToRawConverter::~CEdfToRawConverter() = default;

int CEdfToRawConverter::CompleteFiles() {
    if (!m_writers) return 1;
    std::unique_ptr<SplitWriters> writers = std::move(m_writers);
    QString error = writers->Finish();
    if (error.isEmpty()) error = writers->Commit();
    if (error.isEmpty()) return 1;
    WriteErrorLog(error);
    writers->Discard();
    return 0;
}

std::vector<ChannelFileTarget> CEdfToRawConverter::Targets(const CEdfFile& edf, const QString& folder,
                                                          const QString& ext) {
    std::vector<ChannelFileTarget> targets;
    const EDF_HEAD& h = edf.Header();
    const int ns = std::min(h.SignalCount(), h.AllocatedSignals());
    QSet<QString> seen;
    for (int s = 0; s < ns; ++s) {
        const QString name = ChannelFileBaseName(h.GetSignalLabel(s)) + "." + ext;
        if (seen.contains(name)) {
            WriteErrorLog(QStringLiteral("Signal %1 repeats the channel name \"%2\"; only the first is split.")
                              .arg(s)
                              .arg(name));
            continue;
        }
        seen.insert(name);
        targets.push_back({s, folder + "/" + name, h.RecordCount() * h.SamplesPerRecord(s) * 2});
    }
    return targets;
}

bool CEdfToRawConverter::TargetsComplete(const std::vector<ChannelFileTarget>& targets) {
    for (const ChannelFileTarget& t : targets) {
        const QFileInfo info(t.path);
        if (!info.isFile() || info.size() != t.bytes) return false;
    }
    return true;
}

int CEdfToRawConverter::Convert(const QString& recordingPath, const QString& targetFolder, const QString& ext) {
    return Convert(recordingPath, targetFolder, ext, ProcessJob::Default());
}

int CEdfToRawConverter::Convert(const QString& recordingPath, const QString& targetFolder, const QString& ext,
                                ProcessJob& job) {
    CEdfFile edf;
    if (!edf.Open(recordingPath)) {
        ShowProcessMessage(QStringLiteral("Read edf head record return false. error code:200010"));
        return 0;
    }
    return Convert(edf, targetFolder, ext, job);
}

int CEdfToRawConverter::Convert(CEdfFile& edf, const QString& targetFolder, const QString& ext, ProcessJob& job,
                                SplitListener* listener) {
    const int split = Split(edf, targetFolder, ext, job, listener);
    const int complete = CompleteFiles();
    return split != 0 && complete != 0 ? 1 : 0;
}

int CEdfToRawConverter::Split(CEdfFile& edf, const QString& targetFolder, const QString& ext, ProcessJob& job,
                              SplitListener* listener) {
    if (m_writers) m_writers->Discard();
    m_writers.reset();
    const QString recordingPath = edf.GetPath();

    const EDF_HEAD& h = edf.Header();
    const int64_t n = h.RecordCount();
    const int ns = h.SignalCount();
    if (n <= 0) {
        ShowProcessMessage(QStringLiteral("Edf head record block size is <=0. error code:200010"));
        return 0;
    }
    if (ns <= 0) {
        ShowProcessMessage(QStringLiteral("Edf head record channel size is <=0. error code:200010"));
        return 0;
    }
    const QString layout = edf.CheckLayout();
    if (!layout.isEmpty()) {
        ShowProcessMessage(QStringLiteral("Edf file is damaged: %1 (%2). error code:200010").arg(layout, recordingPath));
        return 0;
    }

    const std::vector<ChannelFileTarget> targets = Targets(edf, targetFolder, ext);
    if (TargetsComplete(targets)) {
        if (listener == nullptr) return 1;
        std::vector<QString> paths;
        for (const ChannelFileTarget& t : targets) paths.push_back(t.path);
        return listener->Begin(targets, paths) && listener->Written(n) ? 1 : 0;
    }

    // Each file is written under a temporary name and renamed when whole. The
    // rename also leaves a file that is still mapped by an open case untouched.
    std::vector<std::unique_ptr<platform::SafeSave>> files;
    auto discard = [&files]() {
        for (auto& f : files) f->Cancel();
    };
    for (const ChannelFileTarget& t : targets) {
        // Unbuffered: what Written announces is in the file, not in a buffer.
        platform::SafeSave::Options options;
        options.buffer = 0;
        options.sync = false;
        auto f = std::make_unique<platform::SafeSave>(t.path, options);
        if (!f->Open()) {
            WriteErrorLog(QStringLiteral("Cannot create the channel file: %1").arg(f->Error()));
            discard();
            return 0;
        }
        files.push_back(std::move(f));
    }

    // Records are read a block at a time (about a megabyte); each signal's
    // part of the block is gathered and appended to its file with one write.
    // The signals are gathered and written side by side while the next block
    // is read: the kernel's copy into new pages of the files takes longer
    // than the reading.
    const int64_t recordSize = edf.GetRecordSize();
    const bool inMemory = listener != nullptr && listener->TakesSamples();
    // Parts for a listener in memory are smaller: what it holds stays small.
    const int64_t blockBytes = inMemory ? int64_t(256) << 10 : int64_t(1) << 20;
    const int64_t perBlock = std::clamp<int64_t>(blockBytes / recordSize, 1, n);
    std::vector<int64_t> offsets(static_cast<size_t>(ns), 0);  // of each signal inside a record
    for (int s = 1; s < ns; ++s) offsets[s] = offsets[s - 1] + 2 * h.SamplesPerRecord(s - 1);
    // Bytes of each target's signal in one record, parsed from the header once.
    std::vector<int64_t> recordBytes;
    for (const ChannelFileTarget& t : targets) recordBytes.push_back(2 * h.SamplesPerRecord(t.signal));
    // Two of everything: one block is read while the other is written.
    std::vector<std::unique_ptr<char[]>> gathered[2];
    // Page-aligned, and read from a page boundary of the file: an unaligned
    // read copies several times slower.
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char[], Free> blocks[2];
    const int64_t alignment = CEdfFile::kReadAlignment;
    for (int set = 0; set < (inMemory ? 1 : 2); ++set) {
        const int64_t bytes = (perBlock * recordSize + alignment) / alignment * alignment + alignment;
        blocks[set].reset(static_cast<char*>(std::aligned_alloc(static_cast<size_t>(alignment), static_cast<size_t>(bytes))));
        if (!blocks[set]) {
            WriteErrorLog(QStringLiteral("Cannot split %1: out of memory").arg(recordingPath));
            discard();
            return 0;
        }
        if (inMemory) continue;  // gathered into parts of their own
        for (const int64_t bytes : recordBytes)
            gathered[set].push_back(
                std::make_unique_for_overwrite<char[]>(static_cast<size_t>(std::max<int64_t>(bytes * perBlock, 1))));
    }
    if (listener != nullptr) {
        std::vector<QString> paths;
        for (const auto& f : files) paths.push_back(f->TempPath());
        if (!listener->Begin(targets, paths)) {
            discard();
            return 0;
        }
    }
    job.SetStep(ProcessLanguageText("Confirmation", "IDS_LOAD_DATA", QStringLiteral("Loading data")));
    job.SetProgress(0);

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    if (inMemory) {
        // The listener filters from memory: each block's samples are gathered
        // into parts of their own, handed to it, and written to the files by
        // the writers beside it.
        m_writers = std::make_unique<SplitWriters>(std::move(files), std::min<size_t>({targets.size(), 3, cores}));
        std::vector<std::shared_ptr<const int16_t[]>> parts(targets.size());
        const auto pool = std::make_shared<PartPool>();
        for (int64_t first = 0; first < n; first += perBlock) {
            if (job.Cancelled()) {
                m_writers->Discard();
                m_writers.reset();
                return 1;
            }
            const int64_t count = std::min(perBlock, n - first);
            const char* block = edf.ReadRecordsAligned(first, count, blocks[0].get());
            if (block == nullptr) {
                ShowProcessMessage(QStringLiteral("Edf file is damaged: records from %1 cannot be read (%2). error code:200010")
                                       .arg(first)
                                       .arg(recordingPath));
                m_writers->Discard();
                m_writers.reset();
                return 0;
            }
            for (size_t i = 0; i < targets.size(); ++i) {
                const int64_t bytes = recordBytes[i];
                const size_t samples = static_cast<size_t>(bytes / 2 * count);
                std::shared_ptr<int16_t[]> part = pool->Take(samples);
                const char* from = block + offsets[targets[i].signal];
                char* to = reinterpret_cast<char*>(part.get());
                for (int64_t k = 0; k < count; ++k, from += recordSize, to += bytes)
                    std::memcpy(to, from, static_cast<size_t>(bytes));
                parts[i] = part;
                m_writers->Add(i, part, samples);
            }
            if (!listener->Gathered(first, count, parts) || !listener->Written(first + count)) {
                m_writers->Discard();
                m_writers.reset();
                return 0;
            }
            job.SetProgress(static_cast<int>(static_cast<double>(first + count) * 100.0 / static_cast<double>(n) + 0.5));
        }
        job.SetProgress(100);
        return 1;
    }
    ParallelTasks writers(std::min<size_t>({targets.size(), 4, cores}));
    // The block handed to the writers last ends at this record (-1: none).
    int64_t pendingEnd = -1;
    // Waits for the writes in flight and tells the listener what is now in the files.
    auto settle = [&]() -> bool {
        if (pendingEnd < 0) return true;
        const QString error = writers.Wait();
        if (!error.isEmpty()) {
            WriteErrorLog(error);
            return false;
        }
        const int64_t end = pendingEnd;
        pendingEnd = -1;
        return listener == nullptr || listener->Written(end);
    };
    auto fail = [&]() {
        writers.Wait();
        discard();
        return 0;
    };
    bool cancelled = false;
    int set = 0;
    for (int64_t first = 0; first < n; first += perBlock, set ^= 1) {
        if (job.Cancelled()) {
            cancelled = true;
            break;
        }
        const int64_t count = std::min(perBlock, n - first);
        const char* block = edf.ReadRecordsAligned(first, count, blocks[set].get());
        if (block == nullptr) {
            ShowProcessMessage(QStringLiteral("Edf file is damaged: records from %1 cannot be read (%2). error code:200010")
                                   .arg(first)
                                   .arg(recordingPath));
            return fail();
        }
        // The other block's writes end before this one's begin, so each file
        // gets its blocks in order.
        if (!settle()) return fail();
        const std::vector<std::unique_ptr<char[]>>& out = gathered[set];
        writers.Start(targets.size(), [&, block, count](size_t i) -> QString {
            const int64_t bytes = recordBytes[i];
            const char* from = block + offsets[targets[i].signal];
            char* to = out[i].get();
            for (int64_t k = 0; k < count; ++k, from += recordSize, to += bytes)
                std::memcpy(to, from, static_cast<size_t>(bytes));
            if (files[i]->Write(out[i].get(), bytes * count)) return QString();
            return QStringLiteral("Cannot write the channel file: %1").arg(files[i]->Error());
        });
        pendingEnd = first + count;
        job.SetProgress(static_cast<int>(static_cast<double>(first + count) * 100.0 / static_cast<double>(n) + 0.5));
    }
    if (!cancelled && !settle()) return fail();
    if (cancelled) {
        fail();
        return 1;
    }
    job.SetProgress(100);

    for (size_t i = 0; i < targets.size(); ++i) {
        if (!files[i]->Commit()) {
            WriteErrorLog(QStringLiteral("Cannot complete the channel file: %1").arg(files[i]->Error()));
            discard();
            return 0;
        }
    }
    return 1;
}
