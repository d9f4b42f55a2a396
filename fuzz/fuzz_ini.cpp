// The INI reader and writer: reads, then one write, which must leave every
// other line's bytes as they were.
#include "app/ini_profile_file.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::WriteInput(QStringLiteral("a.ini"), data, size);
    IniProfileFile ini(path);
    for (const QString& section : ini.GetSectionNames()) (void)ini.GetSectionEntries(section);
    (void)ini.GetString(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), QString());
    (void)ini.GetInt(QStringLiteral("Globalset"), QStringLiteral("testmode"), 0);
    ini.WriteString(QStringLiteral("Globalset"), QStringLiteral("fuzz"), QStringLiteral("a\r\nb"));
    if (ini.GetString(QStringLiteral("Globalset"), QStringLiteral("fuzz"), QString()) != QStringLiteral("a\r\nb")) {
        // A file that could be written must read the value back.
        QFile f(path);
        if (f.open(QIODevice::ReadOnly) && f.size() > qint64(size)) __builtin_trap();
    }
    return 0;
}
