#include "app/show_chan_style.h"

#include <string>

#include "app/error_log.h"
#include "app/xml_file.h"

namespace {

using settings::ColorField;
using settings::DoubleField;
using settings::IntField;
using settings::ReadOnly;
using settings::TextField;

constexpr settings::Field<tCHAN_STYLE> kFields[] = {
    ReadOnly(IntField("ID", &tCHAN_STYLE::ID, 0)),
    ReadOnly(TextField("Name", &tCHAN_STYLE::Name)),
    ColorField("Color", &tCHAN_STYLE::Color),
    IntField("IsVisible", &tCHAN_STYLE::IsVisible, 1, 0, 1),
    ReadOnly(DoubleField("DispMin", &tCHAN_STYLE::DispMin, 0.0)),
    ReadOnly(DoubleField("DispMax", &tCHAN_STYLE::DispMax, 0.0)),
    ReadOnly(IntField("YScaleSegNum", &tCHAN_STYLE::YScaleSegNum, 0, 0, 1000)),
    ReadOnly(IntField("YScaleScaleSpan", &tCHAN_STYLE::YScaleScaleSpan, 0)),
    ReadOnly(IntField("YShowScaleStartIndex", &tCHAN_STYLE::YShowScaleStartIndex, 0, 0, 1000)),
};

template <class Element>
Element* StyleElement(Element* root) {
    if (root == nullptr) return nullptr;
    if (root->ValueStr() == "ShowChanStyle") return root;
    return xml::Child(root, "ShowChanStyle");
}

}  // namespace

settings::FieldTable<tCHAN_STYLE> tCHAN_STYLE::Fields() { return kFields; }

int CShowChanStyle::Load(const QString& path) { return Load(path, nullptr); }

int CShowChanStyle::Load(const QString& path, const TiXmlDocument* config) {
    m_vecStyles.clear();
    m_strPath = path;
    XmlFile file;
    config = xml::LoadedOr(config, file, path);
    if (config == nullptr) return 0;
    const TiXmlElement* styles = StyleElement(config->RootElement());
    int count = 0;
    if (styles == nullptr || !xml::GetFirstAttributeInt(styles, &count)) {
        WriteErrorLog(path + QStringLiteral(": no ShowChanStyle count; no channel styles"));
        return 0;
    }
    count = xml::BoundedCount(count, xml::HighestNumberedChild(styles, "Chan"));
    for (int i = 1; i <= count; ++i) {
        const TiXmlElement* e = xml::NumberedChild(styles, "Chan", i);
        if (e == nullptr) continue;
        settings::LogMissingFields(QStringLiteral("%1: ShowChanStyle/Chan%2").arg(path).arg(i), e, tCHAN_STYLE::Fields(),
                                   QStringLiteral("0 or empty used"));
        tCHAN_STYLE s;
        settings::ReadFields(e, tCHAN_STYLE::Fields(), s);
        m_vecStyles.push_back(s);
    }
    return 1;
}

int CShowChanStyle::Save(const QString& path) {
    const QString target = path.isEmpty() ? m_strPath : path;
    XmlFile file;
    if (!file.Load(target)) return 0;
    TiXmlElement* styles = StyleElement(file.Root());
    if (styles == nullptr) return 0;
    int count = 0;
    xml::GetFirstAttributeInt(styles, &count);
    count = xml::BoundedCount(count, xml::HighestNumberedChild(styles, "Chan"));
    // Records are matched to their elements by ID, so a file whose order
    // differs from the loaded list still gets each colour on the right channel.
    for (const tCHAN_STYLE& s : m_vecStyles) {
        for (int i = 1; i <= count; ++i) {
            TiXmlElement* e = xml::NumberedChild(styles, "Chan", i);
            int id = 0;
            if (e == nullptr || !xml::GetInt(e, "ID", &id) || id != s.ID) continue;
            settings::WriteFields(e, tCHAN_STYLE::Fields(), s);
            break;
        }
    }
    return file.Save(target) ? 1 : 0;
}

int CShowChanStyle::DefaultColor() {
    for (tCHAN_STYLE& s : m_vecStyles) {
        s.BkColor = kButtonFaceColor;
        s.ScaleBkColor = kButtonFaceColor;
    }
    return 1;
}

tCHAN_STYLE* CShowChanStyle::Find(int channelId) {
    for (tCHAN_STYLE& s : m_vecStyles)
        if (s.ID == channelId) return &s;
    return nullptr;
}

const tCHAN_STYLE* CShowChanStyle::Find(int channelId) const {
    for (const tCHAN_STYLE& s : m_vecStyles)
        if (s.ID == channelId) return &s;
    return nullptr;
}

void CShowChanStyle::GetDispRange(double& dMin, double& dMax, int channelId) const {
    const tCHAN_STYLE* s = Find(channelId);
    if (s == nullptr) {
        dMin = dMax = 0.0;
        return;
    }
    const double zoom = s->Zoom > 0.0 ? s->Zoom : 1.0;
    const double centre = (s->DispMin + s->DispMax) / 2.0 + s->Shift;
    const double half = (s->DispMax - s->DispMin) / (2.0 * zoom);
    dMin = centre - half;
    dMax = centre + half;
}
