#include "Folvane/src/folvane_globals.h"

#include "engine/i_conversion.h"
#include "engine/i_file_dir.h"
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

QString ResolveImagePath(const QString& path) {
    QString resolved = path.startsWith('.') ? BaseFolder() + path.mid(1) : path;
    resolved.replace('\\', '/');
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
