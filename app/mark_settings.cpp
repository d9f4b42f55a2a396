#include "app/mark_settings.h"

#include <algorithm>

#include "app/error_log.h"
#include "app/xml_file.h"

namespace {

// Reads a list written as NUM + prefix%d into the fixed array; the rest stays -1.
void ReadIdList(const TiXmlElement* e, const char* prefix, int32_t* ids) {
    std::fill(ids, ids + MarkRecord::kMaxLinks, -1);
    int count = 0;
    if (!xml::GetInt(e, "NUM", &count)) return;
    count = std::clamp(count, 0, MarkRecord::kMaxLinks);
    for (int i = 0; i < count; ++i) {
        int value = -1;
        xml::GetInt(e, xml::NumberedName(prefix, i).c_str(), &value);
        ids[i] = value;
    }
}

void WriteIdList(TiXmlElement* e, const char* prefix, const int32_t* ids) {
    int count = 0;
    while (count < MarkRecord::kMaxLinks && ids[count] != -1) ++count;
    // Rebuild the attributes so no stale entries of a longer list remain.
    for (int i = 0; i < MarkRecord::kMaxLinks; ++i) {
        e->RemoveAttribute(xml::NumberedName(prefix, i).c_str());
    }
    xml::SetInt(e, "NUM", count);
    for (int i = 0; i < count; ++i) {
        xml::SetInt(e, xml::NumberedName(prefix, i).c_str(), ids[i]);
    }
}

using settings::ColorField;
using settings::In;
using settings::IntField;
using settings::TextField;

constexpr settings::Field<MarkRecord> kRecordFields[] = {
    In("MarkID", IntField("value", &MarkRecord::MarkID, 0)),
    In("MarkName", TextField("value", &MarkRecord::MarkName)),
    In("MarkName", IntField("ReadOnly", &MarkRecord::MarkNameReadOnly, 0, 0, 1)),
    In("NameType", TextField("value", &MarkRecord::NameType)),
    In("NameType", IntField("ReadOnly", &MarkRecord::NameTypeReadOnly, 0, 0, 1)),
    In("Color", ColorField("value", &MarkRecord::Color)),
    In("Color", IntField("ReadOnly", &MarkRecord::ColorReadOnly, 0, 0, 1)),
};

constexpr settings::Field<MarkSettings> kMarkFields[] = {
    IntField("value", &MarkSettings::m_nValue, 0),
    IntField("ShowTip", &MarkSettings::m_nShowTip, 1, 0, 1),
    IntField("ShowText", &MarkSettings::m_nShowText, 1, 0, 1),
};

}  // namespace

settings::FieldTable<MarkRecord> MarkRecord::Fields() { return kRecordFields; }
settings::FieldTable<MarkSettings> MarkSettings::Fields() { return kMarkFields; }

MarkRecord::MarkRecord() {
    std::fill(ChanID, ChanID + kMaxLinks, -1);
    std::fill(ConflictID, ConflictID + kMaxLinks, -1);
}

uint32_t MarkRecord::MakeColor(int r, int g, int b) {
    return static_cast<uint32_t>(r & 0xFF) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           (static_cast<uint32_t>(b & 0xFF) << 16);
}

bool MarkRecord::IsLinkedTo(int channelId) const {
    return std::find(ChanID, ChanID + kMaxLinks, channelId) != ChanID + kMaxLinks;
}

bool MarkRecord::ConflictsWith(int markId) const {
    return markId != -1 && std::find(ConflictID, ConflictID + kMaxLinks, markId) != ConflictID + kMaxLinks;
}

bool MarkRecord::operator==(const MarkRecord& o) const {
    return Color == o.Color && std::equal(ChanID, ChanID + kMaxLinks, o.ChanID) && MarkID == o.MarkID &&
           ColorReadOnly == o.ColorReadOnly && MarkNameReadOnly == o.MarkNameReadOnly &&
           NameTypeReadOnly == o.NameTypeReadOnly &&
           std::equal(ConflictID, ConflictID + kMaxLinks, o.ConflictID) && NameType == o.NameType &&
           MarkName == o.MarkName;
}

// Element layout of one event type (any element name):
//   <MarkID value="4" />
//   <MarkName value="IDS_MARK_APNEA" ReadOnly="1" />
//   <NameType value="Apnea" ReadOnly="1" />
//   <Color value="255,0,0" ReadOnly="0" />     red, green, blue
//   <ChanID NUM="1" CID0="1" />
//   <ConflictID NUM="1" CID0="5" />
void MarkSettings::ReadRecord(const TiXmlElement* e, MarkRecord* out) {
    MarkRecord m;
    settings::ReadFields(e, MarkRecord::Fields(), m);
    ReadIdList(xml::Child(e, "ChanID"), "CID", m.ChanID);
    ReadIdList(xml::Child(e, "ConflictID"), "CID", m.ConflictID);
    *out = m;
}

void MarkSettings::WriteRecord(TiXmlElement* e, const MarkRecord& m) {
    settings::WriteFields(e, MarkRecord::Fields(), m);
    WriteIdList(xml::EnsureChild(e, "ChanID"), "CID", m.ChanID);
    WriteIdList(xml::EnsureChild(e, "ConflictID"), "CID", m.ConflictID);
}

int MarkSettings::Load(const QString& path) { return Load(path, nullptr); }

int MarkSettings::Load(const QString& path, const TiXmlDocument* config) {
    m_vecMarks.clear();
    m_strPath = path;
    XmlFile file;
    config = xml::LoadedOr(config, file, path);
    if (config == nullptr) return 0;
    const TiXmlElement* mark = xml::Child(config->RootElement(), "Mark");
    if (mark == nullptr) {
        WriteErrorLog(path + QStringLiteral(": no Mark element; no event types"));
        return 0;
    }
    settings::ReadFields(mark, Fields(), *this);
    for (const TiXmlElement* e = mark->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        MarkRecord record;
        ReadRecord(e, &record);
        if (xml::Child(e, "MarkID") == nullptr)
            WriteErrorLog(QStringLiteral("%1: Mark/%2 has no MarkID").arg(path, xml::DecodeText(e->Value())));
        m_vecMarks.push_back(record);
    }
    return 1;
}

int MarkSettings::Save(const QString& path) {
    const QString target = path.isEmpty() ? m_strPath : path;
    XmlFile file;
    if (!file.Load(target)) return 0;
    TiXmlElement* mark = xml::EnsureChild(file.Root(), "Mark");
    settings::WriteFields(mark, Fields(), *this);
    // Elements already there are rewritten in place, so an unchanged list saves
    // unchanged; surplus ones go, new ones are appended.
    TiXmlElement* e = mark->FirstChildElement();
    size_t i = 0;
    for (; i < m_vecMarks.size(); ++i) {
        if (e == nullptr) {
            e = mark->InsertEndChild(TiXmlElement(xml::NumberedName("Mark", static_cast<int>(i) + 1)))->ToElement();
        }
        WriteRecord(e, m_vecMarks[i]);
        e = e->NextSiblingElement();
    }
    while (e != nullptr) {
        TiXmlElement* next = e->NextSiblingElement();
        mark->RemoveChild(e);
        e = next;
    }
    if (!file.Save(target)) return 0;
    m_strPath = target;
    return 1;
}

void MarkSettings::GetMarksOfChannel(std::vector<MarkRecord>& out, int channelId) const {
    for (const MarkRecord& m : m_vecMarks)
        if (m.FirstChannelId() == channelId) out.push_back(m);
}

const MarkRecord* MarkSettings::Find(int markId) const {
    for (const MarkRecord& m : m_vecMarks)
        if (m.MarkID == markId) return &m;
    return nullptr;
}

MarkRecord* MarkSettings::Find(int markId) {
    for (MarkRecord& m : m_vecMarks)
        if (m.MarkID == markId) return &m;
    return nullptr;
}
