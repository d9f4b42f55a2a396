#include "app/analysis_params.h"

#include <QStringList>
#include <iterator>

#include "app/error_log.h"
#include "app/xml_file.h"

namespace {

template <class P>
struct Field {
    const char* name;
    int32_t P::*member;
};

constexpr Field<SpO2Params> kSpO2Fields[] = {
    {"MaxTime", &SpO2Params::MaxTime},       {"MinTime", &SpO2Params::MinTime},
    {"Desaturation", &SpO2Params::Desaturation}, {"MaxDrop", &SpO2Params::MaxDrop},
    {"MinSpO2", &SpO2Params::MinSpO2},       {"MaxSpO2", &SpO2Params::MaxSpO2},
    {"SwingInd", &SpO2Params::SwingInd},     {"MildThres", &SpO2Params::MildThres},
    {"ModerateThres", &SpO2Params::ModerateThres}, {"SevereThres", &SpO2Params::SevereThres},
};

constexpr Field<FlowParams> kFlowFields[] = {
    {"ApneaThres", &FlowParams::ApneaThres},   {"AMinTime", &FlowParams::AMinTime},
    {"AMaxTime", &FlowParams::AMaxTime},       {"HypopneanThres", &FlowParams::HypopneanThres},
    {"HMinTime", &FlowParams::HMinTime},       {"HMaxTime", &FlowParams::HMaxTime},
    {"RelateSpO2", &FlowParams::RelateSpO2},   {"Delay", &FlowParams::Delay},
    {"MildThres", &FlowParams::MildThres},     {"ModerateThres", &FlowParams::ModerateThres},
    {"SevereThres", &FlowParams::SevereThres}, {"RRSourceSig", &FlowParams::RRSourceSig},
};

constexpr Field<SnoreParams> kSnoreFields[] = {
    {"AnaWindow", &SnoreParams::AnaWindow},
    {"MaxDuration", &SnoreParams::MaxDuration},
    {"MinDuration", &SnoreParams::MinDuration},
    {"ratio", &SnoreParams::Ratio},
};

constexpr Field<HrParams> kHrFields[] = {
    {"Arrhy", &HrParams::Arrhy},
    {"Artefact", &HrParams::Artefact},
    {"MaxDuration", &HrParams::MaxDuration},
    {"MinDuration", &HrParams::MinDuration},
    {"MinChange", &HrParams::MinChange},
};

template <class P, size_t N>
int LoadFields(P& p, const QString& path, const char* page, const Field<P> (&fields)[N]) {
    p.Path = path;
    for (const auto& f : fields) p.*f.member = 0;
    XmlFile file;
    if (!file.Load(path)) return 0;
    const TiXmlElement* e = xml::Child(xml::Child(file.Root(), "Param"), page);
    QStringList missing;
    for (const auto& f : fields) {
        int v = 0;
        if (xml::GetInt(e, f.name, &v))
            p.*f.member = v;
        else
            missing << QString::fromLatin1(f.name);
    }
    if (!missing.isEmpty())
        WriteErrorLog(QStringLiteral("%1: Param/%2 lacks %3; 0 used")
                          .arg(path, QString::fromLatin1(page), missing.join(QStringLiteral(", "))));
    return 1;
}

template <class P, size_t N>
int SaveFields(P& p, const QString& path, const char* page, const Field<P> (&fields)[N]) {
    p.Path = path;
    XmlFile file;
    if (!file.Load(path)) return 0;
    TiXmlElement* e = xml::EnsureChild(xml::EnsureChild(file.Root(), "Param"), page);
    for (const auto& f : fields) xml::SetInt(e, f.name, p.*f.member);
    return file.Save(path) ? 1 : 0;
}

template <class P, size_t N>
bool Same(const P& a, const P& b, const Field<P> (&fields)[N]) {
    for (const auto& f : fields)
        if (a.*f.member != b.*f.member) return false;
    return true;
}

template <class P, size_t N>
std::vector<std::pair<const char*, int32_t>> Named(const P& p, const Field<P> (&fields)[N]) {
    std::vector<std::pair<const char*, int32_t>> out;
    for (const auto& f : fields) out.emplace_back(f.name, p.*f.member);
    return out;
}

}  // namespace

int SpO2Params::LoadParams(const QString& path) { return LoadFields(*this, path, "CSpO2PropertyPage", kSpO2Fields); }
int SpO2Params::SaveParams(const QString& path) { return SaveFields(*this, path, "CSpO2PropertyPage", kSpO2Fields); }
bool SpO2Params::SameValues(const SpO2Params& o) const { return Same(*this, o, kSpO2Fields); }

int FlowParams::LoadParams(const QString& path) { return LoadFields(*this, path, "CFlowPropertyPage", kFlowFields); }
int FlowParams::SaveParams(const QString& path) { return SaveFields(*this, path, "CFlowPropertyPage", kFlowFields); }
bool FlowParams::SameValues(const FlowParams& o) const { return Same(*this, o, kFlowFields); }

int SnoreParams::LoadParams(const QString& path) {
    return LoadFields(*this, path, "CSnorePropertyPage", kSnoreFields);
}
int SnoreParams::SaveParams(const QString& path) {
    return SaveFields(*this, path, "CSnorePropertyPage", kSnoreFields);
}
bool SnoreParams::SameValues(const SnoreParams& o) const { return Same(*this, o, kSnoreFields); }

int HrParams::LoadParams(const QString& path) { return LoadFields(*this, path, "CHRPropertyPage", kHrFields); }
int HrParams::SaveParams(const QString& path) { return SaveFields(*this, path, "CHRPropertyPage", kHrFields); }
bool HrParams::SameValues(const HrParams& o) const { return Same(*this, o, kHrFields); }
std::vector<std::pair<const char*, int32_t>> SpO2Params::NamedValues() const { return Named(*this, kSpO2Fields); }
std::vector<std::pair<const char*, int32_t>> FlowParams::NamedValues() const { return Named(*this, kFlowFields); }
std::vector<std::pair<const char*, int32_t>> SnoreParams::NamedValues() const { return Named(*this, kSnoreFields); }
std::vector<std::pair<const char*, int32_t>> HrParams::NamedValues() const { return Named(*this, kHrFields); }
