#include "print/qel_rate_line.h"

#include <QFile>
#include <cmath>
#include <cstring>

#include "app/language_texts.h"

using namespace platform;

namespace {
QString Text(const char* key) { return LoadLangString(QString::fromLatin1(key), QStringLiteral("Report")); }
}  // namespace

bool ReadHeartRateFile(const QString& path, QelHeartRateFile* out) {
    if (!out) return false;
    *out = QelHeartRateFile();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // Bytes the file lacks stay zero, a value cut short keeps what is there.
    char block[44] = {};
    const QByteArray bytes = file.read(44);
    std::memcpy(block, bytes.constData(), static_cast<size_t>(bytes.size()));
    for (int i = 0; i < 11; ++i) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b) v |= static_cast<uint32_t>(static_cast<uint8_t>(block[i * 4 + b])) << (8 * b);
        out->values[i] = static_cast<int32_t>(v);
    }
    return true;
}

QString SampleIndexTimeText(const QDateTime& begin, uint32_t index, int samplesPerSecond) {
    if (samplesPerSecond <= 0 || !begin.isValid()) return QString();
    const qint64 seconds = static_cast<qint64>(std::trunc(static_cast<double>(index) / samplesPerSecond + 0.5));
    const QDateTime at = begin.addSecs(seconds);
    return QString::asprintf("%02dd", at.date().day()) + at.time().toString(QStringLiteral("HH:mm:ss"));
}

QelPageItems LayoutQelRateLine(const QelRateLine& line, const CRect& box, bool pulseLayout) {
    const int W = box.right - box.left, h = box.bottom - box.top, r = h / 6;
    const int y = box.top + r;
    auto fx = [&](double f) { return QelFractionX(f, W, box.left); };
    QelPageItems items;
    items.Frame(box.left, box.top, box.right, box.bottom);
    items.Text(box.left + r, y, line.title);
    items.Text(fx(0.16666666666666666), y, QelLabelled(Text("IDS_REPORT36"), line.maximum));
    items.Text(fx(0.3428571428571428), y, QelLabelled(Text("IDS_REPORT37"), line.maximumTime));
    items.Text(fx(pulseLayout ? 0.5166666666666666 : 0.5333333333333333), y,
               QelLabelled(Text("IDS_REPORT38"), line.minimum));
    items.Text(fx(0.65), y, QelLabelled(Text("IDS_REPORT37"), line.minimumTime));
    items.Text(box.left + 5 * W / 6, y, QelLabelled(Text("IDS_REPORT32"), line.average));
    return items;
}

QelRateLine HeartRateLine(const QString& caseFolder, const QDateTime& recordBegin, int ecgSamplesPerSecond) {
    // The figures of the artefact-free pulse samples, when the results hold
    // them: the ECG analysis' extremes can lie inside a movement artefact.
    const QString pulsePath = ResultFilePath(caseFolder, QStringLiteral("Pulse.res"));
    if (QFile::exists(pulsePath)) {
        QelPulseResult p;
        ReadResultRecord(pulsePath, &p, StreamInQelPulseResult);
        if (p.nMaxPulse > 0) {
            QelRateLine line;
            line.title = Text("IDS_HR");
            line.maximum = QString::number(p.nMaxPulse);
            line.maximumTime = p.strMaxPulseTime;
            line.minimum = QString::number(p.nMinPulse);
            line.minimumTime = p.strMinPulseTime;
            line.average = QString::number(p.nAvgPulse);
            return line;
        }
    }
    QelHeartRateFile hr;
    ReadHeartRateFile(ResultFilePath(caseFolder, QStringLiteral("HR.res")), &hr);
    QelRateLine line;
    line.title = Text("IDS_HR");
    line.maximum = QString::number(hr.Maximum());
    line.maximumTime = SampleIndexTimeText(recordBegin, hr.MaximumIndex(), ecgSamplesPerSecond);
    line.minimum = QString::number(hr.Minimum());
    line.minimumTime = SampleIndexTimeText(recordBegin, hr.MinimumIndex(), ecgSamplesPerSecond);
    line.average = QString::number(hr.Average());
    return line;
}

QelRateLine PulseRateLine(const QString& caseFolder, const QString& project, QelPulseResult* record) {
    QelPulseResult local;
    QelPulseResult* p = record ? record : &local;
    ReadResultRecord(ResultFilePath(caseFolder, QStringLiteral("Pulse.res")), p, StreamInQelPulseResult);
    QelRateLine line;
    line.title = Text(project == QLatin1String("QEL320") ? "IDS_HR" : "IDS_REPORT35");
    line.maximum = QString::number(p->nMaxPulse);
    line.maximumTime = p->strMaxPulseTime;
    line.minimum = QString::number(p->nMinPulse);
    line.minimumTime = p->strMinPulseTime;
    line.average = QString::number(p->nAvgPulse);
    return line;
}
