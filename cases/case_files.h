#pragma once

// The open case's channel files: the folder of filtered channel files, the
// recording start and length, and one read-write file mapping per channel file
// that the analyses, the case window and the reports map views of.

#include <QString>
#include <QStringList>
#include <QDateTime>
#include <cstdint>
#include <vector>

#include "platform/fs/file_mapping.h"

class CSettingsSet;

// The part of a channel record the case files need: its ID, name and samples
// per second.
struct CaseChannel {
    int ID = 0;
    QString Name;
    int Samples = 0;
};

// One listed channel file.
struct CaseChannelFile {
    int nChannel = 0;
    QString strPath;
    platform::MappingHandle hMapping;  // null while not mapped
};

// A channel's label reduced to one safe file-name component: blanks removed at
// both ends, path separators and control characters replaced by '_', and a
// name of dots only (".", "..") or an empty one made of '_'. Every channel
// file name ("<name>.raw", "<name>.flt") is built from it.
QString ChannelFileBaseName(const QString& label);

// The file of a channel in a folder ("<folder>/<name>.<ext>"): the file whose
// name is the channel's by the channel-name rule (letter case and aliases
// ignored, an exact name first); when there is none, the path of the
// channel's own name.
QString ChannelFilePath(const QString& folder, const QString& name, const QString& ext);

class CCaseFiles {
public:
    CCaseFiles() = default;
    virtual ~CCaseFiles() = default;

    void SetFolder(const QString& folder) { m_strFolder = folder; }
    const QString& GetFolder() const { return m_strFolder; }

    // The settings set whose channel list names the channels of the recording
    // (set by the open-case road); the list is read when the file list is built.
    void SetSettingsSet(const CSettingsSet* settings) { m_pSettingsSet = settings; }
    const CSettingsSet* GetSettingsSet() const { return m_pSettingsSet; }
    // Channels given directly; they stand while no settings set is given.
    void SetChannels(const std::vector<CaseChannel>& channels) { m_channels = channels; }
    // The channels in list order.
    std::vector<CaseChannel> GetChannels() const;

    // 0 when the year is before 1602 (nothing stored), else non-zero.
    int SetRecordStartTime(const QDateTime& start);
    uint64_t GetRecordStartTime() const { return m_nStartTime; }
    void SetRecordLength(int32_t seconds) { m_nRecordLength = seconds; }
    int32_t GetRecordLength() const { return m_nRecordLength; }

    // One entry per channel, its ".flt" file by ChannelFilePath; 0 when there
    // are no channels.
    int BuildFilterFileList();
    int AllFilesExist() const;
    // create ≠ 0: every file is made anew, empty, and mapped at Samples × factor
    // bytes; create = 0: the existing files are mapped whole. The first failure
    // ends the walk. 0 when done or stopped at a failure, -1 on an exception.
    int OpenMappings(int create, int factor);
    // Drops the case's references to its mappings; views still live keep theirs.
    void CloseMappings();
    platform::MappingHandle GetChannelMapping(int channel) const;
    int64_t GetFileLength(int channel) const;
    const std::vector<CaseChannelFile>& GetFileList() const { return m_files; }

    // Back to the state after construction (program start, tests).
    void Reset();

private:
    const CaseChannelFile* Find(int channel) const;

    QString m_strName;
    QString m_strFolder;
    QString m_strSpare;
    const CSettingsSet* m_pSettingsSet = nullptr;
    std::vector<CaseChannel> m_channels;
    uint64_t m_nStartTime = 0;
    int32_t m_nRecordLength = 0;
    std::vector<CaseChannelFile> m_spareList;
    std::vector<CaseChannelFile> m_files;
};

// The open case's channel files.
extern CCaseFiles g_caseFiles;

// Appends "<folder>/<name>" for every file matching "*.<ext>" (letter case
// ignored); 1 when something matched, 0 otherwise.
int ListFolder(const QString& folder, const QString& ext, QStringList& out);

// A file of 16-bit samples read through a copy-on-write view: changes made in
// memory never reach the file.
class CRawDataFile {
public:
    CRawDataFile() = default;
    virtual ~CRawDataFile();
    CRawDataFile(const CRawDataFile&) = delete;
    CRawDataFile& operator=(const CRawDataFile&) = delete;

    void SetFile(const QString& path, int openMode = platform::kOpenReadWrite,
                 int protection = platform::PAGE_READONLY, const QString& mappingName = QString());
    void SetMappingName(const QString& name) { m_strMappingName = name; }
    // 1 when the view is mapped, else 0.
    int MapFile();
    void Close();
    int64_t GetSampleCount() const { return m_nSampleCount; }
    // The samples of the view (null while not mapped).
    int16_t* GetSamples() const { return static_cast<int16_t*>(m_pView); }

private:
    platform::MappingHandle m_hMapping;
    int m_nOpenMode = platform::kOpenReadWrite;
    int m_nProtection = platform::PAGE_READONLY;
    QString m_strMappingName;
    QString m_strPath;
    int64_t m_nSampleCount = 0;
    void* m_pView = nullptr;
};
