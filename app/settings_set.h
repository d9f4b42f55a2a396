#pragma once

// The settings set: the configuration of the current recorder model that every
// window, analysis and report reads (hospital information, channel list, event
// types and their texts, display styles, folders, analysis parameters and two
// switches of SysSetting.ini). One subclass per model; exactly one instance
// exists, held in g_pSettingsSet.

#include <QString>
#include <vector>

#include "app/analysis_params.h"
#include "app/channel_settings.h"
#include "app/hospital_info.h"
#include "app/language_texts.h"
#include "app/mark_settings.h"
#include "app/show_chan_style.h"

class TiXmlDocument;

// The configuration file's place under the program folder.
extern const QString g_strConfigFile;

class CSettingsSet {
public:
    CSettingsSet();
    virtual ~CSettingsSet() = default;
    CSettingsSet(const CSettingsSet&) = delete;
    CSettingsSet& operator=(const CSettingsSet&) = delete;

    // LoadCommon, then the model's own readers, the file parsed once for all. Returns 1.
    virtual int load(const QString& path);
    // SaveCommon, then the model's own writers. Returns 1.
    virtual int save(const QString& path) { return SaveCommon(path); }

    // Stores the path in g_strConfigPath, then reads the language name,
    // hospital information, channel list, event types, display styles (with
    // the default backgrounds), SpO2 and airflow parameters, and the switches
    // of SysSetting.ini. A missing or broken file leaves those members empty.
    int LoadCommon(const QString& path);
    // The same from the file already parsed (null: each part reads the path).
    int LoadCommon(const QString& path, const TiXmlDocument* config);
    // Writes every part back (empty path: g_strConfigPath). Returns 1.
    int SaveCommon(const QString& path);

    // Copies the first channel whose Name matches without regard to case;
    // leaves the record unchanged when none does.
    void GetChannelInfoByName(ChannelInfo& out, const QString& name) const;
    // "All" for 0; else the Name of the first display style with that ID; empty when none.
    QString GetChannelNameById(int id) const;
    // 0 for exactly "All"; else the ID of the first display style whose Name
    // matches without regard to case; -1 when none.
    int GetChannelIdByName(const QString& name) const;
    // Filter coefficients of the named channel (exact name) of the current
    // model, from g_strConfigPath. False, with the outputs untouched, when the
    // model word is empty or the channel or its filter element is missing.
    // designRate, when given, gets the filter element's "Samples": the rate
    // the coefficients were made for (0 when the element does not say).
    bool ReadChannelFilter(const QString& name, std::vector<double>& numerator, std::vector<double>& denominator,
                           int& count, int* designRate = nullptr) const;
    // The same from a configuration document already loaded, so that a
    // processing parses the file once for all its channels.
    bool ReadChannelFilter(const TiXmlDocument& config, const QString& name, std::vector<double>& numerator,
                           std::vector<double>& denominator, int& count, int* designRate = nullptr) const;
    // Appends the model's "ConnectMarkID" ids (except -1), then the MarkIDs of
    // the user's own event types (NameType ReadOnly 0), from g_strConfigPath.
    void ReadMarkChannelLinks(const QString& model, std::vector<int>& ids) const;

    // The model's own parameter records; null for a model without them.
    virtual SnoreParams* GetSnoreParams() { return nullptr; }
    virtual HrParams* GetHrParams() { return nullptr; }
    // The class's model word ("TX41", "PSG", "QEL310", "QEL320").
    virtual QString ModelName() const { return QString(); }

    // The switches kept in [Globalset] of SysSetting.ini (the key in place of
    // the attribute), in file order.
    static settings::FieldTable<CSettingsSet> IniSwitches();

    HospitalInfo m_HospitalInfo;
    ChannelList m_ChannelList;
    MarkSettings m_MarkSettings;
    LanguageTexts m_LanguageTexts;  // the texts of the event types
    CShowChanStyle m_ShowChanStyle;
    QString m_strTempFolder;
    QString m_strCaseRoot;
    SpO2Params m_SpO2Params;
    FlowParams m_FlowParams;
    int m_nTestMode = 0;
    int m_nShowRR = 0;

protected:
    // The model's own records, read after the common ones from the same document.
    virtual void LoadOwn(const QString& path, const TiXmlDocument* config) {
        (void)path;
        (void)config;
    }
};

using SettingsSet = CSettingsSet;

class CGlobalTX41Set : public CSettingsSet {
public:
    int save(const QString& path) override;
    QString ModelName() const override { return QStringLiteral("TX41"); }
};

class CGlobalPSGSet : public CSettingsSet {
public:
    int save(const QString& path) override;
    SnoreParams* GetSnoreParams() override { return &m_SnoreParams; }
    QString ModelName() const override { return QStringLiteral("PSG"); }

    SnoreParams m_SnoreParams;

protected:
    void LoadOwn(const QString& path, const TiXmlDocument* config) override;
};

class CGlobalQEL310Set : public CSettingsSet {
public:
    int save(const QString& path) override;
    SnoreParams* GetSnoreParams() override { return &m_SnoreParams; }
    QString ModelName() const override { return QStringLiteral("QEL310"); }

    SnoreParams m_SnoreParams;

protected:
    void LoadOwn(const QString& path, const TiXmlDocument* config) override;
};

class CGlobalQEL320Set : public CSettingsSet {
public:
    int save(const QString& path) override;
    SnoreParams* GetSnoreParams() override { return &m_SnoreParams; }
    HrParams* GetHrParams() override { return &m_HrParams; }
    QString ModelName() const override { return QStringLiteral("QEL320"); }

    SnoreParams m_SnoreParams;
    HrParams m_HrParams;

protected:
    void LoadOwn(const QString& path, const TiXmlDocument* config) override;
};

// The set of the model word ("TX41", "PSG", "QEL310", "QEL320" without regard
// to case; any other word, the empty one included, gives the TX41 set).
CSettingsSet* CreateSettingsSet(const QString& model);

// Start-up's part: creates the set of g_strProject into g_pSettingsSet, loads
// it from the path and then its event-type texts. Returns the set.
CSettingsSet* SetupSettingsSet(const QString& configPath);
// Reloads the set in place (the global settings command, opening a case).
void ReloadSettingsSet(const QString& configPath);
// Deletes the set at exit (and between tests); g_pSettingsSet becomes null.
void DeleteSettingsSet();
