#pragma once

// A case folder with a small EDF+ recording "GET_WAVE.dt" for the shell's
// open-case tests.

#include <QDir>
#include <QFile>
#include <QStringList>
#include <vector>

#include "cases/edf_file.h"

namespace shelltest {

// Writes "<folder>/GET_WAVE.dt" with the labels (each 'rate' samples a
// 1-second record, 'records' records); duration is the record duration text.
inline bool WriteRecording(const QString& folder, const QStringList& labels, int rate = 10, int records = 30,
                           const QString& duration = QStringLiteral("1"), bool unfilteredMark = true) {
    QDir().mkpath(folder);
    EDF_HEAD head;
    head.Reset();
    const int ns = static_cast<int>(labels.size());
    head.SetField(edf::kVersion, QStringLiteral("0"));
    head.SetField(edf::kPatientId, QStringLiteral("TEST PATIENT"));
    head.SetField(edf::kStartDate, QStringLiteral("05.12.26"));
    head.SetField(edf::kStartTime, QStringLiteral("22.30.00"));
    head.SetField(edf::kHeaderBytes, QString::number(256 * (ns + 1)));
    head.SetField(edf::kRecordDuration, duration);
    head.SetField(edf::kSignalCount, QString::number(ns));
    if (unfilteredMark) head.baseInfo[edf::kUnfilteredMarkOffset] = edf::kUnfilteredMark;
    head.AllocSignals(ns);
    for (int i = 0; i < ns; ++i) {
        head.SetSignalField(edf::kLabel, i, labels[i]);
        head.SetSignalField(edf::kPhysicalMinimum, i, QStringLiteral("-100"));
        head.SetSignalField(edf::kPhysicalMaximum, i, QStringLiteral("100"));
        head.SetSignalField(edf::kDigitalMinimum, i, QStringLiteral("-32768"));
        head.SetSignalField(edf::kDigitalMaximum, i, QStringLiteral("32767"));
        head.SetSignalField(edf::kSamplesPerRecord, i, QString::number(rate));
    }
    CEdfFile edf;
    if (!edf.WriteHeader(folder + QStringLiteral("/GET_WAVE.dt"), &head)) return false;
    std::vector<int16_t> record(static_cast<size_t>(ns * rate));
    for (int r = 0; r < records; ++r) {
        for (size_t k = 0; k < record.size(); ++k) record[k] = static_cast<int16_t>((r * 37 + k * 11) % 2000 - 1000);
        if (!edf.AppendRecords(record.data(), static_cast<qint64>(record.size() * 2))) return false;
    }
    const bool ok = edf.WriteRecordCount(records);
    edf.Close();
    return ok;
}

inline QStringList SevenLabels() {
    return {QStringLiteral("Flow "), QStringLiteral("Thorax"), QStringLiteral("Abdom"), QStringLiteral("SpO2"),
            QStringLiteral("Pulse"), QStringLiteral("Pos"), QStringLiteral("Snore  ")};
}

inline QStringList FourLabels() {
    return {QStringLiteral("Flow"), QStringLiteral("SpO2"), QStringLiteral("Pulse"), QStringLiteral("Pos")};
}

}  // namespace shelltest

#include <QCoreApplication>
#include <QTest>

#include "app/command_ids.h"
#include "app/ini_profile_file.h"
#include "shell/main_frame.h"
#include "shell/qel_psg_app.h"
#include "cases/case_record.h"
#include "cases/edf_to_raw_converter.h"
#include "cases/ui/case_delete_dlg.h"
#include "tests/shell/shell_test_home.h"

namespace shelltest {

// The chosen case's record with some fields changed, as the case library
// would leave it.
template <class Change>
void ChangePatientInfo(Change change) {
    CCaseRecord record = g_patientInfo;
    change(record);
    SetPatientInfo(record);
}


// Processing for the tests: the folders and the filtered channel files made
// straight from the recording, as for a recording that needs no filtering.
inline CaseProcessing SplitOnlyProcessing() {
    CaseProcessing p;
    p.process = [](const QString& folder, std::atomic<int>*) {
        MakeDirectory(folder + QStringLiteral("raw"));
        MakeDirectory(folder + QStringLiteral("flt"));
        MakeDirectory(folder + QStringLiteral("res"));
        CEdfToRawConverter converter;
        return converter.Convert(folder + QStringLiteral("GET_WAVE.dt"), folder + QStringLiteral("flt"),
                                 QStringLiteral("flt"));
    };
    return p;
}

// Restores the dialogs' default processing at the end of a test.
struct ProcessingScope {
    explicit ProcessingScope(const CaseProcessing& p) { SetCaseProcessing(p); }
    ~ProcessingScope() { SetCaseProcessing(CaseProcessing()); }
};

// A started program on the home with case `id` chosen (recording begin and end).
struct CaseApp {
    explicit CaseApp(int id = 12) {
        IniProfileFile(home.ini()).WriteInt(QStringLiteral("Globalset"), QStringLiteral("freeLogin"), 1);
        app.InitInstance();
        CCaseRecord record;
        record.m_nOrderID = id;
        record.m_strName = QStringLiteral("Li Ming");
        record.m_tRecordStart = QDateTime(QDate(2026, 12, 5), QTime(22, 30, 0));
        record.m_tRecordEnd = record.m_tRecordStart.addSecs(30);
        SetPatientInfo(record);
    }
    ~CaseApp() { app.ExitInstance(); }
    QString CaseFolder() const { return home.path() + QStringLiteral("/Case/%1/").arg(g_patientInfo.m_nOrderID); }
    // Posts WM_USER+201 and lets it run.
    void OpenCase() {
        PostMainFrameMessage(WM_OPEN_CASE);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }
    Home home;
    CQelPsgApp app;
};

}  // namespace shelltest
