#include "app/show_chan_style.h"

#include <string>

#include "app/error_log.h"
#include "app/xml_file.h"

namespace {

TiXmlElement* StyleElement(XmlFile& file) {
    TiXmlElement* root = file.Root();
    if (root == nullptr) return nullptr;
    if (root->ValueStr() == "ShowChanStyle") return root;
    return xml::Child(root, "ShowChanStyle");
}

}  // namespace

int CShowChanStyle::Load(const QString& path) {
    m_vecStyles.clear();
    m_strPath = path;
    XmlFile file;
    if (!file.Load(path)) return 0;
    const TiXmlElement* styles = StyleElement(file);
    int count = 0;
    if (styles == nullptr || !xml::GetFirstAttributeInt(styles, &count)) {
        WriteErrorLog(path + QStringLiteral(": no ShowChanStyle count; no channel styles"));
        return 0;
    }
    count = xml::BoundedCount(count, xml::HighestNumberedChild(styles, "Chan"));
    for (int i = 1; i <= count; ++i) {
        const TiXmlElement* e = xml::NumberedChild(styles, "Chan", i);
        if (e == nullptr) continue;
        xml::LogMissingAttributes(QStringLiteral("%1: ShowChanStyle/Chan%2").arg(path).arg(i), e,
                                  {"ID", "Name", "Color", "IsVisible", "DispMin", "DispMax", "YScaleSegNum",
                                   "YScaleScaleSpan", "YShowScaleStartIndex"},
                                  QStringLiteral("0 or empty used"));
        tCHAN_STYLE s;
        xml::GetInt(e, "ID", &s.ID);
        s.Name = xml::Text(e, "Name");
        xml::GetColor(e, "Color", &s.Color);
        xml::GetInt(e, "IsVisible", &s.IsVisible);
        xml::GetDouble(e, "DispMin", &s.DispMin);
        xml::GetDouble(e, "DispMax", &s.DispMax);
        xml::GetInt(e, "YScaleSegNum", &s.YScaleSegNum);
        xml::GetInt(e, "YScaleScaleSpan", &s.YScaleScaleSpan);
        xml::GetInt(e, "YShowScaleStartIndex", &s.YShowScaleStartIndex);
        m_vecStyles.push_back(s);
    }
    return 1;
}

int CShowChanStyle::Save(const QString& path) {
    const QString target = path.isEmpty() ? m_strPath : path;
    XmlFile file;
    if (!file.Load(target)) return 0;
    TiXmlElement* styles = StyleElement(file);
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
            xml::SetColor(e, "Color", s.Color);
            xml::SetInt(e, "IsVisible", s.IsVisible);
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
