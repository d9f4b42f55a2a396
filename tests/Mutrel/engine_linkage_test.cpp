#include <gtest/gtest.h>

#include <elf.h>

#include <QFile>

#include <string>
#include <vector>

namespace {

// The DT_NEEDED names of a 64-bit ELF shared library.
std::vector<std::string> NeededLibraries(const QString& path) {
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

TEST(EngineLinkage, EachLibraryNeedsOnlyWhatItUses) {
    // Packages the application uses that no engine library does.
    const std::vector<std::string> foreign = {"liblua", "libsqlite3", "libhidapi", "libudev", "libsodium",
                                              "libfftw3", "libzip", "libliquid", "libQt6Widgets", "libQt6Svg"};
    struct Case {
        const char* file;
        std::vector<std::string> required;
    };
    const std::vector<Case> cases = {
        {"libMutrel.so", {"libQt6Core"}},
        {"libParlow.so", {"libQt6Core"}},
        {"libFolvane.so", {"libMutrel.so", "libtinyxml"}},
    };
    for (const Case& c : cases) {
        const auto needed = NeededLibraries(QStringLiteral(VANTORIX_LIB_DIR "/") + c.file);
        ASSERT_FALSE(needed.empty()) << c.file;
        for (const std::string& name : needed)
            for (const std::string& f : foreign) EXPECT_NE(name.rfind(f, 0), 0u) << c.file << " needs " << name;
        for (const std::string& r : c.required) {
            bool found = false;
            for (const std::string& name : needed) found = found || name.rfind(r, 0) == 0;
            EXPECT_TRUE(found) << c.file << " does not need " << r;
        }
    }
}

}  // namespace
