#include "Folvane/src/template_json.h"

#include <tinyxml.h>

#include <QJsonArray>
#include <QJsonValue>

#include <map>
#include <string>

#include "Folvane/src/control_xml.h"

namespace folvane {

namespace {

// Numbers as the codec writes them ("%d", "%f") become JSON numbers.
QJsonValue AttributeValue(const char* text) {
    const std::string s(text);
    bool digits = false, dot = false, ok = !s.empty();
    for (size_t i = 0; i < s.size() && ok; ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') digits = true;
        else if (c == '-' && i == 0) continue;
        else if (c == '.' && !dot) dot = true;
        else ok = false;
    }
    if (!ok || !digits) return QString::fromUtf8(text);
    if (dot) return xml::ParseReal(text);
    return xml::ParseInt(text);
}

QJsonObject ElementJson(const TiXmlElement* e) {
    QJsonObject object;
    for (const TiXmlAttribute* a = e->FirstAttribute(); a; a = a->Next())
        object.insert(QString::fromUtf8(a->Name()), AttributeValue(a->Value()));
    std::map<std::string, int> counts;
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) ++counts[c->Value()];
    for (const TiXmlElement* c = e->FirstChildElement(); c; c = c->NextSiblingElement()) {
        const QString name = QString::fromUtf8(c->Value());
        if (counts[c->Value()] == 1) {
            object.insert(name, ElementJson(c));
            continue;
        }
        QJsonArray list = object.value(name).toArray();
        list.append(ElementJson(c));
        object.insert(name, list);
    }
    return object;
}

}  // namespace

QJsonObject TemplateJson(const TemplateDocument& doc) {
    TiXmlDocument xmlDoc;
    xmlDoc.Parse(TemplateText(doc).c_str(), nullptr, TIXML_ENCODING_UTF8);
    QJsonObject json;
    const TiXmlElement* root = xmlDoc.RootElement();
    if (root == nullptr) return json;
    json.insert("PageCount", static_cast<int>(doc.Pages.size()));
    if (const TiXmlElement* info = root->FirstChildElement("PageInfo")) json.insert("PageInfo", ElementJson(info));
    QJsonArray pages;
    for (const TiXmlElement* p = root->FirstChildElement("Page"); p; p = p->NextSiblingElement("Page")) {
        QJsonObject page;
        page.insert("Count", xml::ReadInt(p, "Count"));
        if (const TiXmlElement* field = p->FirstChildElement("PageField")) page.insert("PageField", ElementJson(field));
        QJsonArray controls;
        for (const TiXmlElement* c = p->FirstChildElement("Ctrl"); c; c = c->NextSiblingElement("Ctrl"))
            controls.append(ElementJson(c));
        page.insert("Controls", controls);
        pages.append(page);
    }
    json.insert("Pages", pages);
    json.insert("SkippedControls", doc.SkippedControls);
    return json;
}

}  // namespace folvane
