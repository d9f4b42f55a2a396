#pragma once

// Parameter records of the channel analyses, read from and written to the
// configuration file under "Param"/<page name>, one attribute per field.
// The parameter pages of the settings dialog and the settings set both call
// LoadParams/SaveParams on these records.
//
// LoadParams: every field first goes back to 0; then each attribute present is
// read. A missing file, element or attribute leaves 0 and writes a line to the
// error log (the analyses fall back to the shipped value for a 0); so does a
// value outside its field's range, which is kept as read.
// SaveParams: sets the attributes, creating "Param" and the page element when
// missing; the rest of the file stays as it was. Both keep the path. They
// return 1 on success, 0 when the file could not be read or written.
// LoadParams(path, config) reads the file already parsed (null: parse it here).

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

#include "app/settings_field.h"

class TiXmlDocument;

// SpO2 desaturation analysis ("CSpO2PropertyPage").
struct SpO2Params {
    int32_t MaxTime = 0;        // longest desaturation, s
    int32_t MinTime = 0;        // shortest desaturation, s
    int32_t Desaturation = 0;   // drop from baseline that counts, % points
    int32_t MaxDrop = 0;        // fastest plausible change, % points per second (faster: artefact)
    int32_t MinSpO2 = 0;        // valid range, %, both inclusive
    int32_t MaxSpO2 = 0;
    int32_t SwingInd = 0;       // recovery needed before a new desaturation, % points
    int32_t MildThres = 0;      // severity by lowest SpO2, %: below Mild is mild ...
    int32_t ModerateThres = 0;
    int32_t SevereThres = 0;
    QString Path;

    int LoadParams(const QString& path);
    int LoadParams(const QString& path, const TiXmlDocument* config);
    int SaveParams(const QString& path);
    bool SameValues(const SpO2Params& other) const;
    // (attribute name, value) in file order.
    std::vector<std::pair<const char*, int32_t>> NamedValues() const;
    // The fields in file order, with their shipped values and ranges.
    static settings::FieldTable<SpO2Params> Fields();
};

// Airflow apnea/hypopnea analysis ("CFlowPropertyPage").
struct FlowParams {
    int32_t ApneaThres = 0;      // flow amplitude drop for an apnea, %
    int32_t AMinTime = 0;        // apnea duration, s
    int32_t AMaxTime = 0;
    int32_t HypopneanThres = 0;  // flow amplitude drop for a hypopnea, %
    int32_t HMinTime = 0;        // hypopnea duration, s
    int32_t HMaxTime = 0;
    int32_t RelateSpO2 = 0;      // 1: a hypopnea needs an associated desaturation
    int32_t Delay = 0;           // desaturation begin at most this long after the event end, s
    int32_t MildThres = 0;       // severity by AHI, events per hour
    int32_t ModerateThres = 0;
    int32_t SevereThres = 0;
    int32_t RRSourceSig = 0;     // breathing-rate source: 1 abdomen, 2 thorax, other flow
    QString Path;

    int LoadParams(const QString& path);
    int LoadParams(const QString& path, const TiXmlDocument* config);
    int SaveParams(const QString& path);
    bool SameValues(const FlowParams& other) const;
    // (attribute name, value) in file order.
    std::vector<std::pair<const char*, int32_t>> NamedValues() const;
    // The fields in file order, with their shipped values and ranges.
    static settings::FieldTable<FlowParams> Fields();
};

// Snore analysis ("CSnorePropertyPage"; the fourth attribute is "ratio").
struct SnoreParams {
    int32_t AnaWindow = 0;    // envelope window, ms
    int32_t MaxDuration = 0;  // snore duration, ms
    int32_t MinDuration = 0;
    int32_t Ratio = 0;        // envelope over background, times
    QString Path;

    int LoadParams(const QString& path);
    int LoadParams(const QString& path, const TiXmlDocument* config);
    int SaveParams(const QString& path);
    bool SameValues(const SnoreParams& other) const;
    // (attribute name, value) in file order.
    std::vector<std::pair<const char*, int32_t>> NamedValues() const;
    // The fields in file order, with their shipped values and ranges.
    static settings::FieldTable<SnoreParams> Fields();
};

// Heart-rate analysis of the ECG ("CHRPropertyPage").
struct HrParams {
    int32_t Arrhy = 0;        // beat-to-beat interval change that marks an arrhythmia, %
    int32_t Artefact = 0;     // heart rates above this are artefact, bpm
    int32_t MaxDuration = 0;  // acceleration/deceleration duration, s
    int32_t MinDuration = 0;
    int32_t MinChange = 0;    // rate change that counts, bpm
    QString Path;

    int LoadParams(const QString& path);
    int LoadParams(const QString& path, const TiXmlDocument* config);
    int SaveParams(const QString& path);
    bool SameValues(const HrParams& other) const;
    // (attribute name, value) in file order.
    std::vector<std::pair<const char*, int32_t>> NamedValues() const;
    // The fields in file order, with their shipped values and ranges.
    static settings::FieldTable<HrParams> Fields();
};
