#include "shell/icons.h"

#include <QFile>

QIcon LoadAppIcon(int id) {
    const QString path = QStringLiteral(":/icons/%1.svg").arg(id);
    if (!QFile::exists(path)) return QIcon();
    return QIcon(path);
}
