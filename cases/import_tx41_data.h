#pragma once

// Importer of the TX41 recorder: 256-byte BIN blocks, one a second, whose
// bytes 4-227 are one EDF data record; the start date in the first block.

#include "cases/import_data.h"

class CImportTX41Data : public CImportData {
public:
    static constexpr int kBlockSize = 256;
    static constexpr int kRecordOffset = 4;
    static constexpr int kRecordBytes = 224;

    int GetBlockCount(BlockCursor* cursor) override;
    int GetPatientInfoFromBIN(CCaseRecord* record) override;
    int GetPatientInfoFromDT(CCaseRecord* record) override;
    int GetRecordSeconds() override;
    QString CardCutShort() const override;
    int GetPatientInfo(CCaseRecord* record) override;
    void OpenFirstBlock(BlockCursor* cursor) override;
    void ReadNextBlock(BlockCursor* cursor) override;
    int ConvertBlock(BlockCursor* cursor) override;

    // True when the file's content is a TX41 card: whole 256-byte blocks, a
    // recording start in the first block (or a start in the file name), and
    // the same start bytes in the blocks looked at (second, middle, last).
    static bool BinFits(const QString& path);
    // The recording start of bytes 246-255 of a block; invalid when they hold none.
    static QDateTime BlockStart(const unsigned char* startBytes);

protected:
    int BinRecordBytes() const override { return kRecordBytes; }
};
