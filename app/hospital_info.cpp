#include "app/hospital_info.h"

#include "app/error_log.h"
#include "app/utilities.h"
#include "app/xml_file.h"

#include <utility>

namespace {

using settings::TextField;
constexpr settings::TextCodec kHex{&HospitalInfo::DecodeValue, &HospitalInfo::EncodeValue};

constexpr settings::Field<HospitalInfo> kFields[] = {
    TextField("Name", &HospitalInfo::Name, kHex),           TextField("Department", &HospitalInfo::Department, kHex),
    TextField("Operator", &HospitalInfo::Operator, kHex),   TextField("Physician", &HospitalInfo::Physician, kHex),
    TextField("Phone", &HospitalInfo::Phone, kHex),         TextField("EMail", &HospitalInfo::EMail, kHex),
    TextField("Address", &HospitalInfo::Address, kHex),
};

}  // namespace

settings::FieldTable<HospitalInfo> HospitalInfo::Fields() { return kFields; }

std::string HospitalInfo::EncodeValue(const QString& value) { return BytesToHexText(WideToNarrow(value)); }

QString HospitalInfo::DecodeValue(const char* hex) {
    if (hex == nullptr || *hex == '\0') return {};
    return NarrowToWide(HexTextToBytes(hex));
}

int HospitalInfo::ReadHospitalInfo(QString path) { return ReadHospitalInfo(std::move(path), nullptr); }

int HospitalInfo::ReadHospitalInfo(QString path, const TiXmlDocument* config) {
    ConfigPath = path;
    XmlFile file;
    config = xml::LoadedOr(config, file, path);
    if (config == nullptr) return 0;
    const TiXmlElement* e = xml::Child(config->RootElement(), "HospitalInf");
    if (e == nullptr) WriteErrorLog(path + QStringLiteral(": no HospitalInf element; hospital values empty"));
    settings::ClearFields(Fields(), *this);
    settings::ReadFields(e, Fields(), *this);
    return 0;
}

int HospitalInfo::SaveHospitalInfo(QString path) {
    if (path.isEmpty()) path = ConfigPath;
    XmlFile file;
    if (!file.Load(path)) return 0;
    TiXmlElement* e = xml::EnsureChild(file.Root(), "HospitalInf");
    settings::WriteFields(e, Fields(), *this);
    file.Save(path);
    return 0;
}
