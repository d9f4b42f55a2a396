#include "cases/case_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <new>

#include "app/channel_names.h"
#include "app/settings_set.h"
#include "platform/fs/file_search.h"
#include "platform/time/win_time.h"

CCaseFiles g_caseFiles;

QString ChannelFileBaseName(const QString& label) {
    QString name = label.trimmed();
    for (QChar& c : name) {
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7f) c = '_';
    }
    bool onlyDots = true;
    for (const QChar c : name) onlyDots = onlyDots && c == '.';
    if (onlyDots) name = QString(qMax<qsizetype>(1, name.size()), '_');
    return name;
}

QString ChannelFilePath(const QString& folder, const QString& name, const QString& ext) {
    const QString own = ChannelFileBaseName(name);
    const QString exact = folder + "/" + own + "." + ext;
    if (QFileInfo(exact).isFile()) return exact;
    const QDir dir(folder);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& file : files) {
        const QFileInfo info(file);
        if (info.suffix().compare(ext, Qt::CaseInsensitive) != 0) continue;
        if (SameChannelName(info.completeBaseName(), own)) return folder + "/" + file;
    }
    return exact;
}

int CCaseFiles::SetRecordStartTime(const QDateTime& start) {
    if (!start.isValid() || start.date().year() < 1602) return 0;
    platform::SYSTEMTIME st;
    st.wYear = static_cast<uint16_t>(start.date().year());
    st.wMonth = static_cast<uint16_t>(start.date().month());
    st.wDay = static_cast<uint16_t>(start.date().day());
    st.wHour = static_cast<uint16_t>(start.time().hour());
    st.wMinute = static_cast<uint16_t>(start.time().minute());
    st.wSecond = static_cast<uint16_t>(start.time().second());
    uint64_t ticks = 0;
    if (!platform::SystemTimeToFileTime(st, &ticks)) return 0;
    m_nStartTime = ticks;
    return 1;
}

std::vector<CaseChannel> CCaseFiles::GetChannels() const {
    if (m_pSettingsSet == nullptr) return m_channels;
    std::vector<CaseChannel> channels;
    for (const ChannelInfo& info : m_pSettingsSet->m_ChannelList.m_vecChannels)
        channels.push_back({info.ID, info.Name, info.Samples});
    return channels;
}

int CCaseFiles::BuildFilterFileList() {
    m_files.clear();
    const std::vector<CaseChannel> channels = GetChannels();
    if (channels.empty()) return 0;
    for (const CaseChannel& c : channels) {
        CaseChannelFile f;
        f.nChannel = c.ID;
        f.strPath = ChannelFilePath(m_strFolder, c.Name, QStringLiteral("flt"));
        m_files.push_back(f);
    }
    return 1;
}

int CCaseFiles::AllFilesExist() const {
    for (const CaseChannelFile& f : m_files) {
        if (!QFileInfo(f.strPath).isFile()) return 0;
    }
    return 1;
}

int CCaseFiles::OpenMappings(int create, int factor) {
    try {
        for (CaseChannelFile& f : m_files) {
            f.hMapping.reset();
            platform::MappingHandle m;
            if (create != 0) {
                int samples = 0;
                for (const CaseChannel& c : GetChannels()) {
                    if (c.ID == f.nChannel) {
                        samples = c.Samples;
                        break;
                    }
                }
                const int64_t size = static_cast<int64_t>(samples) * factor;
                if (size > 0)
                    m = platform::CreateFileMapping(f.strPath, platform::kCreateAlways, platform::PAGE_READWRITE,
                                                    static_cast<uint64_t>(size));
            } else {
                m = platform::CreateFileMapping(f.strPath, platform::kOpenReadWrite, platform::PAGE_READWRITE, 0);
            }
            if (!m) break;
            f.hMapping = m;
        }
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

void CCaseFiles::CloseMappings() {
    for (CaseChannelFile& f : m_files) f.hMapping.reset();
}

const CaseChannelFile* CCaseFiles::Find(int channel) const {
    for (const CaseChannelFile& f : m_files) {
        if (f.nChannel == channel) return &f;
    }
    return nullptr;
}

platform::MappingHandle CCaseFiles::GetChannelMapping(int channel) const {
    const CaseChannelFile* f = Find(channel);
    return f ? f->hMapping : platform::MappingHandle();
}

int64_t CCaseFiles::GetFileLength(int channel) const {
    const CaseChannelFile* f = Find(channel);
    if (f == nullptr) return -1;
    QFile file(f->strPath);
    if (!file.open(QIODevice::ReadOnly)) return -1;
    return file.size();
}

void CCaseFiles::Reset() { *this = CCaseFiles(); }

int ListFolder(const QString& folder, const QString& ext, QStringList& out) {
    const QStringList found = platform::FindMatching(folder + "/*." + ext);
    if (found.isEmpty()) return 0;
    for (const QString& path : found) out.append(folder + "/" + QFileInfo(path).fileName());
    return 1;
}

// ---------------------------------------------------------------------------

CRawDataFile::~CRawDataFile() { Close(); }

void CRawDataFile::SetFile(const QString& path, int openMode, int protection, const QString& mappingName) {
    m_strPath = path;
    m_nOpenMode = openMode;
    m_nProtection = protection;
    m_strMappingName = mappingName;
}

int CRawDataFile::MapFile() {
    Close();
    QFile probe(m_strPath);
    if (!probe.exists()) return 0;
    m_nSampleCount = probe.size() / 2;
    m_hMapping = platform::CreateFileMapping(m_strPath, m_nOpenMode, m_nProtection, 0, m_strMappingName);
    if (!m_hMapping) return 0;
    m_pView = platform::MapViewOfFile(m_hMapping, platform::FILE_MAP_COPY);
    if (m_pView == nullptr) {
        m_hMapping.reset();
        return 0;
    }
    return 1;
}

void CRawDataFile::Close() {
    if (m_pView != nullptr) platform::UnmapViewOfFile(m_pView);
    m_pView = nullptr;
    m_hMapping.reset();
}
