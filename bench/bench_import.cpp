// Import of an 8-hour night per model, beside a plain read of the card's files
// and a plain copy of them. The counter "vs_plain_read" is the import time
// divided by the read time.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>

#include "cases/import_data.h"
#include "tools/fixtures/fixtures.h"

namespace {

class NightSettings : public ImportSettings {
public:
    explicit NightSettings(const fixtures::Night& night) {
        for (const auto& c : night.channels) {
            ImportChannel ic;
            ic.Name = c.plan.label;
            ic.PysiDim = c.plan.unit;
            ic.PhysiMin = c.plan.physMin;
            ic.PhysiMax = c.plan.physMax;
            ic.DigiMin = c.plan.digMin;
            ic.DigiMax = c.plan.digMax;
            ic.Samples = c.plan.rate;
            m_channels.push_back(ic);
            m_styles << (c.plan.label == QLatin1String("PR") ? QStringLiteral("Pulse") : c.plan.label);
        }
    }
    std::vector<ImportChannel> Channels() const override { return m_channels; }
    int GetChannelIdByName(const QString& name) const override {
        for (int i = 0; i < m_styles.size(); ++i)
            if (m_styles[i].compare(name, Qt::CaseInsensitive) == 0) return i + 1;
        return -1;
    }

private:
    std::vector<ImportChannel> m_channels;
    QStringList m_styles;
};

struct Card {
    QString model;
    QString source;
    QStringList files;  // everything the import reads
    std::unique_ptr<NightSettings> settings;
    double plainSeconds = 0;
};

QTemporaryDir& Folder() {
    static QTemporaryDir dir;
    return dir;
}

double PlainRead(const QStringList& files) {
    std::vector<char> buffer(1 << 20);
    const auto t0 = std::chrono::steady_clock::now();
    qint64 total = 0;
    for (const QString& f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) continue;
        qint64 n;
        while ((n = file.read(buffer.data(), qint64(buffer.size()))) > 0) total += n;
    }
    benchmark::DoNotOptimize(total);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

Card& GetCard(const char* model, fixtures::SourceKind kind) {
    static std::map<QString, Card> cards;
    const QString key = QString::fromLatin1(model) + QString::number(int(kind));
    auto it = cards.find(key);
    if (it != cards.end()) return it->second;
    fixtures::NightPlan plan;
    plan.model = model;
    plan.kind = kind;
    plan.hours = 8;
    plan.seed = 42;
    plan.noise = true;
    const fixtures::Night night = fixtures::Generate(plan);
    Card card;
    card.model = model;
    const QString folder = Folder().filePath(key);
    card.source = fixtures::WriteCard(night, folder);
    if (kind == fixtures::SourceKind::Hd) {
        for (const QString& f : QDir(folder).entryList({"*.hd", "*.seg", "*.SEG"}, QDir::Files))
            card.files << QDir(folder).filePath(f);
    } else {
        card.files << card.source;
    }
    card.settings = std::make_unique<NightSettings>(night);
    double best = 1e9;
    for (int i = 0; i < 3; ++i) best = std::min(best, PlainRead(card.files));
    card.plainSeconds = best;
    return cards.emplace(key, std::move(card)).first->second;
}

void BM_Import(benchmark::State& state, const char* model, fixtures::SourceKind kind) {
    Card& card = GetCard(model, kind);
    RegisterImportClasses();
    SetRecorderSettleTime(0);
    SetImportSettings(card.settings.get());
    SetImportMessageSink([](const ImportMessage&) {});
    const QString out = Folder().filePath(QStringLiteral("out.dt"));
    double total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);  // the import run always writes into an empty staging folder
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        ProcessJob job;
        ImporterFactory factory;
        const int r = factory.ImportRecording(card.model, card.source, out, QByteArray(256, ' '), job);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (r != 1) {
            state.SkipWithError("import failed");
            break;
        }
    }
    if (state.iterations() > 0) {
        state.counters["plain_read_ms"] = card.plainSeconds * 1000;
        state.counters["vs_plain_read"] = total / double(state.iterations()) / card.plainSeconds;
    }
    SetImportSettings(nullptr);
    QFile::remove(out);
}

void BM_PlainRead(benchmark::State& state, const char* model, fixtures::SourceKind kind) {
    Card& card = GetCard(model, kind);
    for (auto _ : state) benchmark::DoNotOptimize(PlainRead(card.files));
}

// For scale: reading the card and writing the same bytes to a new file, the
// least an import that writes a recording of the card's size can cost.
void BM_PlainCopy(benchmark::State& state, const char* model, fixtures::SourceKind kind) {
    Card& card = GetCard(model, kind);
    const QString out = Folder().filePath(QStringLiteral("copy.bin"));
    std::vector<char> buffer(1 << 20);
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(out);
        state.ResumeTiming();
        QFile dst(out);
        if (!dst.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write");
            break;
        }
        for (const QString& f : card.files) {
            QFile src(f);
            if (!src.open(QIODevice::ReadOnly)) continue;
            qint64 n;
            while ((n = src.read(buffer.data(), qint64(buffer.size()))) > 0) dst.write(buffer.data(), n);
        }
        dst.close();
    }
    QFile::remove(out);
}

using fixtures::SourceKind;
BENCHMARK_CAPTURE(BM_PlainRead, TX41_BIN, "TX41", SourceKind::Bin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainCopy, TX41_BIN, "TX41", SourceKind::Bin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, TX41_BIN, "TX41", SourceKind::Bin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, QEL320_BIN, "QEL320", SourceKind::Bin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainCopy, QEL320_BIN, "QEL320", SourceKind::Bin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, QEL320_BIN, "QEL320", SourceKind::Bin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, PSG_DT, "PSG", SourceKind::Dt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainCopy, PSG_DT, "PSG", SourceKind::Dt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, PSG_DT, "PSG", SourceKind::Dt)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainRead, PSG_HD, "PSG", SourceKind::Hd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlainCopy, PSG_HD, "PSG", SourceKind::Hd)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, PSG_HD, "PSG", SourceKind::Hd)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
