#include "cases/import_tx41_data.h"

#include <QFileInfo>
#include <cstring>

#include "app/utilities.h"
#include "cases/case_record.h"

namespace {

constexpr int kStartOffset = 246;
constexpr int kStartBytes = 10;

}  // namespace

QDateTime CImportTX41Data::BlockStart(const unsigned char* b) {
    const int yearInCentury = b[0], century = b[1];
    auto u16 = [&](int at) { return int(b[at] | (b[at + 1] << 8)); };
    const int year =
        century >= 19 ? century * 100 + yearInCentury : QDate::currentDate().year() / 1000 * 1000 + yearInCentury;
    const QDate d(year, u16(2), u16(4));
    const QTime t(u16(6), u16(8), 0);
    return d.isValid() && t.isValid() ? QDateTime(d, t) : QDateTime();
}

bool CImportTX41Data::BinFits(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < kBlockSize) return false;
    const qint64 blocks = f.size() / kBlockSize;
    auto startBytes = [&f](qint64 block, unsigned char* out) {
        return f.seek(block * kBlockSize + kStartOffset) &&
               f.read(reinterpret_cast<char*>(out), kStartBytes) == kStartBytes;
    };
    unsigned char first[kStartBytes];
    if (!startBytes(0, first)) return false;
    if (!BlockStart(first).isValid() && !StartFromFileName(path).isValid()) return false;
    for (const qint64 block : {qint64(1), blocks / 2, blocks - 1}) {
        if (block <= 0 || block >= blocks) continue;
        unsigned char other[kStartBytes];
        if (!startBytes(block, other) || std::memcmp(first, other, kStartBytes) != 0) return false;
    }
    return true;
}

QString CImportTX41Data::CardCutShort() const {
    if (GetRecordingFileType(m_strSource) != 1) return QString();
    const qint64 size = QFileInfo(m_strSource).size();
    if (size <= 0 || size % kBlockSize == 0) return QString();
    return BlockCutText(m_strSource, size % kBlockSize, kBlockSize);
}

int CImportTX41Data::GetBlockCount(BlockCursor* cursor) { return int(cursor->dataLength / kBlockSize); }

int CImportTX41Data::GetPatientInfoFromBIN(CCaseRecord* record) {
    const QFileInfo info(m_strSource);
    if (!info.exists()) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 1;
    }
    if (info.size() < kBlockSize) {
        DebugPrint("2");
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE47"), {}, m_strSource});
        return 1;
    }
    record->m_tRecordStart = QDateTime::currentDateTime();
    QFile f(m_strSource);
    if (!f.open(QIODevice::ReadOnly)) return 1;
    unsigned char b[kStartBytes];
    if (f.seek(kStartOffset) && f.read(reinterpret_cast<char*>(b), kStartBytes) == kStartBytes) {
        const QDateTime start = BlockStart(b);
        if (start.isValid()) {
            record->m_tRecordStart = start;
            return 0;
        }
    }
    f.close();
    const QString name = QFileInfo(m_strSource).completeBaseName();
    const QDateTime fromName = StartFromFileName(m_strSource);
    if (fromName.isValid()) {
        record->m_tRecordStart = fromName;
        return 0;
    }
    DebugPrint(name.size() == 8 && IsAllDigits(name) ? "4" : "3");
    ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE47"), {}, m_strSource});
    return 1;
}

int CImportTX41Data::GetPatientInfoFromDT(CCaseRecord* record) {
    const QFileInfo info(m_strSource);
    if (!info.exists()) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 2;
    }
    if (info.size() < edf::kFixedHeaderSize) {
        DebugPrint("5");
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE47"), {}, m_strSource});
        return 2;
    }
    ReadDtFields(m_strSource, record);
    DebugPrint("CImportTX41Data::GetPatientInfoFromDT()\n");
    return 0;
}

int CImportTX41Data::GetRecordSeconds() {
    if (GetRecordingFileType(m_strSource) == 1) {
        QFile f(m_strSource);
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return int(f.size() / kBlockSize);
    }
    return CImportData::GetRecordSeconds();
}

int CImportTX41Data::GetPatientInfo(CCaseRecord* record) { return CImportData::GetPatientInfo(record); }

void CImportTX41Data::OpenFirstBlock(BlockCursor* cursor) {
    OpenBlockFiles(cursor, unsigned(kBlockSize));
    cursor->buffer.resize(kBlockSize);
    if (cursor->Read(cursor->buffer.data(), kBlockSize) != kBlockSize)
        throw ImportError("the first block of the BIN file cannot be read");
    cursor->active = 1;
    ++cursor->blockCounter;
}

void CImportTX41Data::ReadNextBlock(BlockCursor* cursor) {
    if (cursor->dataLength < cursor->InputPos() + kBlockSize ||
        cursor->Read(cursor->buffer.data(), kBlockSize) != kBlockSize) {
        WriteRecordCountAt(cursor, cursor->blockCounter);
        cursor->active = 0;
        return;
    }
    cursor->active = 1;
    ++cursor->blockCounter;
}

int CImportTX41Data::ConvertBlock(BlockCursor* cursor) {
    AppendOutput(cursor, cursor->buffer.data() + kRecordOffset, kRecordBytes);
    return 0;
}
