#pragma once

// A program folder with one handed-over case, written byte by byte from the
// file layouts (not through the readers under test): Cnf.start, the case's
// Rpt.res, res/all.evt and the flt channel files, with the shipped template
// and report language files.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "tests/support/temp_dir.h"

namespace pvtest {

inline void PutInt(QByteArray& b, int32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); }
inline void PutDouble(QByteArray& b, double v) { b.append(reinterpret_cast<const char*>(&v), 8); }
inline void PutString(QByteArray& b, const QString& s) {
    PutInt(b, static_cast<int32_t>(s.size() * 2));
    b.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
}
template <class T>
void PutAt(QByteArray& block, int offset, T v) {
    std::memcpy(block.data() + offset, &v, sizeof v);
}

struct RptBytes {
    // Recording begin and end, then the length's hours, minutes and seconds.
    std::array<int32_t, 15> head{2026, 3, 14, 22, 10, 0, 2026, 3, 15, 6, 20, 0, 8, 10, 0};
    std::array<QString, 9> strings{QStringLiteral("Wang Fang"), QStringLiteral("P-1024"), {}, {}, {}, {}, {},
                                   QStringLiteral("Dr. Li"), QStringLiteral("Dr. Zhao")};
    std::array<int32_t, 7> ints{2, 1980, 5, 6, 45, 162, 58};
    double bmi = 22.1;
    std::array<QByteArray, 7> blocks{QByteArray(144, 0), QByteArray(440, 0), QByteArray(172, 0), QByteArray(320, 0),
                                     QByteArray(456, 0), QByteArray(200, 0), QByteArray(96, 0)};

    QByteArray Bytes() const {
        QByteArray b;
        for (int32_t v : head) PutInt(b, v);
        for (const QString& s : strings) PutString(b, s);
        for (int32_t v : ints) PutInt(b, v);
        PutDouble(b, bmi);
        for (const QByteArray& block : blocks) b += block;
        return b;
    }
};

struct EvtType {
    int32_t markId = 0;
    QString name;
    std::vector<std::array<int32_t, 5>> events;  // type, flag, begin ms, end ms, parameter
};

inline QByteArray EvtBytes(const std::vector<EvtType>& types) {
    QByteArray b;
    PutInt(b, static_cast<int32_t>(types.size()));
    for (const EvtType& t : types) {
        PutInt(b, 0xFF0000);
        for (int i = 0; i < 10; ++i) PutInt(b, i);
        PutInt(b, t.markId);
        for (int i = 0; i < 3; ++i) PutInt(b, 0);
        for (int i = 0; i < 10; ++i) PutInt(b, 0);
        PutString(b, QStringLiteral("type"));
        PutString(b, t.name);
        PutInt(b, static_cast<int32_t>(t.events.size()));
        for (const auto& e : t.events)
            for (int32_t v : e) PutInt(b, v);
        PutInt(b, 0);
    }
    return b;
}

inline QByteArray Samples(const std::vector<int16_t>& v) {
    return QByteArray(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size() * 2));
}

inline bool WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A program folder with the shipped report files and a case folder Case/7.
struct ProgramFolder {
    vtest::TempDir dir;
    QString home = dir.file("home");
    QString caseFolder = home + "/Case/7";

    ProgramFolder() {
        QDir().mkpath(caseFolder + "/res");
        QDir().mkpath(caseFolder + "/flt");
        for (const char* f : {"RptTemplate/Report_TX46.rptf", "RptLanguage/English.rlng", "RptLanguage/Chinese.rlng"}) {
            QDir().mkpath(QFileInfo(home + "/" + f).absolutePath());
            QFile::copy(vtest::SourceHome() + "/" + f, home + "/" + f);
        }
    }

    // Cnf.start as the case window writes it (keys beyond the given ones kept).
    void WriteCnf(const std::map<QString, QString>& start = {}, int spo2Rate = 1, int pulseRate = 1, int posRate = 1) const {
        QString text = QStringLiteral("[START]\nCasePath=%1/\nRootPath=%2/\nLanguage=English\nTitle=Wang Fang\n").arg(caseFolder, home);
        for (const auto& [k, v] : start) text.replace(QRegularExpression("\n" + k + "=[^\n]*"), "\n" + k + "=" + v);
        text += QStringLiteral("[PATINF]\nDepartment=Sleep lab\nHospital=City Hospital\nHospitalID=H-88\nBedID=12\n");
        text += QStringLiteral("[CHANINF]\nSpO2_Samples=%1\nPulse_Samples=%2\nPos_Samples=%3\n").arg(spo2Rate).arg(pulseRate).arg(posRate);
        text += QStringLiteral("[AnaSection]\nNum=1\nbeg1=0\nend1=29400\n");
        WriteFile(home + "/Cnf.start", text.toUtf8());
    }
};

}  // namespace pvtest
