#include "Folvane/src/folvane_globals.h"

#include <QSet>

#include <mutex>

#include "engine/i_conversion.h"
#include "engine/i_file_dir.h"
#include "platform/fs/regular_file.h"
#include "platform/util/number_rules.h"

namespace folvane {

IConversion* g_pConvObject = nullptr;
IFileDir* g_pFileDirObject = nullptr;

IConversion* Conversion() { return engine::QueryAs<IConversion>(g_pConvObject, kIidConversion); }

QString NewGuidText() {
    IConversion* conv = Conversion();
    return conv != nullptr ? conv->NewGuidText() : QString();
}

std::int64_t RoundToInt64(double x) {
    if (IConversion* conv = Conversion()) return conv->RoundToInt64(x);
    return platform::RoundHalfUpToInt64(x);
}

QString BaseFolder() {
    IFileDir* dir = engine::QueryAs<IFileDir>(g_pFileDirObject, kIidFileDir);
    return dir != nullptr ? dir->GetBaseFolder() : QString();
}

QString ResolveImagePath(const QString& path, QString* why) {
    // A template names its pictures relative to the program folder (".\\logo.bmp"):
    // only regular files inside it are read.
    QString reason;
    const QString resolved = platform::ResolveInsideFolder(BaseFolder(), path, &reason);
    if (why != nullptr) {
        *why = reason;
    } else if (resolved.isEmpty() && !path.isEmpty()) {
        // Said once per picture, not at every redraw.
        static std::mutex mutex;
        static QSet<QString> told;
        const std::lock_guard<std::mutex> lock(mutex);
        if (!told.contains(path)) {
            told.insert(path);
            qWarning("report picture refused: %s", qPrintable(reason));
        }
    }
    return resolved;
}

std::string ToUtf8(const QString& text) {
    if (IConversion* conv = Conversion()) return conv->CStringToUtf8(text);
    return text.toStdString();
}

QString FromUtf8(const char* text) {
    if (text == nullptr) return QString();
    if (IConversion* conv = Conversion()) return conv->Utf8ToCString(text);
    return QString::fromUtf8(text);
}

}  // namespace folvane
