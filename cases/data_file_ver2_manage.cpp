#include "cases/data_file_ver2_manage.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "app/error_log.h"
#include "app/utilities.h"
#include "cases/edf_file.h"
#include "cases/import_data.h"

namespace {

// Offsets of the head fields.
constexpr int kFixedHeadBytes = 138;

int Num(const char* head, int offset, int width) {
    return static_cast<int>(edf::ParseCount(head + offset, width));
}

QString Text(const std::string& s) { return NarrowToWide(s); }

}  // namespace

CDataFileVer2Manage::CDataFileVer2Manage() { std::memset(m_partHead, 0, sizeof m_partHead); }

CDataFileVer2Manage::~CDataFileVer2Manage() = default;

void CDataFileVer2Manage::Reset() {
    m_head = HD_HEAD_INFO();
    m_channels.clear();
    m_skipChannel.clear();
    m_nDataBlockSize = 0;
    m_nTotalBlocks = 0;
    m_vecDataFile.clear();
    m_vecPadBlocks.clear();
    m_nCurFile = 0;
    m_pFile.reset();
    m_nCurFilePos = 0;
    m_bNullData = false;
    m_nNullBlocks = 0;
    for (auto& list : m_xyz) list.clear();
}

int CDataFileVer2Manage::BlocksPerPart() const {
    return m_head.nSecondsPerBlock > 0 ? m_head.nSecondsPerPart / m_head.nSecondsPerBlock : 0;
}

bool CDataFileVer2Manage::TooLong(int64_t blocks, const QString& where) {
    if (blocks * int64_t(std::max(1, m_head.nSecondsPerBlock)) <= kMaxRecordingSeconds) return false;
    WriteErrorLog(QStringLiteral("%1: the parts would make the recording longer than %2 hours; the set is refused.")
                      .arg(where)
                      .arg(kMaxRecordingSeconds / 3600));
    ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE_HDGAP"),
                       QStringLiteral("The recording's parts describe more than a recording can last; it is not imported."),
                       where});
    Reset();
    return true;
}

int CDataFileVer2Manage::OpenCaseFile(const QString& path) {
    Reset();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE43"), {}, path});
        WriteErrorLog(path + QStringLiteral("failed in opening this casefile."));
        return 0;
    }
    char fixed[kFixedHeadBytes];
    if (file.read(fixed, kFixedHeadBytes) != kFixedHeadBytes) {
        WriteErrorLog(path + QStringLiteral(" the head is shorter than its fixed fields."));
        return 0;
    }
    m_head.strSortNo.assign(fixed, 3);
    m_head.strSecond.assign(fixed + 3, 3);
    m_head.nPartFileStructSize = Num(fixed, 116, 4);
    if (m_head.nPartFileStructSize != kPartHeadSize) {
        WriteErrorLog(QStringLiteral("stHeadInfo.nPartFileStructSize != sizeof(PART_FILE_HEAD)"));
        return 0;
    }
    m_head.nSecondsPerPart = Num(fixed, 120, 4);
    m_head.nSecondsPerBlock = Num(fixed, 124, 4);
    m_head.nSyncSize = Num(fixed, 128, 4);
    m_head.nReservedSize = Num(fixed, 132, 4);
    m_head.nChannels = Num(fixed, 136, 2);
    const int n = m_head.nChannels;

    // The nine per-channel arrays: names, read sizes, depths, five texts, the 32-character text.
    const qint64 arrays = 88LL * n;
    std::vector<char> a(size_t(arrays) + 1);
    if (file.read(a.data(), arrays) != arrays) {
        WriteErrorLog(path + QStringLiteral(" the head's channel arrays are cut short."));
        return 0;
    }
    file.close();
    for (int i = 0; i < n; ++i) {
        HD_CHANNEL_INFO c;
        c.strChanName.assign(a.data() + 8 * i, 8);
        c.nReadSize = Num(a.data(), 8 * n + 4 * i, 4);
        c.nDataDepth = Num(a.data(), 12 * n + 4 * i, 4);
        for (int t = 0; t < 5; ++t) c.strText[t].assign(a.data() + (16 + 8 * t) * n + 8 * i, 8);
        m_channels.push_back(c);
        m_skipChannel.push_back(Text(c.strChanName).trimmed().isEmpty() ? 1 : 0);
        DebugPrint("iter->strChanName = %s\r\n", c.strChanName.c_str());
    }

    const QDate date(Num(fixed, 22, 4), Num(fixed, 26, 2), Num(fixed, 28, 2));
    const QTime time(Num(fixed, 30, 2), Num(fixed, 32, 2), Num(fixed, 34, 2));
    m_head.OleStartRecordTime = QDateTime(date, time);
    if (!date.isValid() || !time.isValid()) {
        m_head.OleStartRecordTime = QDateTime();
        WriteErrorLog(QStringLiteral("stHeadInfo.OleStartRecordTime.GetStatus() != COleDateTime::valid"));
    }

    int64_t blockSize = int64_t(m_head.nSyncSize) + m_head.nReservedSize;
    bool depthOk = true;
    for (const auto& c : m_channels) {
        blockSize += int64_t(c.nReadSize) * c.nDataDepth;
        if (c.nReadSize < 0 || c.nDataDepth < 1 || c.nDataDepth > 3) depthOk = false;
    }
    if (blockSize <= 0 || blockSize > (1 << 28) || m_head.nSyncSize < 2 || !depthOk) {
        WriteErrorLog(QStringLiteral("一个单位数据包所有通道总字节个数信息m_nDataBlockSize <= 0"));
        return 0;
    }
    m_nDataBlockSize = int(blockSize);

    // Part files beside the head, by sort number (names first, so that equal
    // numbers keep a stable order).
    const QFileInfo headInfo(path);
    QDir folder = headInfo.absoluteDir();
    QStringList names = folder.entryList(QDir::Files, QDir::Name);
    struct Part {
        QString path;
        int sort;
        qint64 size;
    };
    std::vector<Part> parts;
    std::vector<qint64> blocks;  // per listed real part
    for (const QString& name : names) {
        if (QFileInfo(name).suffix().compare(QStringLiteral("SEG"), Qt::CaseInsensitive) != 0) continue;
        const QString p = folder.filePath(name);
        QFile f(p);
        if (!f.open(QIODevice::ReadOnly)) {
            WriteErrorLog(p + QStringLiteral(" Failed in opening this casefile."));
            continue;
        }
        char sort[3] = {' ', ' ', ' '};
        const qint64 got = f.read(sort, 3);
        parts.push_back({p, got == 3 ? Num(sort, 0, 3) : 0, f.size()});
    }
    std::stable_sort(parts.begin(), parts.end(), [](const Part& x, const Part& y) { return x.sort < y.sort; });

    int expected = 1;
    int64_t total = 0;
    for (const Part& p : parts) {
        if (p.sort <= 0) {
            WriteErrorLog(p.path + QStringLiteral(" this case file's sort number is not greater than zero."));
            continue;
        }
        if (p.sort < expected) continue;  // a repeat of a part already listed
        // Missing parts are filled only up to the longest recording there can
        // be: a gap past it is a damaged set, refused before anything is written.
        if (TooLong(total + int64_t(p.sort - expected) * BlocksPerPart(), p.path)) return 0;
        for (int k = expected; k < p.sort; ++k) {
            m_vecDataFile.append(QString::fromLatin1(kNullData));
            m_vecPadBlocks.push_back(0);
            total += BlocksPerPart();
            WriteErrorLog(QStringLiteral("insert NULL data file of sort number %1.").arg(k));
        }
        m_vecDataFile.append(p.path);
        blocks.push_back(std::max<qint64>(0, p.size - kPartHeadSize) / m_nDataBlockSize);
        m_vecPadBlocks.push_back(0);
        total += blocks.back();
        expected = p.sort + 1;
    }
    // A part that ends early (down to its head alone) is followed by missing
    // data up to its nominal length; only the last part may be short.
    size_t real = 0;
    for (int i = 0; i < m_vecDataFile.size(); ++i) {
        if (m_vecDataFile[i] == QLatin1String(kNullData)) continue;
        const qint64 have = blocks[real++];
        if (i + 1 < m_vecDataFile.size() && have < BlocksPerPart()) {
            m_vecPadBlocks[size_t(i)] = int(BlocksPerPart() - have);
            total += m_vecPadBlocks[size_t(i)];
            WriteErrorLog(QStringLiteral("%1 holds %2 of its %3 blocks: the rest is filled as missing data.")
                              .arg(m_vecDataFile[i])
                              .arg(have)
                              .arg(BlocksPerPart()));
        }
    }
    if (TooLong(total, path)) return 0;
    if (m_vecDataFile.isEmpty()) {
        m_nTotalBlocks = 0;
        WriteErrorLog(QStringLiteral(" no case file are founded."));
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_HD_NO_SEG"), {}, path});
        return 0;
    }
    m_nTotalBlocks = int(std::min<int64_t>(total, INT32_MAX));
    if (m_head.OleStartRecordTime.isValid())
        m_head.OleEndRecordTime =
            m_head.OleStartRecordTime.addSecs(qint64(m_nTotalBlocks) * m_head.nSecondsPerBlock);
    return 1;
}

int CDataFileVer2Manage::GetHeadInfo(HD_HEAD_INFO* head, std::vector<HD_CHANNEL_INFO>* channels) const {
    if (head) *head = m_head;
    if (channels) *channels = m_channels;
    return 1;
}

int CDataFileVer2Manage::OpenDataFile() {
    try {
        m_pFile.reset();
        if (m_nCurFile >= m_vecDataFile.size()) return 0;
        const QString& entry = m_vecDataFile[m_nCurFile];
        if (entry.compare(QString::fromLatin1(kNullData), Qt::CaseInsensitive) == 0) {
            m_bNullData = true;
            m_nNullBlocks = 0;
            m_nCurFilePos = kPartHeadSize;
            return 1;
        }
        m_bNullData = false;
        auto f = std::make_unique<QFile>(entry);
        if (!f->open(QIODevice::ReadOnly)) {
            WriteErrorLog(entry + QStringLiteral(" failed in open this data file."));
            return 0;
        }
        const qint64 got = f->read(m_partHead, kPartHeadSize);
        if (got != kPartHeadSize) {
            WriteErrorLog(entry + QStringLiteral(" read size is not same as sizeof(PART_FILE_HEAD)"));
            return 0;
        }
        m_nCurFilePos = got;
        m_pFile = std::move(f);
        return 1;
    } catch (...) {
        WriteErrorLog(QStringLiteral("OpenDataFile() catch error."));
        return 0;
    }
}

int CDataFileVer2Manage::ReadUnitData(HdBlock* block, int* bytes) {
    try {
        if (bytes) *bytes = 0;
        if (m_bNullData) {
            if (m_nNullBlocks >= BlocksPerPart()) return 0;
            for (size_t i = 0; i < m_channels.size(); ++i) {
                const auto& c = m_channels[i];
                if (m_skipChannel[i]) continue;
                const int count = c.nDataDepth == 3 ? c.nReadSize / 3 : c.nReadSize;
                auto& e = (*block)[int(i)];
                e.first = count;
                e.second.assign(size_t(count), 0);
            }
            ++m_nNullBlocks;
            m_nCurFilePos += m_nDataBlockSize;
            if (bytes) *bytes = m_nDataBlockSize;
            return 1;
        }
        if (!m_pFile) return 0;
        // One read for the whole block; what it holds is then taken apart in place.
        m_channelBuffer.resize(size_t(m_nDataBlockSize));
        const qint64 got = std::max<qint64>(0, m_pFile->read(m_channelBuffer.data(), m_nDataBlockSize));
        m_nCurFilePos += got;
        if (got == 0) {
            DebugPrint("nPos == 0\r\n");
            return 0;
        }
        const auto* p = reinterpret_cast<const uint8_t*>(m_channelBuffer.data());
        if (got < 2 || p[0] != 0xFF || p[1] != 0xFF) {
            DebugPrint("m_nCurFilePos = %d,m_pag.m_pSYNC[0] != 0xff\r\n", int(m_nCurFilePos));
            return 0;
        }
        if (got != m_nDataBlockSize) {
            // A block cut short by the end of the part is not delivered.
            DebugPrint("nPos != iter->nDataDepth*nReadSize\r\n");
            return 0;
        }
        std::memcpy(m_pSYNC.data(), p, size_t(m_head.nSyncSize));
        size_t at = size_t(m_head.nSyncSize);
        for (size_t i = 0; i < m_channels.size(); ++i) {
            const auto& c = m_channels[i];
            const size_t want = size_t(c.nReadSize) * size_t(c.nDataDepth);
            const uint8_t* q = p + at;
            at += want;
            if (m_skipChannel[i]) {
                DebugPrint("strChanName.IsEmpty()\r\n");
                continue;
            }
            auto& e = (*block)[int(i)];
            std::vector<int16_t>& samples = e.second;
            samples.clear();
            if (c.nDataDepth == 2) {
                samples.resize(size_t(c.nReadSize));
                for (int k = 0; k < c.nReadSize; ++k) samples[size_t(k)] = int16_t(q[2 * k] | (q[2 * k + 1] << 8));
            } else if (c.nDataDepth == 1) {
                samples.resize(size_t(c.nReadSize));
                for (int k = 0; k < c.nReadSize; ++k) samples[size_t(k)] = int16_t(q[k]);
            } else {
                auto& xs = m_xyz[0][int(i)];
                auto& ys = m_xyz[1][int(i)];
                auto& zs = m_xyz[2][int(i)];
                for (int k = 0; k < c.nReadSize; ++k) {
                    xs.push_back(q[3 * k]);
                    ys.push_back(q[3 * k + 1]);
                    zs.push_back(q[3 * k + 2]);
                    if (xs.size() == 3) {
                        const int mx = (xs[0] + xs[1] + xs[2]) / 3;
                        const int my = (ys[0] + ys[1] + ys[2]) / 3;
                        const int mz = (zs[0] + zs[1] + zs[2]) / 3;
                        xs.clear();
                        ys.clear();
                        zs.clear();
                        samples.push_back(int16_t(ClassifyBodyPosition(uint8_t(mx), uint8_t(my), uint8_t(mz))));
                    }
                }
            }
            e.first = int(samples.size());
        }
        if (m_head.nReservedSize > 0) std::memcpy(m_pReserved.data(), p + at, size_t(m_head.nReservedSize));
        if (bytes) *bytes = int(got);
        return 1;
    } catch (...) {
        WriteErrorLog(QStringLiteral("ReadUnitData() catch error."));
        return 0;
    }
}

int CDataFileVer2Manage::GetFirstBlock(HdBlock* block, int* bytes) {
    try {
        if (bytes) *bytes = 0;
        if (m_vecDataFile.isEmpty()) {
            DebugPrint("m_stVer2HeadInfo.m_vecDataFile.size()== 0\r\n");
            return 0;
        }
        m_nCurFile = 0;
        for (auto& list : m_xyz) list.clear();
        if (!OpenDataFile()) {
            WriteErrorLog(m_vecDataFile.value(m_nCurFile) + QStringLiteral("Open data file have error."));
            return 0;
        }
        m_pSYNC.assign(size_t(std::max(2, m_head.nSyncSize)), 0);
        m_pReserved.assign(size_t(std::max(1, m_head.nReservedSize)), 0);
        int got = 0;
        if (ReadUnitData(block, &got) || (m_vecDataFile.size() > 1 && NextPartBlock(block, &got) && got > 0)) {
            // A first part without blocks: its padding or the next part starts the recording.
            if (bytes) *bytes = got;
            return 1;
        }
        return 0;
    } catch (...) {
        WriteErrorLog(QStringLiteral(" CDataFileVer2Manage::GetFirstBlock catch到错误\r\n"));
        return 0;
    }
}

int CDataFileVer2Manage::GetNextBlock(HdBlock* block, int* bytes) {
    try {
        if (bytes) *bytes = 0;
        if (ReadUnitData(block, bytes)) return 1;
        return NextPartBlock(block, bytes);
    } catch (...) {
        WriteErrorLog(QStringLiteral("GetNextBlock() catch error."));
        return 0;
    }
}

// The current part gave no block: pad it, or move on to the part after it.
int CDataFileVer2Manage::NextPartBlock(HdBlock* block, int* bytes) {
    const qint64 nominalEnd = kPartHeadSize + qint64(BlocksPerPart()) * m_nDataBlockSize;
    while (true) {
        if (m_bNullData) {
            m_bNullData = false;
        } else if (m_pFile) {
            const bool atEnd = m_nCurFilePos >= m_pFile->size();
            if (m_nCurFilePos < nominalEnd && !atEnd) return 0;  // a damaged part
            m_pFile.reset();
            const int pad = m_vecPadBlocks.empty() ? 0 : m_vecPadBlocks[size_t(m_nCurFile)];
            if (pad > 0) {
                m_bNullData = true;
                m_nNullBlocks = BlocksPerPart() - pad;
                if (ReadUnitData(block, bytes)) return 1;
                m_bNullData = false;
            }
        }
        ++m_nCurFile;
        if (m_nCurFile >= m_vecDataFile.size()) return 1;
        if (!OpenDataFile()) {
            WriteErrorLog(m_vecDataFile.value(m_nCurFile) + QStringLiteral("Open data file have error."));
            return 0;
        }
        if (ReadUnitData(block, bytes)) return 1;
    }
}

int CDataFileVer2Manage::ClassifyBodyPosition(uint8_t x, uint8_t y, uint8_t z) {
    auto g = [](uint8_t b) { return float(int8_t(uint8_t(b - 127))) / 64.0f; };
    const float gx = g(x), gy = g(y), gz = g(z);
    const float lo = 0.8f, hi = 1.6f;
    if (gy >= lo && gy < hi) return 4;
    if (gy >= -hi && gy < -lo) return 3;
    if (gz >= lo && gz < hi) return 2;
    if (gz >= -hi && gz < -lo) return 1;
    if (gx >= lo && gx < hi) return 5;
    if (gx >= -hi && gx < -lo) return 6;
    return 0;
}
