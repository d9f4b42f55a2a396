#pragma once

// Importer of the QEL320 recorder: a 4-byte file head, then numbered 278-byte
// records behind a sync word; five records make one second and one EDF data
// record of nine signals. The start comes from the file name.

#include "cases/import_data.h"

class CImportQEL320Data : public CImportData {
public:
    static constexpr int kFileHead = 4;
    static constexpr int kRecordSize = 278;
    static constexpr int kPayload = 274;
    static constexpr int kRecordsPerBlock = 5;
    static constexpr int kBlockBytes = kRecordSize * kRecordsPerBlock;  // 1390
    static constexpr int kEdfRecordValues = 625;
    static constexpr int kSequenceModulus = 65535;

    int GetBlockCount(BlockCursor* cursor) override;
    int GetPatientInfoFromDT(CCaseRecord* record) override;
    void GetStartTimeFromBIN(QDateTime* start) override;
    QString CardCutShort() const override;
    int GetPatientInfo(CCaseRecord* record) override;
    void OpenFirstBlock(BlockCursor* cursor) override;
    void ReadNextBlock(BlockCursor* cursor) override;
    int ConvertBlock(BlockCursor* cursor) override;
    // BIN: one second per whole block behind the file head; DT and HD as the base.
    int GetRecordSeconds() override;

    // True when the file's content is a QEL320 card: the first block's five
    // records behind their sync words carry the sequence numbers 0 to 4.
    static bool BinFits(const QString& path);

protected:
    int BinRecordBytes() const override { return kEdfRecordValues * 2; }

private:
    // Reads block number `index` (five records) into the cursor's buffer; throws on failure.
    void ReadBlock(BlockCursor* cursor, int index);
};
