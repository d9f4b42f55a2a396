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

namespace {
struct FreeAligned {
    void operator()(char* p) const { std::free(p); }
};
using AlignedBuffer = std::unique_ptr<char[], FreeAligned>;

// A buffer for ReadRecordsAligned; empty when memory ran out.
AlignedBuffer ReadBuffer(size_t bytes) {
    return AlignedBuffer(static_cast<char*>(std::aligned_alloc(static_cast<size_t>(CEdfFile::kReadAlignment), bytes)));
}

// One signal's samples of `count` records: `bytes` at `offset` in each
// record of `recordSize`, one after the other into `to`.
void GatherSignal(const char* records, int64_t count, int64_t recordSize, int64_t offset, int64_t bytes, char* to) {
    const char* from = records + offset;
    for (int64_t k = 0; k < count; ++k, from += recordSize, to += bytes) std::memcpy(to, from, static_cast<size_t>(bytes));
}
}  // namespace

// Threads that gather and write the channel files of a split in memory, and
// the read blocks they may hold (a quarter of a megabyte each).
constexpr size_t kSplitWriters = 4;
constexpr size_t kReadBlocksHeld = 8;

// A block of records as the split read it, shared by the gathering of every
// channel: it goes back to the split once each channel has taken its part.
struct ReadBlock {
    AlignedBuffer buffer;
    const char* records = nullptr;  // record `first` inside the buffer
    int64_t first = 0, count = 0;
    size_t left = 0;  // channels that have not taken their part
};

// The channel files of a split whose listener takes the samples from memory.
// The split only reads; a few threads gather each channel's part of a block,
// hand it to the listener and append it to the channel's file. A channel is
// gathered by one thread at a time and written by one thread at a time, so
// its parts stay in order, and a free thread takes gathering first (the
// listener waits for it), then the file with the most queued.
class SplitWriters {
public:
    struct Layout {
        int64_t recordSize = 0;
        std::vector<int64_t> offsets;  // of each target's samples in a record
        std::vector<int64_t> bytes;    // of each target's samples in a record
    };
    SplitWriters(std::vector<std::unique_ptr<platform::SafeSave>> files, Layout layout, SplitListener* listener,
                 size_t threads, size_t blocks, size_t blockBytes)
        : m_files(std::move(files)),
          m_layout(std::move(layout)),
          m_listener(listener),
          m_channels(m_files.size()),
          m_blockBytes(blockBytes),
          m_mostBlocks(std::max<size_t>(1, blocks)),
          m_pool(std::make_shared<PartPool>()) {
        for (size_t t = 0; t < std::max<size_t>(1, threads); ++t) m_threads.emplace_back([this] { Run(); });
    }
    ~SplitWriters() { Discard(); }
    // A buffer to read the next block into; waits while every buffer is being
    // gathered. Null when it cannot be had (out of memory) or the listener
    // refused a part.
    ReadBlock* FreeBlock() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_room.wait(lock, [this] { return m_refused || !m_free.empty() || m_blocks.size() < m_mostBlocks; });
        if (m_refused) return nullptr;
        if (!m_free.empty()) {
            ReadBlock* b = m_free.back();
            m_free.pop_back();
            return b;
        }
        auto block = std::make_unique<ReadBlock>();
        block->buffer = ReadBuffer(m_blockBytes);
        if (!block->buffer) return nullptr;
        m_blocks.push_back(std::move(block));
        return m_blocks.back().get();
    }
    // The block was read into: every channel gathers its part of it.
    void Post(ReadBlock* block) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            block->left = m_channels.size();
            for (Channel& c : m_channels) c.toGather.push_back(block);
            m_gathering += m_channels.size();
        }
        m_wake.notify_all();
    }
    // Waits until every block posted was gathered; false when the listener
    // refused a part.
    bool AllGathered() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_room.wait(lock, [this] { return m_gathering == 0; });
        return !m_refused;
    }
    // Waits for every queued write and lets the threads end (the destructor
    // waits for them); the first failure ("" none).
    QString Finish() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_quit = true;
        m_wake.notify_all();
        m_room.wait(lock, [this] { return Idle(); });
        return m_error;
    }
    // After Finish without a failure: renames every file into place.
    QString Commit() {
        for (auto& f : m_files)
            if (!f->Commit()) return QStringLiteral("Cannot complete the channel file: %1").arg(f->Error());
        return QString();
    }
    // Stops at once: nothing more goes to the listener or the files.
    void Discard() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_refused = true;
            for (Channel& c : m_channels) {
                m_queued -= c.bytes;
                c.bytes = 0;
                c.toWrite.clear();
            }
        }
        Stop();
        for (auto& f : m_files) f->Cancel();
    }

private:
    // Parts gathered and not yet written, at most: gathering waits beyond it.
    static constexpr size_t kMaxQueued = size_t{2} << 20;
    struct Part {
        std::shared_ptr<const int16_t[]> samples;
        size_t count;
    };
    struct Channel {
        std::deque<ReadBlock*> toGather;
        std::deque<Part> toWrite;
        size_t bytes = 0;  // queued to write
        bool gathering = false, writing = false;
    };
    // Under the lock: a channel to gather (first) or to write (with the most
    // queued) that no thread is at; -1 none.
    ptrdiff_t NextGather() const {
        if (m_queued >= kMaxQueued) return -1;
        for (size_t i = 0; i < m_channels.size(); ++i)
            if (!m_channels[i].gathering && !m_channels[i].toGather.empty()) return static_cast<ptrdiff_t>(i);
        return -1;
    }
    ptrdiff_t NextWrite() const {
        ptrdiff_t best = -1;
        for (size_t i = 0; i < m_channels.size(); ++i)
            if (!m_channels[i].writing && !m_channels[i].toWrite.empty() &&
                (best < 0 || m_channels[i].bytes > m_channels[static_cast<size_t>(best)].bytes))
                best = static_cast<ptrdiff_t>(i);
        return best;
    }
    bool Idle() const { return m_gathering == 0 && m_writing == 0 && m_queued == 0; }
    void Run() {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            ptrdiff_t gather = -1, write = -1;
            m_wake.wait(lock, [&] {
                gather = NextGather();
                write = gather < 0 ? NextWrite() : -1;
                return gather >= 0 || write >= 0 || (m_quit && Idle());
            });
            if (gather >= 0) Gather(static_cast<size_t>(gather), lock);
            else if (write >= 0) Write(static_cast<size_t>(write), lock);
            else return;  // quit with nothing left
        }
    }
    // Under the lock, which it lets go while it copies.
    void Gather(size_t i, std::unique_lock<std::mutex>& lock) {
        Channel& c = m_channels[i];
        ReadBlock* block = c.toGather.front();
        c.toGather.pop_front();
        c.gathering = true;
        WakeAnother();
        const bool skip = m_refused;
        lock.unlock();
        const int64_t bytes = m_layout.bytes[i];
        const size_t samples = static_cast<size_t>(bytes / 2 * block->count);
        std::shared_ptr<int16_t[]> part;
        bool ok = true;
        if (!skip) {
            part = m_pool->Take(samples);
            GatherSignal(block->records, block->count, m_layout.recordSize, m_layout.offsets[i], bytes,
                         reinterpret_cast<char*>(part.get()));
            ok = m_listener->Gathered(i, block->first, block->count, part);
        }
        lock.lock();
        c.gathering = false;
        if (!ok) m_refused = true;
        if (!skip && ok) {
            c.toWrite.push_back({std::move(part), samples});
            c.bytes += samples * 2;
            m_queued += samples * 2;
        }
        if (--block->left == 0) m_free.push_back(block);
        --m_gathering;
        m_room.notify_all();
        if (m_quit && Idle()) m_wake.notify_all();
    }
    void Write(size_t i, std::unique_lock<std::mutex>& lock) {
        Channel& c = m_channels[i];
        Part part = std::move(c.toWrite.front());
        c.toWrite.pop_front();
        c.bytes -= part.count * 2;
        c.writing = true;
        ++m_writing;
        WakeAnother();
        lock.unlock();
        const bool ok =
            m_files[i]->Write(reinterpret_cast<const char*>(part.samples.get()), static_cast<qint64>(part.count * 2));
        part.samples.reset();
        lock.lock();
        c.writing = false;
        --m_writing;
        if (!ok && m_error.isEmpty()) m_error = QStringLiteral("Cannot write the channel file: %1").arg(m_files[i]->Error());
        m_queued -= part.count * 2;
        m_room.notify_all();
        if (m_quit && Idle()) m_wake.notify_all();
    }
    // Under the lock, having taken a job: one more thread if there is work
    // left for it. A thread done with a job looks for the next itself, so
    // waking every thread at each step only had them queue for the lock.
    void WakeAnother() {
        if (NextGather() >= 0 || NextWrite() >= 0) m_wake.notify_one();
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
    const Layout m_layout;
    SplitListener* const m_listener;
    std::vector<Channel> m_channels;
    const size_t m_blockBytes;
    const size_t m_mostBlocks;
    std::vector<std::unique_ptr<ReadBlock>> m_blocks;
    std::vector<ReadBlock*> m_free;
    const std::shared_ptr<PartPool> m_pool;
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_room;
    size_t m_gathering = 0;  // channel parts posted and not yet gathered
    size_t m_queued = 0;
    size_t m_writing = 0;
    bool m_refused = false;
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
    if (error.isEmpty()) {
        // Its threads end meanwhile; they are waited for with the converter.
        m_ended = std::move(writers);
        return 1;
    }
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
    m_ended.reset();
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
    // Page-aligned, and read from a page boundary of the file: an unaligned
    // read copies several times slower.
    const int64_t alignment = CEdfFile::kReadAlignment;
    const int64_t readBytes = (perBlock * recordSize + alignment) / alignment * alignment + alignment;
    // Two of everything: one block is read while the other is written. (For
    // a listener in memory the writers hold the blocks.)
    std::vector<std::unique_ptr<char[]>> gathered[2];
    AlignedBuffer blocks[2];
    for (int set = 0; set < (inMemory ? 0 : 2); ++set) {
        blocks[set] = ReadBuffer(static_cast<size_t>(readBytes));
        if (!blocks[set]) {
            WriteErrorLog(QStringLiteral("Cannot split %1: out of memory").arg(recordingPath));
            discard();
            return 0;
        }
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
        // The listener filters from memory: this thread only reads; the
        // writers gather each block's samples into parts of their own, hand
        // them to the listener and write them to the files beside it.
        SplitWriters::Layout layout;
        layout.recordSize = recordSize;
        layout.bytes = recordBytes;
        for (const ChannelFileTarget& t : targets) layout.offsets.push_back(offsets[t.signal]);
        m_writers = std::make_unique<SplitWriters>(std::move(files), std::move(layout), listener,
                                                   std::min<size_t>({targets.size(), kSplitWriters, cores}),
                                                   kReadBlocksHeld, static_cast<size_t>(readBytes));
        auto stop = [this](int result) {
            m_writers->Discard();
            m_writers.reset();
            return result;
        };
        for (int64_t first = 0; first < n; first += perBlock) {
            if (job.Cancelled()) return stop(1);
            if (!listener->Room()) return stop(0);
            ReadBlock* block = m_writers->FreeBlock();
            if (block == nullptr) {
                WriteErrorLog(QStringLiteral("Cannot split %1: the samples were refused or memory ran out").arg(recordingPath));
                return stop(0);
            }
            const int64_t count = std::min(perBlock, n - first);
            block->records = edf.ReadRecordsAligned(first, count, block->buffer.get());
            if (block->records == nullptr) {
                ShowProcessMessage(QStringLiteral("Edf file is damaged: records from %1 cannot be read (%2). error code:200010")
                                       .arg(first)
                                       .arg(recordingPath));
                return stop(0);
            }
            block->first = first;
            block->count = count;
            m_writers->Post(block);
            job.SetProgress(static_cast<int>(static_cast<double>(first + count) * 100.0 / static_cast<double>(n) + 0.5));
        }
        if (!m_writers->AllGathered() || !listener->Written(n)) return stop(0);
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
            GatherSignal(block, count, recordSize, offsets[targets[i].signal], bytes, out[i].get());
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
