#include "Sheltra/xlsx_package.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <zip.h>

#include "platform/fs/regular_file.h"
#include "platform/fs/safe_save.h"

bool XlsxPackage::Open(const QString& path, QString* why) {
    m_entries.clear();
    const auto refuse = [why](const QString& text) {
        if (why) *why = text;
        return false;
    };
    // A FIFO or a device would block the read or never end it.
    const QFileInfo info(path);
    if (!info.isFile()) return refuse(QStringLiteral("%1 is no regular file").arg(path));
    if (info.size() > kMaxTotalBytes) return refuse(QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxTotalBytes));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return refuse(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = platform::ReadAtMost(file, kMaxTotalBytes + 1);
    if (bytes.size() > kMaxTotalBytes) return refuse(QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(kMaxTotalBytes));
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return refuse(QStringLiteral("%1 is no workbook").arg(path));
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return refuse(QStringLiteral("%1 is no workbook (no zip package)").arg(path));
    }
    bool ok = true;
    QString problem = QStringLiteral("%1 is no workbook (a part cannot be read)").arg(path);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    if (count > kMaxParts) {
        ok = false;
        problem = QStringLiteral("%1 holds %2 parts, more than %3").arg(path).arg(count).arg(kMaxParts);
    }
    qint64 total = 0;
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        const std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder entry
        // Parts of a report template are small; a huge one is no template.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(kMaxPartBytes) ||
            total + qint64(st.size) > kMaxTotalBytes) {
            problem = QStringLiteral("%1: the part %2 is larger than %3 bytes, or the parts together than %4")
                          .arg(path, QString::fromStdString(name))
                          .arg(kMaxPartBytes)
                          .arg(kMaxTotalBytes);
            ok = false;
            break;
        }
        total += qint64(st.size);
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* f = zip_fopen_index(archive, zip_uint64_t(i), 0);
        if (!f) {
            ok = false;
            break;
        }
        const zip_int64_t got = st.size ? zip_fread(f, data.data(), st.size) : 0;
        zip_fclose(f);
        if (got != zip_int64_t(st.size)) {
            ok = false;
            break;
        }
        m_entries.push_back({name, data});
    }
    zip_discard(archive);
    if (!ok) {
        m_entries.clear();
        return refuse(problem);
    }
    return true;
}

bool XlsxPackage::Has(const std::string& name) const {
    for (const Entry& e : m_entries)
        if (e.name == name) return true;
    return false;
}

QByteArray XlsxPackage::Part(const std::string& name) const {
    for (const Entry& e : m_entries)
        if (e.name == name) return e.data;
    return QByteArray();
}

void XlsxPackage::SetPart(const std::string& name, const QByteArray& data) {
    for (Entry& e : m_entries) {
        if (e.name == name) {
            e.data = data;
            return;
        }
    }
    m_entries.push_back({name, data});
}

bool XlsxPackage::Save(const QString& path) const {
    // Zipped in memory, then saved whole beside the target and renamed over it.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(buffer);
        return false;
    }
    zip_source_keep(buffer);  // read back after the archive is closed
    bool ok = true;
    for (const Entry& e : m_entries) {
        // The archive reads the buffers when it is closed; they live in this object until then.
        zip_source_t* source = zip_source_buffer(archive, e.data.constData(), zip_uint64_t(e.data.size()), 0);
        if (!source || zip_file_add(archive, e.name.c_str(), source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
            if (source) zip_source_free(source);
            ok = false;
            break;
        }
    }
    if (!ok || zip_close(archive) != 0) {
        zip_discard(archive);
        zip_source_free(buffer);
        return false;
    }
    QByteArray bytes;
    if (zip_source_open(buffer) == 0) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_source_stat(buffer, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size < (zip_uint64_t(1) << 31)) {
            bytes.resize(qsizetype(st.size));
            ok = zip_source_read(buffer, bytes.data(), st.size) == zip_int64_t(st.size);
        } else {
            ok = false;
        }
        zip_source_close(buffer);
    } else {
        ok = false;
    }
    zip_source_free(buffer);
    if (!ok) return false;
    QString why;
    if (!platform::SaveWholeFile(path, bytes, &why)) {
        m_lastError = why;
        return false;
    }
    return true;
}
