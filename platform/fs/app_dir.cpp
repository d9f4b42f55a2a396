#include "platform/fs/app_dir.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace platform {

QString ProgramFolder() {
    QString dir;
    const char* env = std::getenv("VANTORIX_HOME");
    if (env != nullptr && *env != '\0') {
        dir = QString::fromLocal8Bit(env);
    } else {
        dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        dir = QFileInfo(dir).absolutePath();
    }
    dir = QDir::cleanPath(dir);
    while (dir.size() > 1 && dir.endsWith('/')) dir.chop(1);
    return dir;
}

}  // namespace platform
