#pragma once

// One run of a command or a processing reads the configuration and the
// language file once. While a ReadOnceScope lives, a settings or language
// file loaded again takes the parse of its first load in the scope, unless
// the file was replaced or written since (device, inode, size and
// modification time); a save through XmlFile drops the kept parse. Outside
// any scope every load reads the file.

#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class ReadOnceScope {
public:
    ReadOnceScope();
    ~ReadOnceScope();
    ReadOnceScope(const ReadOnceScope&) = delete;
    ReadOnceScope& operator=(const ReadOnceScope&) = delete;
};

namespace read_once {

// The scope now open (a number that changes with each outermost scope); 0: none.
uint64_t Generation();

// What identifies a file's content for a kept parse; false when it cannot be
// had (the file is then read).
struct FileIdentity {
    uint64_t device = 0, inode = 0;
    int64_t size = -1, mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const FileIdentity&) const = default;
};
bool IdentityOf(const QString& path, FileIdentity* out);

// Where a parse made after a Find goes: kept for the scope, or not at all
// (no scope open, or the path is not a regular file).
struct Ticket {
    uint64_t generation = 0;
    FileIdentity id;
    bool Keeps() const { return generation != 0; }
};

// The parses of files kept for the scope they were made in, one per path: a
// kept parse serves while its scope lasts and the file is the one it was
// made from.
template <class T>
class KeptParses {
public:
    // The parse kept for the file, or null; *ticket tells Keep where one
    // made now goes.
    std::shared_ptr<const T> Find(const QString& path, Ticket* ticket) {
        *ticket = Ticket();
        const uint64_t generation = Generation();
        if (generation == 0 || !IdentityOf(path, &ticket->id)) return nullptr;
        ticket->generation = generation;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase_if(m_kept, [&](const Entry& e) { return e.generation != generation; });
        for (const Entry& e : m_kept)
            if (e.path == path && e.id == ticket->id) return e.parse;
        return nullptr;
    }
    void Keep(const Ticket& ticket, const QString& path, std::shared_ptr<const T> parse) {
        if (!ticket.Keeps() || !parse) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase_if(m_kept, [&](const Entry& e) { return e.path == path; });
        m_kept.push_back({ticket.generation, path, ticket.id, std::move(parse)});
    }
    // The file was written: its kept parse no longer holds.
    void Drop(const QString& path) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::erase_if(m_kept, [&](const Entry& e) { return e.path == path; });
    }

private:
    struct Entry {
        uint64_t generation;
        QString path;
        FileIdentity id;
        std::shared_ptr<const T> parse;
    };
    std::mutex m_mutex;
    std::vector<Entry> m_kept;
};

}  // namespace read_once
