#pragma once

// One part of a zip package, for tests that look inside written .xlsx files
// (link PkgConfig::LIBZIP).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <zip.h>

namespace vtest {

inline QByteArray ZipPart(const QString& path, const QString& name, bool* found = nullptr) {
    if (found) *found = false;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) return QByteArray();
    QByteArray out;
    zip_stat_t st;
    if (zip_stat(z, name.toUtf8().constData(), 0, &st) == 0) {
        if (zip_file_t* f = zip_fopen(z, name.toUtf8().constData(), 0)) {
            out.resize(qsizetype(st.size));
            if (zip_fread(f, out.data(), st.size) == zip_int64_t(st.size) && found) *found = true;
            zip_fclose(f);
        }
    }
    zip_close(z);
    return out;
}

inline QStringList ZipNames(const QString& path) {
    QStringList names;
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z) return names;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    zip_close(z);
    return names;
}

}  // namespace vtest
