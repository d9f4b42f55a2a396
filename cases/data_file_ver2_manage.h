#pragma once

// Reader of an HD recording: the head file (".hd") and the "SEG" part files
// beside it, ordered by their sort numbers, with missing parts delivered as
// blocks of zeros. The recording comes out block by block, each block holding
// a fixed number of samples of every channel.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One channel of the head, in head order.
struct HD_CHANNEL_INFO {
    std::string strChanName;  // 8 characters as stored
    int nReadSize = 0;        // samples per block
    int nDataDepth = 0;       // bytes per sample: 1, 2, or 3 (x/y/z position)
    std::string strText[5];   // the five 8-character texts, as stored
};

struct HD_HEAD_INFO {
    std::string strSortNo;    // the 3-character sort number of the head
    std::string strSecond;    // the second 3-character text
    QDateTime OleStartRecordTime;
    QDateTime OleEndRecordTime;
    int nPartFileStructSize = 0;
    int nSecondsPerPart = 0;
    int nSecondsPerBlock = 0;
    int nSyncSize = 0;
    int nReservedSize = 0;
    int nChannels = 0;
};

// Channel index (head order) -> (sample count, samples).
using HdBlock = std::map<int, std::pair<int, std::vector<int16_t>>>;

class CDataFileVer2Manage {
public:
    static constexpr int kPartHeadSize = 512;
    static constexpr const char* kNullData = "NULLData";
    // The longest recording a set may describe, missing parts included.
    static constexpr int64_t kMaxRecordingSeconds = 48 * 3600;

    CDataFileVer2Manage();
    ~CDataFileVer2Manage();
    CDataFileVer2Manage(const CDataFileVer2Manage&) = delete;
    CDataFileVer2Manage& operator=(const CDataFileVer2Manage&) = delete;

    // Reads the head and lists the parts. 1 when the head is valid and at least
    // one part was found, else 0.
    int OpenCaseFile(const QString& path);
    int GetHeadInfo(HD_HEAD_INFO* head, std::vector<HD_CHANNEL_INFO>* channels) const;
    // Total blocks of the recording, missing parts included.
    int GetBlockCount() const { return m_nTotalBlocks; }
    // 1 and the first block, or 0. *bytes gets the block's size in the file.
    int GetFirstBlock(HdBlock* block, int* bytes);
    // 1 and the next block, or 0 on a read failure. Past the last part the
    // answer is 1 with no block and *bytes 0.
    int GetNextBlock(HdBlock* block, int* bytes);

    // The ordered part list ("NULLData" for a missing part).
    const QStringList& GetDataFiles() const { return m_vecDataFile; }
    int GetDataBlockSize() const { return m_nDataBlockSize; }

    // Body-position code 0-6 of one x/y/z accelerometer sample.
    static int ClassifyBodyPosition(uint8_t x, uint8_t y, uint8_t z);

private:
    void Reset();
    int OpenDataFile();
    int ReadUnitData(HdBlock* block, int* bytes);
    int NextPartBlock(HdBlock* block, int* bytes);
    int BlocksPerPart() const;
    // Past kMaxRecordingSeconds: says so, resets, true.
    bool TooLong(int64_t blocks, const QString& where);

    HD_HEAD_INFO m_head;
    std::vector<HD_CHANNEL_INFO> m_channels;
    int m_nDataBlockSize = 0;
    int m_nTotalBlocks = 0;
    QStringList m_vecDataFile;
    // Per entry: missing blocks that pad a short part up to its nominal length,
    // so that the parts after it keep their place in time.
    std::vector<int> m_vecPadBlocks;
    int m_nCurFile = 0;
    std::unique_ptr<QFile> m_pFile;
    qint64 m_nCurFilePos = 0;
    bool m_bNullData = false;
    int m_nNullBlocks = 0;
    std::vector<char> m_pSYNC;
    std::vector<char> m_pReserved;
    std::vector<char> m_channelBuffer;
    std::vector<char> m_skipChannel;  // channels without a name deliver nothing
    // Per depth-3 channel: x, y and z values waiting for a group of three.
    std::map<int, std::vector<int>> m_xyz[3];
    char m_partHead[kPartHeadSize];
};
