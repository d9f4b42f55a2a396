#pragma once

// One part of a zip package, for tests that look inside written .xlsx files
// (link PkgConfig::LIBZIP).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>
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

// A copy of the package at `from` with the parts `parts` (name, data: added
// or replaced); false when it could not be written.
inline bool ZipWithParts(const QString& from, const QString& to, const std::vector<std::pair<QString, QByteArray>>& parts) {
    QFile::remove(to);
    if (!QFile::copy(from, to)) return false;
    QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(to).constData(), 0, &error);
    if (!z) return false;
    for (const auto& [name, data] : parts) {
        zip_source_t* source = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        if (!source || zip_file_add(z, name.toUtf8().constData(), source, ZIP_FL_OVERWRITE) < 0) {
            if (source) zip_source_free(source);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

inline bool ZipWithPart(const QString& from, const QString& to, const QString& name, const QByteArray& data) {
    return ZipWithParts(from, to, {{name, data}});
}

}  // namespace vtest
