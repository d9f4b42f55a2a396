#include "Pourvin/src/pourvin_globals.h"

#include <cstdio>

#include "engine/i_file_dir.h"

namespace pourvin {

IReportLibrary* g_pReportLibrary = nullptr;
IConversion* g_pConversion = nullptr;
IFileDir* g_pFileDir = nullptr;

QString BaseFolder() {
    IFileDir* dir = engine::QueryAs<IFileDir>(g_pFileDir, kIidFileDir);
    return dir != nullptr ? dir->GetBaseFolder() : QString();
}

void Trace(const QString& line) {
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

}  // namespace pourvin
