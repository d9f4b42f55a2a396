#pragma once

// A small case for the report computations: channel files written from given
// samples, a settings set with their channel records, an event store and a
// case record, on the shipped program folder (for the language texts).

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <map>
#include <vector>

#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "cases/case_record.h"
#include "results/report_inputs.h"
#include "tests/support/temp_dir.h"

class ReportCaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldHome = qgetenv("VANTORIX_HOME");
        qputenv("VANTORIX_HOME", vtest::SourceHome().toUtf8());
        g_strLanguage = g_strAppliedLanguage = QStringLiteral("English");
        g_strConfigPath.clear();
        QDir(m_dir.path()).mkpath(QStringLiteral("flt"));
        QDir(m_dir.path()).mkpath(QStringLiteral("res"));
        m_settings.m_SpO2Params.MinSpO2 = 50;
        m_settings.m_SpO2Params.MaxSpO2 = 100;
        m_settings.m_SpO2Params.MildThres = 90;
        m_settings.m_SpO2Params.ModerateThres = 85;
        m_settings.m_SpO2Params.SevereThres = 80;
        m_settings.m_FlowParams.MildThres = 5;
        m_settings.m_FlowParams.ModerateThres = 15;
        m_settings.m_FlowParams.SevereThres = 30;
        m_record.m_tRecordStart = QDateTime(QDate(2026, 12, 5), QTime(22, 30, 0));
        m_record.m_tRecordEnd = m_record.m_tRecordStart.addSecs(3600);
    }

    void TearDown() override {
        g_caseFiles.Reset();
        if (m_oldHome.isEmpty())
            qunsetenv("VANTORIX_HOME");
        else
            qputenv("VANTORIX_HOME", m_oldHome);
    }

    QString Folder() const { return m_dir.path() + '/'; }

    // A channel file "<name>.flt" of 16-bit samples and its channel record.
    void AddChannel(const QString& name, int rate, const std::vector<int16_t>& samples) {
        QFile f(m_dir.file(QStringLiteral("flt/") + name + QStringLiteral(".flt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * 2));
        ChannelInfo info;
        info.ID = static_cast<int>(m_settings.m_ChannelList.m_vecChannels.size()) + 1;
        info.Name = name;
        info.Samples = rate;
        m_settings.m_ChannelList.m_vecChannels.push_back(info);
    }

    // The channel files mapped as the open case's.
    void MapChannels() {
        std::vector<CaseChannel> channels;
        for (const ChannelInfo& c : m_settings.m_ChannelList.m_vecChannels) channels.push_back({c.ID, c.Name, c.Samples});
        g_caseFiles.Reset();
        g_caseFiles.SetChannels(channels);
        g_caseFiles.SetFolder(m_dir.file(QStringLiteral("flt")));
        ASSERT_EQ(g_caseFiles.BuildFilterFileList(), 1);
        ASSERT_EQ(g_caseFiles.OpenMappings(0, 0), 0);
    }

    void Event(int type, int beginMs, int endMs, int param = 0, int flag = 1) {
        ASSERT_TRUE(m_store.AddAnalysisEvent(EventRecord{type, flag, beginMs, endMs, param}));
    }

    // An apnea as the analyses store it: the generic record and the typed one.
    void StoredApnea(int type, int beginMs, int endMs, int param = 0) {
        Event(m_codes.Apnea, beginMs, endMs, param);
        Event(type, beginMs, endMs, param);
    }

    void WriteRes(const QString& name, const QByteArray& bytes) {
        QFile f(m_dir.file(QStringLiteral("res/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    ReportInputs Inputs() {
        ReportInputs in;
        in.caseFolder = Folder();
        in.record = &m_record;
        in.events = &m_store;
        in.settings = &m_settings;
        in.codes = &m_codes;
        in.recordLengthSec = m_lengthSec;
        in.message = [this](const QString& t) { m_messages << t; };
        return in;
    }

    static std::vector<int16_t> Constant(size_t n, int16_t v) { return std::vector<int16_t>(n, v); }

    vtest::TempDir m_dir;
    CGlobalTX41Set m_settings;
    EventStore m_store;
    EventMarkCodes m_codes;
    CCaseRecord m_record;
    int32_t m_lengthSec = 3600;
    QStringList m_messages;

private:
    QByteArray m_oldHome;
};
