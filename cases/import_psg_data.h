#pragma once

// Importer of the PSG model: DT and HD recordings only (no BIN format); before
// it reads a card it sets the recorder's clock and sends 0xBB.

#include "cases/import_data.h"

class CImportPSGData : public CImportData {
public:
    int GetPatientInfoFromDT(CCaseRecord* record) override;
    int GetRecordSeconds() override;
    int PrepareRecorder(int mode) override;
    int GetPatientInfo(CCaseRecord* record) override;
};
