#pragma once

// Importer of the QEL310 recorder. Its BIN file holds 512-byte blocks of
// packed twelve-bit samples, one a second, and ends in a 1024-byte trailer
// with the patient block, the recording start and the number of blocks. Each
// block becomes one EDF data record of seven signals (the seventh repeats the
// first). Before it reads a card it sets the recorder's clock and sends 0xBB.

#include "cases/import_data.h"

class CImportQEL310Data : public CImportData {
public:
    static constexpr int kBlockSize = 512;
    static constexpr int kTrailerSize = 1024;
    static constexpr int kEdfRecordValues = 515;  // 200 + 50 + 50 + 5 + 5 + 5 + 200
    static constexpr unsigned char kNoHighParts = 0xBB;

    int GetBlockCount(BlockCursor* cursor) override;
    int GetPatientInfoFromBIN(CCaseRecord* record) override;
    int GetPatientInfoFromDT(CCaseRecord* record) override;
    int GetRecordSeconds() override;
    int PrepareRecorder(int mode) override;
    int GetPatientInfo(CCaseRecord* record) override;
    int WriteEdfHead(EDF_HEAD* header) override;
    void OpenFirstBlock(BlockCursor* cursor) override;
    void ReadNextBlock(BlockCursor* cursor) override;
    int ConvertBlock(BlockCursor* cursor) override;

    // One block's data record: 515 little-endian 16-bit values.
    static void DecodeBlock(const unsigned char* block, unsigned char* record);
    // True when the file's content is a QEL310 card: whole 512-byte blocks
    // before the 1024-byte trailer, a trailer block count that the file can
    // hold, and block 0's recording marker in every data block.
    static bool BinFits(const QString& path);
    // The number of leading whole blocks whose byte 4 equals block 0's.
    static int CountMarkedBlocks(QFile* file);

protected:
    int BinRecordBytes() const override { return kEdfRecordValues * 2; }

private:
    // The trailer's block count (0 or below: the marker count).
    static int BlocksOf(QFile* file);
    // True for a DT file that carries "EDF+C" at offset 200.
    static bool IsEdfPlus(const QString& path);
};
