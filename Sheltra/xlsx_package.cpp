#include "Sheltra/xlsx_package.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <zip.h>

#include "platform/fs/safe_save.h"

bool XlsxPackage::Open(const QString& path) {
    m_entries.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && ok; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
            ok = false;
            break;
        }
        const std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;  // a folder entry
        // Parts of a report template are small; a huge one is no template.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > (64u << 20)) {
            ok = false;
            break;
        }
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
    if (!ok) m_entries.clear();
    return ok;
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
