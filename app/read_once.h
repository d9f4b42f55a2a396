#pragma once

// One run of a command or a processing reads the configuration and the
// language file once. While a ReadOnceScope lives, a settings or language
// file loaded again takes the parse of its first load in the scope, unless
// the file was replaced or written since (device, inode, size and
// modification time); a save through XmlFile drops the kept parse. Outside
// any scope every load reads the file.

#include <QString>
#include <cstdint>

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

}  // namespace read_once
