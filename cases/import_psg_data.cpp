#include "cases/import_psg_data.h"

#include <QFileInfo>

#include "cases/case_record.h"
#include "cases/recorder_commands.h"

int CImportPSGData::GetPatientInfoFromDT(CCaseRecord* record) {
    if (!QFileInfo::exists(m_strSource)) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE2"), {}, m_strSource});
        return 0;
    }
    ReadDtFields(m_strSource, record);
    return 0;
}

int CImportPSGData::GetRecordSeconds() {
    if (GetRecordingFileType(m_strSource) == 2) {
        CEdfFile f;
        if (!f.Open(m_strSource)) return 0;
        return int(std::min<int64_t>(f.Header().RecordCount(), INT32_MAX));
    }
    // The recorder closes its files with the length in seconds.
    QFile f(m_strSource);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 4 || !f.seek(f.size() - 4)) return 0;
    unsigned char b[4];
    if (f.read(reinterpret_cast<char*>(b), 4) != 4) return 0;
    return int(int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24)));
}

int CImportPSGData::PrepareRecorder(int) {
    RecorderCommands* commands = GetRecorderCommands();
    if (!commands || commands->SetRecorderClock() != 0) return -1;
    if (commands->SendRecorderCommandBB() != 0) {
        ShowImportMessage({QStringLiteral("Message"), QStringLiteral("IDS_MESSAGE62"), {}, {}});
        return -2;
    }
    return 0;
}

int CImportPSGData::GetPatientInfo(CCaseRecord* record) { return CImportData::GetPatientInfo(record); }
