#pragma once

// What an engine library records as needed at load time.

#include <gtest/gtest.h>

#include <elf.h>

#include <QFile>

#include <string>
#include <vector>

namespace vtest {

// The DT_NEEDED names of a 64-bit ELF shared library.
inline std::vector<std::string> NeededLibraries(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray image = file.readAll();
    const char* base = image.constData();
    if (image.size() < static_cast<qsizetype>(sizeof(Elf64_Ehdr))) return {};
    const auto* header = reinterpret_cast<const Elf64_Ehdr*>(base);
    std::vector<std::string> names;
    for (int i = 0; i < header->e_shnum; ++i) {
        const auto* section = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff + i * header->e_shentsize);
        if (section->sh_type != SHT_DYNAMIC) continue;
        const auto* strings = reinterpret_cast<const Elf64_Shdr*>(base + header->e_shoff + section->sh_link * header->e_shentsize);
        const auto* dyn = reinterpret_cast<const Elf64_Dyn*>(base + section->sh_offset);
        for (size_t k = 0; k < section->sh_size / sizeof(Elf64_Dyn) && dyn[k].d_tag != DT_NULL; ++k)
            if (dyn[k].d_tag == DT_NEEDED) names.emplace_back(base + strings->sh_offset + dyn[k].d_un.d_val);
    }
    return names;
}

// Checks that lib `file` of the build needs each of `required` and none of the
// packages the application uses that no engine library does.
inline void ExpectNeedsOnly(const char* file, const std::vector<std::string>& required) {
    const std::vector<std::string> foreign = {"liblua", "libsqlite3", "libhidapi", "libudev", "libsodium",
                                              "libfftw3", "libzip", "libliquid", "libQt6Widgets", "libQt6Svg"};
    const auto needed = NeededLibraries(QStringLiteral(VANTORIX_LIB_DIR "/") + file);
    ASSERT_FALSE(needed.empty()) << file;
    for (const std::string& name : needed)
        for (const std::string& f : foreign) EXPECT_NE(name.rfind(f, 0), 0u) << file << " needs " << name;
    for (const std::string& r : required) {
        bool found = false;
        for (const std::string& name : needed) found = found || name.rfind(r, 0) == 0;
        EXPECT_TRUE(found) << file << " does not need " << r;
    }
}

}  // namespace vtest
