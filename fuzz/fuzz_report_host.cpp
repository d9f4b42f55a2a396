// The report host's inputs: the handed-over Cnf.start, the case's Rpt.res,
// res/all.evt and flt channel files and the report language file, read by
// the case loader and filled (into no template). The first byte of an input
// picks the file the rest becomes; the other files keep sound contents.
#include <QDir>
#include <QGuiApplication>
#include <cstdlib>

#include "Pourvin/src/case_report_loader.h"
#include "Pourvin/src/ini_reader.h"
#include "Pourvin/src/pourvin_app.h"
#include "fuzz/fuzz_support.h"

namespace {

QString Home() { return fuzz::Folder() + QStringLiteral("/home"); }
QString CaseFolder() { return Home() + QStringLiteral("/Case/1"); }

void Put(QByteArray& b, int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
void PutText(QByteArray& b, const QString& s) {
    Put(b, static_cast<int32_t>(s.size() * 2));
    b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}

QByteArray SoundReportData() {
    QByteArray b;
    for (int32_t v : {2026, 3, 14, 22, 10, 0, 2026, 3, 15, 6, 20, 0, 8, 10, 0}) Put(b, v);
    for (int i = 0; i < 9; ++i) PutText(b, i == 0 ? QStringLiteral("Wang Fang") : QString());
    for (int32_t v : {2, 1980, 5, 6, 45, 162, 58}) Put(b, v);
    const double bmi = 22.1;
    b.append(reinterpret_cast<const char*>(&bmi), 8);
    for (int size : {144, 440, 172, 320, 456, 200, 96}) b += QByteArray(size, '\0');
    return b;
}

QByteArray SoundEvents() {
    QByteArray b;
    Put(b, 1);
    Put(b, 0xFF0000);
    for (int i = 0; i < 10; ++i) Put(b, i);
    Put(b, 10);
    for (int i = 0; i < 13; ++i) Put(b, 0);
    PutText(b, QStringLiteral("type"));
    PutText(b, QStringLiteral("OSA"));
    Put(b, 1);
    for (int32_t v : {10, 0, 100500, 120900, 0}) Put(b, v);
    Put(b, 0);
    return b;
}

struct File {
    QString path;
    QByteArray sound;
};

std::vector<File>& Files() {
    static std::vector<File> files;
    return files;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    QDir().mkpath(CaseFolder() + QStringLiteral("/res"));
    QDir().mkpath(CaseFolder() + QStringLiteral("/flt"));
    QDir().mkpath(Home() + QStringLiteral("/RptLanguage"));
    const QByteArray cnf = QStringLiteral("[START]\nCasePath=%1/\nLanguage=English\n[PATINF]\nHospital=City\n"
                                          "[CHANINF]\nSpO2_Samples=1\nPulse_Samples=1\nPos_Samples=1\n"
                                          "[AnaSection]\nNum=1\nbeg1=0\nend1=29400\n")
                               .arg(CaseFolder())
                               .toUtf8();
    QByteArray samples;
    for (int i = 0; i < 600; ++i) {
        const int16_t v = static_cast<int16_t>(90 + i % 8);
        samples.append(reinterpret_cast<const char*>(&v), 2);
    }
    Files() = {
        {Home() + QStringLiteral("/Cnf.start"), cnf},
        {CaseFolder() + QStringLiteral("/Rpt.res"), SoundReportData()},
        {CaseFolder() + QStringLiteral("/res/all.evt"), SoundEvents()},
        {CaseFolder() + QStringLiteral("/flt/SpO2.flt"), samples},
        {CaseFolder() + QStringLiteral("/flt/Position.flt"), samples},
        {Home() + QStringLiteral("/RptLanguage/English.rlng"),
         QByteArray("[Total]\nSupine=Supine\n[1]\n5.6=Title\n3.1=x++y\n")},
    };
    for (const File& f : Files()) Write(f.path, f.sound);
    setenv("VANTORIX_HOME", QFile::encodeName(Home()).constData(), 1);
    static pourvin::PourvinApp pourvin;
    pourvin.InitInstance();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const File& file = Files()[data[0] % Files().size()];
    Write(file.path, fuzz::Bytes(data + 1, size - 1));
    {
        pourvin::CaseReportLoader loader;
        loader.LoadRpt(nullptr, nullptr);
        loader.FillReport();
        const pourvin::IniReader ini(file.path);
        for (const QString& section : ini.Sections(4096))
            for (const QString& key : ini.Keys(section, 4096)) (void)ini.ReadInt(section, key, 0);
    }
    Write(file.path, file.sound);
    return 0;
}
