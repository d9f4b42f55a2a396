#include "cases/import_qel310_data.h"

#include <QFileInfo>
#include <chrono>
#include <thread>

#include "app/utilities.h"
#include "cases/case_record.h"
#include "cases/edf_file.h"
#include "cases/recorder_commands.h"

namespace {

// A date with an impossible time of day is no date at all (Qt would take the
// time as midnight).
QDateTime TrailerDateTime(int year, int month, int day, int hour, int minute, int second) {
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid()) return QDateTime();
    return QDateTime(date, time);
}

int32_t Le32(const unsigned char* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

int16_t Le16(const unsigned char* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// Text up to the first zero byte, at most width bytes.
QString ZeroEnded(const unsigned char* p, int width) {
    int n = 0;
    while (n < width && p[n] != 0) ++n;
    return NarrowToWide(std::string(reinterpret_cast<const char*>(p), size_t(n)));
}

void Put16(unsigned char*& out, unsigned value) {
    *out++ = static_cast<unsigned char>(value & 0xFF);
    *out++ = static_cast<unsigned char>((value >> 8) & 0xFF);
}

}  // namespace

bool CImportQEL310Data::BinFits(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 data = f.size() - kTrailerSize;
    if (data < kBlockSize || data % kBlockSize != 0) return false;
    unsigned char count[4];
    if (!f.seek(f.size() - 4) || f.read(reinterpret_cast<char*>(count), 4) != 4) return false;
    const qint64 stated = Le32(count);
    if (stated > data / kBlockSize) return false;
    // Every data block of one recording carries the same marker.
    return CountMarkedBlocks(&f) >= (stated > 0 ? stated : data / kBlockSize);
}

int CImportQEL310Data::GetBlockCount(BlockCursor* cursor) { return int(cursor->dataLength / kBlockSize); }

int CImportQEL310Data::GetPatientInfoFromBIN(CCaseRecord* record) {
    const QFileInfo info(m_strSource);
    if (!info.exists()) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 0;
    }
    QFile f(m_strSource);
    unsigned char trailer[kTrailerSize];
    // A file too short to hold a trailer is as unreadable as one that cannot be opened.
    if (!f.open(QIODevice::ReadOnly) || f.size() < kTrailerSize || !f.seek(f.size() - kTrailerSize) ||
        f.read(reinterpret_cast<char*>(trailer), kTrailerSize) != kTrailerSize) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE43"), {}, m_strSource});
        return 0;
    }
    f.close();

    const unsigned char* pb = trailer + 1;  // L-1023
    record->m_strName = ZeroEnded(pb, 40);
    record->m_strPatientID = ZeroEnded(pb + 80, 10);
    record->m_nSex = int(static_cast<signed char>(pb[90]));
    record->m_nAge = Le16(pb + 91);
    const int birthYear = (pb[93] << 8) | pb[94];
    record->m_tBirthDate = TrailerDateTime(birthYear, pb[95], pb[96], pb[98], pb[99], pb[100]);
    record->m_nHeight = Le32(pb + 101);
    record->m_nWeight = Le16(pb + 105);

    const unsigned char* tail = trailer + kTrailerSize - 526;  // L-526
    record->m_strRemark = ZeroEnded(tail, 1);
    const unsigned char* st = tail + 2;  // L-524
    const int year = QDate::currentDate().year() / 1000 * 1000 + st[0];
    const QDateTime start = TrailerDateTime(year, st[1], st[2], st[3], st[4], st[5]);
    if (start.isValid()) {
        record->m_tRecordStart = start;
    } else {
        const QDateTime modified = info.lastModified();
        record->m_tRecordStart = modified.isValid() ? modified : QDateTime::currentDateTime();
        m_bStartInvented = true;
    }
    return 0;
}

bool CImportQEL310Data::IsEdfPlus(const QString& path) {
    QFile f(path);
    char mark[5] = {0, 0, 0, 0, 0};
    return f.open(QIODevice::ReadOnly) && f.seek(200) && f.read(mark, 5) == 5 && std::string(mark, 5) == "EDF+C";
}

int CImportQEL310Data::GetPatientInfoFromDT(CCaseRecord* record) {
    if (!QFileInfo::exists(m_strSource)) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 0;
    }
    if (IsEdfPlus(m_strSource)) return 0;
    ReadDtFields(m_strSource, record);
    return 0;
}

int CImportQEL310Data::CountMarkedBlocks(QFile* file) {
    if (!file->seek(0)) return 0;
    unsigned char block[kBlockSize];
    int count = 0;
    unsigned char marker = 0;
    while (file->read(reinterpret_cast<char*>(block), kBlockSize) == kBlockSize) {
        if (count == 0) marker = block[4];
        else if (block[4] != marker) break;
        ++count;
    }
    return count;
}

int CImportQEL310Data::BlocksOf(QFile* file) {
    unsigned char b[4];
    if (file->size() < 4 || !file->seek(file->size() - 4) || file->read(reinterpret_cast<char*>(b), 4) != 4) return 0;
    const int32_t count = Le32(b);
    return count > 0 ? int(count) : CountMarkedBlocks(file);
}

int CImportQEL310Data::GetRecordSeconds() {
    if (GetRecordingFileType(m_strSource) == 2 && !IsEdfPlus(m_strSource)) {
        CEdfFile f;
        if (!f.Open(m_strSource)) return 0;
        return int(std::min<int64_t>(f.Header().RecordCount(), INT32_MAX));
    }
    QFile f(m_strSource);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return BlocksOf(&f);
}

int CImportQEL310Data::PrepareRecorder(int) {
    RecorderCommands* commands = GetRecorderCommands();
    if (!commands || commands->SetRecorderClock() != 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (commands->SendRecorderCommandBB() != 0) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE62"), {}, {}});
        return -2;
    }
    return 0;
}

int CImportQEL310Data::GetPatientInfo(CCaseRecord* record) { return CImportData::GetPatientInfo(record); }

int CImportQEL310Data::WriteEdfHead(EDF_HEAD* header) {
    // Only a recording in the EDF layout carries the mark: byte 88 of a BIN
    // card is a sample byte, which must not switch off the filtering.
    if (GetRecordingFileType(m_strSource) != 1 && ProbeDataFileFormat(m_strSource) == 1)
        header->baseInfo[edf::kUnfilteredMarkOffset] = edf::kUnfilteredMark;
    CEdfFile f;
    return f.WriteHeader(m_strOutput, header) ? 0 : 1;
}

void CImportQEL310Data::OpenFirstBlock(BlockCursor* cursor) {
    if (!cursor->input) {
        cursor->input = std::make_unique<QFile>(m_strSource);
        if (!cursor->input->open(QIODevice::ReadOnly)) throw ImportError("the BIN file cannot be opened");
        const int blocks = BlocksOf(cursor->input.get());
        // The data never reach into the trailer.
        const qint64 room = std::max<qint64>(0, cursor->input->size() - kTrailerSize) / kBlockSize;
        cursor->dataLength = unsigned(std::min<qint64>(std::min<qint64>(blocks, room), UINT32_MAX / kBlockSize)) *
                             unsigned(kBlockSize);
        if (!cursor->input->seek(0)) throw ImportError("the BIN file cannot be read");
    }
    if (!cursor->output) OpenOutputForAppend(cursor, m_strOutput);
    if (cursor->dataLength < unsigned(kBlockSize)) throw ImportError("the BIN file holds no data block");
    if (cursor->buffer.empty()) cursor->buffer.resize(kBlockSize);
    if (cursor->Read(cursor->buffer.data(), kBlockSize) != kBlockSize)
        throw ImportError("the first block of the BIN file cannot be read");
    cursor->active = 1;
    ++cursor->blockCounter;
}

void CImportQEL310Data::ReadNextBlock(BlockCursor* cursor) {
    if (cursor->dataLength < cursor->InputPos() + kBlockSize) {
        WriteRecordCountAt(cursor, cursor->blockCounter);
        cursor->active = 0;
        return;
    }
    if (cursor->Read(cursor->buffer.data(), kBlockSize) != kBlockSize)
        throw ImportError(QStringLiteral("block %1 of the BIN file is cut short").arg(cursor->blockCounter).toStdString());
    cursor->active = 1;
    ++cursor->blockCounter;
}

void CImportQEL310Data::DecodeBlock(const unsigned char* b, unsigned char* record) {
    unsigned short s1[200], s2[50], s3[50];
    for (int g = 0; g < 50; ++g) {
        const unsigned char* p = b + 6 + 9 * g;
        s1[4 * g] = static_cast<unsigned short>(((p[0] & 0x0F) << 8) | p[1]);
        s1[4 * g + 1] = static_cast<unsigned short>(((p[0] >> 4) << 8) | p[2]);
        s1[4 * g + 2] = static_cast<unsigned short>(((p[3] & 0x0F) << 8) | p[4]);
        s1[4 * g + 3] = static_cast<unsigned short>(((p[3] >> 4) << 8) | p[5]);
        s2[g] = static_cast<unsigned short>(((p[6] & 0x0F) << 8) | p[7]);
        s3[g] = static_cast<unsigned short>(((p[6] >> 4) << 8) | p[8]);
    }
    const bool noHigh = b[491] == kNoHighParts;
    unsigned char* out = record;
    for (unsigned short v : s1) Put16(out, v);
    for (unsigned short v : s2) Put16(out, v);
    for (unsigned short v : s3) Put16(out, v);
    for (int k = 0; k < 5; ++k) Put16(out, noHigh ? b[461 + k] : (unsigned(b[491 + k]) << 8) | b[461 + k]);
    for (int k = 0; k < 5; ++k) Put16(out, noHigh ? b[456 + k] : (unsigned(b[491 + k] & 0x0F) << 12) | b[456 + k]);
    for (int k = 0; k < 5; ++k) Put16(out, b[466 + k]);
    for (unsigned short v : s1) Put16(out, v);
}

int CImportQEL310Data::ConvertBlock(BlockCursor* cursor) {
    unsigned char record[kEdfRecordValues * 2];
    DecodeBlock(cursor->buffer.data(), record);
    AppendOutput(cursor, record, sizeof(record));
    return 0;
}
