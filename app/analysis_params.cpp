#include "app/analysis_params.h"

#include <QStringList>
#include <iterator>

#include "app/error_log.h"
#include "app/xml_file.h"

namespace {

using settings::GuardedIntField;
using settings::IntField;

// Shipped values are those of the shipped configuration file. Guarded fields
// are the detectors' settings: a 0 there means "not configured".
constexpr settings::Field<SpO2Params> kSpO2Fields[] = {
    GuardedIntField("MaxTime", &SpO2Params::MaxTime, 120, 1, 600),
    GuardedIntField("MinTime", &SpO2Params::MinTime, 3, 1, 600),
    GuardedIntField("Desaturation", &SpO2Params::Desaturation, 3, 1, 50),
    GuardedIntField("MaxDrop", &SpO2Params::MaxDrop, 4, 1, 100),
    GuardedIntField("MinSpO2", &SpO2Params::MinSpO2, 50, 1, 100),
    GuardedIntField("MaxSpO2", &SpO2Params::MaxSpO2, 100, 1, 100),
    GuardedIntField("SwingInd", &SpO2Params::SwingInd, 1, 1, 50),
    IntField("MildThres", &SpO2Params::MildThres, 90, 0, 100),
    IntField("ModerateThres", &SpO2Params::ModerateThres, 85, 0, 100),
    IntField("SevereThres", &SpO2Params::SevereThres, 80, 0, 100),
};

constexpr settings::Field<FlowParams> kFlowFields[] = {
    GuardedIntField("ApneaThres", &FlowParams::ApneaThres, 90, 1, 100),
    GuardedIntField("AMinTime", &FlowParams::AMinTime, 10, 1, 600),
    GuardedIntField("AMaxTime", &FlowParams::AMaxTime, 120, 1, 600),
    GuardedIntField("HypopneanThres", &FlowParams::HypopneanThres, 30, 1, 100),
    GuardedIntField("HMinTime", &FlowParams::HMinTime, 10, 1, 600),
    GuardedIntField("HMaxTime", &FlowParams::HMaxTime, 120, 1, 600),
    IntField("RelateSpO2", &FlowParams::RelateSpO2, 1, 0, 1),  // a switch: 0 is off
    GuardedIntField("Delay", &FlowParams::Delay, 30, 1, 600),
    IntField("MildThres", &FlowParams::MildThres, 5, 0, 200),
    IntField("ModerateThres", &FlowParams::ModerateThres, 15, 0, 200),
    IntField("SevereThres", &FlowParams::SevereThres, 30, 0, 200),
    IntField("RRSourceSig", &FlowParams::RRSourceSig, 0, 0, 2),
};

constexpr settings::Field<SnoreParams> kSnoreFields[] = {
    GuardedIntField("AnaWindow", &SnoreParams::AnaWindow, 100, 1, 10000),
    GuardedIntField("MaxDuration", &SnoreParams::MaxDuration, 3000, 1, 60000),
    GuardedIntField("MinDuration", &SnoreParams::MinDuration, 300, 1, 60000),
    GuardedIntField("ratio", &SnoreParams::Ratio, 3, 1, 100),
};

constexpr settings::Field<HrParams> kHrFields[] = {
    GuardedIntField("Arrhy", &HrParams::Arrhy, 20, 1, 100),
    GuardedIntField("Artefact", &HrParams::Artefact, 220, 1, 400),
    GuardedIntField("MaxDuration", &HrParams::MaxDuration, 60, 1, 600),
    GuardedIntField("MinDuration", &HrParams::MinDuration, 10, 1, 600),
    GuardedIntField("MinChange", &HrParams::MinChange, 10, 1, 200),
};

template <class P>
int LoadFields(P& p, const QString& path, const TiXmlDocument* config, const char* page) {
    p.Path = path;
    settings::ClearFields(P::Fields(), p);
    XmlFile file;
    config = xml::LoadedOr(config, file, path);
    if (config == nullptr) return 0;
    const TiXmlElement* e = xml::Child(xml::Child(config->RootElement(), "Param"), page);
    const QString where = QStringLiteral("%1: Param/%2").arg(path, QString::fromLatin1(page));
    settings::LogLacking(where, settings::ReadFields(e, P::Fields(), p), QStringLiteral("0 used"));
    const QStringList odd = settings::OutOfRange(p, P::Fields());
    if (!odd.isEmpty())
        WriteErrorLog(QStringLiteral("%1 has %2 outside the allowed range; the analyses use the shipped value instead")
                          .arg(where, odd.join(QStringLiteral(", "))));
    return 1;
}

template <class P>
int SaveFields(P& p, const QString& path, const char* page) {
    p.Path = path;
    XmlFile file;
    if (!file.Load(path)) return 0;
    TiXmlElement* e = xml::EnsureChild(xml::EnsureChild(file.Root(), "Param"), page);
    settings::WriteFields(e, P::Fields(), p);
    return file.Save(path) ? 1 : 0;
}

}  // namespace

settings::FieldTable<SpO2Params> SpO2Params::Fields() { return kSpO2Fields; }
settings::FieldTable<FlowParams> FlowParams::Fields() { return kFlowFields; }
settings::FieldTable<SnoreParams> SnoreParams::Fields() { return kSnoreFields; }
settings::FieldTable<HrParams> HrParams::Fields() { return kHrFields; }

int SpO2Params::LoadParams(const QString& path) { return LoadParams(path, nullptr); }
int SpO2Params::LoadParams(const QString& path, const TiXmlDocument* config) {
    return LoadFields(*this, path, config, "CSpO2PropertyPage");
}
int SpO2Params::SaveParams(const QString& path) { return SaveFields(*this, path, "CSpO2PropertyPage"); }
bool SpO2Params::SameValues(const SpO2Params& o) const { return settings::SameFields(*this, o, Fields()); }

int FlowParams::LoadParams(const QString& path) { return LoadParams(path, nullptr); }
int FlowParams::LoadParams(const QString& path, const TiXmlDocument* config) {
    return LoadFields(*this, path, config, "CFlowPropertyPage");
}
int FlowParams::SaveParams(const QString& path) { return SaveFields(*this, path, "CFlowPropertyPage"); }
bool FlowParams::SameValues(const FlowParams& o) const { return settings::SameFields(*this, o, Fields()); }

int SnoreParams::LoadParams(const QString& path) { return LoadParams(path, nullptr); }
int SnoreParams::LoadParams(const QString& path, const TiXmlDocument* config) {
    return LoadFields(*this, path, config, "CSnorePropertyPage");
}
int SnoreParams::SaveParams(const QString& path) { return SaveFields(*this, path, "CSnorePropertyPage"); }
bool SnoreParams::SameValues(const SnoreParams& o) const { return settings::SameFields(*this, o, Fields()); }

int HrParams::LoadParams(const QString& path) { return LoadParams(path, nullptr); }
int HrParams::LoadParams(const QString& path, const TiXmlDocument* config) {
    return LoadFields(*this, path, config, "CHRPropertyPage");
}
int HrParams::SaveParams(const QString& path) { return SaveFields(*this, path, "CHRPropertyPage"); }
bool HrParams::SameValues(const HrParams& o) const { return settings::SameFields(*this, o, Fields()); }

std::vector<std::pair<const char*, int32_t>> SpO2Params::NamedValues() const { return settings::NamedInts(*this, Fields()); }
std::vector<std::pair<const char*, int32_t>> FlowParams::NamedValues() const { return settings::NamedInts(*this, Fields()); }
std::vector<std::pair<const char*, int32_t>> SnoreParams::NamedValues() const { return settings::NamedInts(*this, Fields()); }
std::vector<std::pair<const char*, int32_t>> HrParams::NamedValues() const { return settings::NamedInts(*this, Fields()); }
