#include "cases/import_qel320_data.h"

#include <QFileInfo>
#include <cstring>

#include "app/utilities.h"
#include "cases/case_record.h"

namespace {

// Payload offset and values per record of signals 1 to 9.
constexpr int kOffset[9] = {0, 80, 180, 200, 220, 240, 246, 248, 250};
constexpr int kPerRecord[9] = {40, 40, 10, 10, 10, 1, 1, 1, 12};

}  // namespace

int CImportQEL320Data::GetBlockCount(BlockCursor* cursor) { return int(cursor->dataLength / kBlockBytes); }

int CImportQEL320Data::GetPatientInfoFromDT(CCaseRecord* record) {
    QFile f(m_strSource);
    if (!QFileInfo::exists(m_strSource)) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 0;
    }
    char mark[5] = {0, 0, 0, 0, 0};
    if (f.open(QIODevice::ReadOnly) && f.seek(200) && f.read(mark, 5) == 5 && std::string(mark, 5) == "EDF+C")
        return 0;
    f.close();
    ReadDtFields(m_strSource, record);
    return 0;
}

int CImportQEL320Data::GetRecordSeconds() {
    if (GetRecordingFileType(m_strSource) != 1) return CImportData::GetRecordSeconds();
    const qint64 size = QFileInfo(m_strSource).size();
    return size > kFileHead ? int((size - kFileHead) / kBlockBytes) : 0;
}

bool CImportQEL320Data::BinFits(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < kFileHead + kBlockBytes) return false;
    // Stray bytes before a sync word are skipped as the block walk skips them,
    // but only so far: a card is not searched for a pattern.
    const QByteArray start = f.read(kFileHead + 2 * kBlockBytes);
    qsizetype at = kFileHead;
    for (int record = 0; record < kRecordsPerBlock; ++record) {
        const qsizetype limit = at + 64;
        while (at + 4 <= start.size() && at <= limit &&
               !(uchar(start[at]) == 0xFF && uchar(start[at + 1]) == 0xFF))
            at += 2;
        if (at + 4 > start.size() || at > limit) return false;
        const int seq = uchar(start[at + 2]) | (uchar(start[at + 3]) << 8);
        if (seq != record) return false;
        at += kRecordSize;
    }
    return true;
}

void CImportQEL320Data::GetStartTimeFromBIN(QDateTime* start) {
    *start = QDateTime::currentDateTime();
    const QDateTime fromName = StartFromFileName(m_strSource);
    if (fromName.isValid()) *start = fromName;
    m_bStartInvented = !fromName.isValid();
}

QString CImportQEL320Data::CardCutShort() const {
    if (GetRecordingFileType(m_strSource) != 1) return QString();
    const qint64 size = QFileInfo(m_strSource).size();
    if (size <= kFileHead || (size - kFileHead) % kBlockBytes == 0) return QString();
    return BlockCutText(m_strSource, (size - kFileHead) % kBlockBytes, kBlockBytes);
}

int CImportQEL320Data::GetPatientInfo(CCaseRecord* record) {
    DebugPrint("CImportQEL320Data::GetPatientInfo\n");
    return CImportData::GetPatientInfo(record);
}

void CImportQEL320Data::ReadBlock(BlockCursor* cursor, int index) {
    for (int k = 0; k < kRecordsPerBlock; ++k) {
        const int64_t recordNo = int64_t(index) * kRecordsPerBlock + k;
        unsigned char two[2];
        // Bytes that are not the sync word are skipped, two at a time.
        while (true) {
            if (cursor->Read(two, 2) != 2)
                throw ImportError(QStringLiteral("record %1: the file ends before its sync word").arg(recordNo).toStdString());
            if (two[0] == 0xFF && two[1] == 0xFF) break;
        }
        // Sequence number and payload in one read.
        unsigned char rest[2 + kPayload];
        const qint64 got = cursor->Read(rest, sizeof rest);
        if (got < 2)
            throw ImportError(QStringLiteral("record %1: the sequence number is cut short").arg(recordNo).toStdString());
        const int seq = rest[0] | (rest[1] << 8);
        const int expected = int(recordNo % kSequenceModulus);
        if (seq != expected)
            throw ImportError(QStringLiteral("record %1 carries the sequence number %2, %3 was expected")
                                  .arg(recordNo)
                                  .arg(seq)
                                  .arg(expected)
                                  .toStdString());
        if (got != qint64(sizeof rest))
            throw ImportError(QStringLiteral("record %1 is cut short").arg(recordNo).toStdString());
        std::memcpy(cursor->buffer.data() + k * kPayload, rest + 2, kPayload);
    }
}

void CImportQEL320Data::OpenFirstBlock(BlockCursor* cursor) {
    OpenBlockFiles(cursor, unsigned(kBlockBytes));
    char head[kFileHead];
    if (cursor->Read(head, kFileHead) != kFileHead) throw ImportError("the BIN file head is cut short");
    if (cursor->buffer.empty()) cursor->buffer.resize(kPayload * kRecordsPerBlock);
    ReadBlock(cursor, 0);
    cursor->active = 1;
    ++cursor->blockCounter;
}

void CImportQEL320Data::ReadNextBlock(BlockCursor* cursor) {
    if (cursor->dataLength < cursor->InputPos() + kBlockBytes) {
        WriteRecordCountAt(cursor, cursor->blockCounter);
        cursor->active = 0;
        return;
    }
    ReadBlock(cursor, cursor->blockCounter);
    cursor->active = 1;
    ++cursor->blockCounter;
}

int CImportQEL320Data::ConvertBlock(BlockCursor* cursor) {
    unsigned char out[kEdfRecordValues * 2];
    int at = 0;
    const unsigned char* payloads = cursor->buffer.data();
    for (int s = 0; s < 9; ++s) {
        for (int k = 0; k < kRecordsPerBlock; ++k) {
            const unsigned char* p = payloads + k * kPayload + kOffset[s];
            const int bytes = 2 * kPerRecord[s];
            std::copy(p, p + bytes, out + at);
            at += bytes;
        }
    }
    AppendOutput(cursor, out, at);
    return 0;
}
