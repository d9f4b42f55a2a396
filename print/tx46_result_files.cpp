// The six result files of a TX46 case and the SpO2 histogram shares.

#include "app/app_globals.h"
#include "print/tx46_print_view.h"
#include "results/result_cache_files.h"

QString CTX46PrintView::ResultFile(const char* name) const {
    return ResultFilePath(g_strCaseFolder, QString::fromLatin1(name));
}

// Streamed records: a missing, short or damaged file keeps the record whole.
void CTX46PrintView::ReadPatientInfo() {
    ReadResultRecord(ResultFile("patientInf.res"), &m_Report.PatientInfo, &StreamInPatientInfo);
}

void CTX46PrintView::ReadDuration() {
    ReadResultRecord(ResultFile("DurationTime.res"), &m_Report.Duration, &StreamInDuration);
}

void CTX46PrintView::ReadSpO2Result() {
    ReadResultRecord(ResultFile("spo2.res"), &m_Report.SpO2, &StreamInSpO2Result);
}

namespace {

// A raw block fills as far as the file reaches; the rest keeps its content.
template <typename B>
void ReadRawBlock(const QString& path, B* block, ResultInStream& (*streamIn)(ResultInStream&, B&)) {
    QByteArray bytes;
    if (!ReadWholeFile(path, &bytes, B::kSize)) return;
    ResultInStream in(bytes);
    streamIn(in, *block);
}

}  // namespace

void CTX46PrintView::ReadBreathStats() { ReadRawBlock(ResultFile("breath.res"), &m_BreathStats, &StreamInBreathStats); }

void CTX46PrintView::ReadPosStats() { ReadRawBlock(ResultFile("pos.res"), &m_PosStats, &StreamInPosStats); }

void CTX46PrintView::ReadPulseStats() { ReadRawBlock(ResultFile("pulse.res"), &m_PulseStats, &StreamInPulseStats); }

float CTX46PrintView::Ahi() const { return static_cast<float>(m_BreathStats.rec[5].perHour); }

double CTX46PrintView::GetSpO2HistogramFraction(int from, int to) const {
    const auto& bins = m_Report.SpO2.anHistogram;
    const int n = static_cast<int>(bins.size());
    // Summed in 64 bits: a night of counts never wraps.
    int64_t part = 0;
    for (int i = std::max(from + 1, 0); i <= std::min(to, n - 1); ++i) part += bins[static_cast<size_t>(i)];
    int64_t total = 0;
    for (int32_t b : bins) total += b;
    if (total == 0) return 0.0;
    return static_cast<double>(part) / static_cast<double>(total);
}
