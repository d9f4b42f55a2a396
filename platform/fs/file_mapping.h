#pragma once

// File mappings over mmap, with the open modes, page protections and view
// access kinds the program's file users expect.
//
// A mapping is reference-counted: the handle, and every view made from it,
// keeps it (and its open file) alive. Closing a handle while views are live
// therefore never pulls memory from under a reader; the mapping goes away with
// the last view.

#include <QString>
#include <cstdint>
#include <memory>

namespace platform {

// How the file under a mapping is opened.
enum FileOpenMode : int {
    kOpenRead = 0x1,       // existing file, read access
    kOpenReadWrite = 0x3,  // existing file, read and write access
    kCreateAlways = 0x7,   // a new empty file (a file of that name is replaced), read and write
};

// The protection of a mapping object.
enum PageProtection : int {
    PAGE_READONLY = 0x02,
    PAGE_READWRITE = 0x04,
    PAGE_WRITECOPY = 0x08,
};

// The access of one view.
enum ViewAccess : int {
    FILE_MAP_COPY = 0x01,   // copy-on-write: changes stay in memory
    FILE_MAP_WRITE = 0x02,  // read and write, changes reach the file
    FILE_MAP_READ = 0x04,
};

class FileMapping;
using MappingHandle = std::shared_ptr<FileMapping>;

class FileMapping {
public:
    ~FileMapping();
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;

    // Size of the mapping in bytes.
    uint64_t Size() const { return m_size; }
    int Protection() const { return m_protection; }
    const QString& Path() const { return m_path; }
    const QString& Name() const { return m_name; }

private:
    friend MappingHandle CreateFileMapping(const QString&, int, int, uint64_t, const QString&, bool*, QString*);
    friend void* MapViewOfFile(const MappingHandle&, int, uint64_t, uint64_t);
    FileMapping() = default;
    int m_fd = -1;
    uint64_t m_size = 0;
    int m_protection = PAGE_READONLY;
    QString m_path;
    QString m_name;
};

// Opens (or creates) the file and makes a mapping of it. size 0 maps the whole
// file; a larger size than the file extends it (read-write protection only).
// A non-empty name makes the mapping findable by that name for as long as it
// lives; asking for a name that is in use gives that mapping back with
// *alreadyExisted set (the path and size are then ignored). Null on failure,
// with a short English reason in *error when given. An empty file cannot be mapped.
MappingHandle CreateFileMapping(const QString& path, int openMode, int protection, uint64_t size,
                                const QString& name = QString(), bool* alreadyExisted = nullptr,
                                QString* error = nullptr);

// The live mapping of that name, or null.
MappingHandle OpenFileMapping(const QString& name);

// Maps a view of length bytes from offset (length 0: to the end of the mapping).
// Null when the access does not fit the mapping's protection or the range lies
// outside it. The view holds a reference to the mapping until it is unmapped.
void* MapViewOfFile(const MappingHandle& mapping, int access, uint64_t offset = 0, uint64_t length = 0);

// Unmaps a view made by MapViewOfFile; false for null or unknown addresses.
bool UnmapViewOfFile(const void* view);

// The length of a live view in bytes (0 for an unknown address).
uint64_t ViewSize(const void* view);

// How many views are live (for tests and diagnostics).
int LiveViewCount();

}  // namespace platform
