#include "app/hospital_info.h"

#include "app/error_log.h"
#include "app/utilities.h"
#include "app/xml_file.h"

namespace {

struct Field {
    const char* attribute;
    QString HospitalInfo::*member;
};

constexpr Field kFields[] = {
    {"Name", &HospitalInfo::Name},   {"Department", &HospitalInfo::Department},
    {"Operator", &HospitalInfo::Operator}, {"Physician", &HospitalInfo::Physician},
    {"Phone", &HospitalInfo::Phone}, {"EMail", &HospitalInfo::EMail},
    {"Address", &HospitalInfo::Address},
};

}  // namespace

std::string HospitalInfo::EncodeValue(const QString& value) { return BytesToHexText(WideToNarrow(value)); }

QString HospitalInfo::DecodeValue(const char* hex) {
    if (hex == nullptr || *hex == '\0') return {};
    return NarrowToWide(HexTextToBytes(hex));
}

int HospitalInfo::ReadHospitalInfo(QString path) {
    ConfigPath = path;
    XmlFile file;
    if (!file.Load(path)) return 0;
    const TiXmlElement* e = xml::Child(file.Root(), "HospitalInf");
    if (e == nullptr) WriteErrorLog(path + QStringLiteral(": no HospitalInf element; hospital values empty"));
    for (const Field& f : kFields) this->*f.member = DecodeValue(e ? e->Attribute(f.attribute) : nullptr);
    return 0;
}

int HospitalInfo::SaveHospitalInfo(QString path) {
    if (path.isEmpty()) path = ConfigPath;
    XmlFile file;
    if (!file.Load(path)) return 0;
    TiXmlElement* e = xml::EnsureChild(file.Root(), "HospitalInf");
    for (const Field& f : kFields) e->SetAttribute(f.attribute, EncodeValue(this->*f.member));
    file.Save(path);
    return 0;
}
