#include "results/report_template_tree.h"

#include <tinyxml.h>

#include "app/error_log.h"
#include "app/utilities.h"
#include "app/xml_file.h"

namespace {

// Deeper nesting than any template uses is refused rather than recursed into.
constexpr int kMaxDepth = 64;

int IntAttribute(const TiXmlElement* e, const char* name) {
    int value = 0;
    return e->QueryIntAttribute(name, &value) == TIXML_SUCCESS ? value : 0;
}

}  // namespace

std::unique_ptr<TemplateNode> TemplateNode::DeepCopy() const {
    auto copy = std::make_unique<TemplateNode>();
    copy->IDName = IDName;
    copy->SelState = SelState;
    copy->CanDel = CanDel;
    for (const auto& c : Children) copy->Children.push_back(c->DeepCopy());
    return copy;
}

CReportTemplateTree::CReportTemplateTree() : m_strPrototype("Template") {}

CReportTemplateTree::~CReportTemplateTree() = default;

bool CReportTemplateTree::Load(const QString& path) {
    const QString file = path.isEmpty() ? m_strPath : path;
    XmlFile xml;
    if (!xml.Load(file)) return false;
    const TiXmlElement* first = xml.Doc().FirstChildElement();
    if (!first) {
        WriteErrorLog(file + QStringLiteral(" holds no template element."));
        return false;
    }
    auto root = std::make_unique<TemplateNode>();
    if (!LoadNode(root.get(), first, 0)) return false;
    m_pRoot = std::move(root);
    m_bLoaded = true;
    return true;
}

bool CReportTemplateTree::LoadNode(TemplateNode* node, const TiXmlElement* element, int depth) {
    if (depth > kMaxDepth) {
        WriteErrorLog(QStringLiteral("Load Node failed: the template file is nested too deeply."));
        return false;
    }
    const char* hex = element->Attribute("IDName");
    node->IDName = hex ? HexTextToBytes(hex) : std::string();
    node->SelState = IntAttribute(element, "SelState");
    node->CanDel = IntAttribute(element, "CanDel");
    const int count = IntAttribute(element, "Count");
    // Count is not trusted over the children really there.
    const TiXmlElement* child = element->FirstChildElement();
    for (int i = 0; i < count && child; ++i, child = child->NextSiblingElement()) {
        auto c = std::make_unique<TemplateNode>();
        if (!LoadNode(c.get(), child, depth + 1)) return false;
        node->Children.push_back(std::move(c));
    }
    return true;
}

bool CReportTemplateTree::Save(const QString& path) {
    const QString file = path.isEmpty() ? m_strPath : path;
    if (!m_bLoaded || !m_pRoot) {
        WriteErrorLog(file + QStringLiteral(": the template choice was not read, so it is not written."));
        return false;
    }
    XmlFile xml;
    xml.Doc().LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    auto* root = new TiXmlElement("Item");
    xml.Doc().LinkEndChild(root);
    SaveNode(m_pRoot.get(), root);
    return xml.Save(file);
}

void CReportTemplateTree::SaveNode(const TemplateNode* node, TiXmlElement* element) const {
    element->SetAttribute("IDName", BytesToHexText(node->IDName).c_str());
    element->SetAttribute("SelState", node->SelState);
    element->SetAttribute("CanDel", node->CanDel);
    element->SetAttribute("Count", int(node->Children.size()));
    for (const auto& c : node->Children) {
        auto* e = new TiXmlElement("Item");
        element->LinkEndChild(e);
        SaveNode(c.get(), e);
    }
}

bool CReportTemplateTree::AddTemplate(const std::string& name) {
    if (!m_pRoot || m_pRoot->Children.empty() || name.empty()) return false;
    std::unique_ptr<TemplateNode> added;
    for (auto& c : m_pRoot->Children) {
        if (c->IDName == m_strPrototype) {
            if (!added) added = c->DeepCopy();
        } else {
            c->SelState = 0;
        }
    }
    if (!added) return false;
    added->IDName = name;
    added->CanDel = 1;
    added->SelState = 1;
    m_pRoot->Children.push_back(std::move(added));
    return true;
}

void CReportTemplateTree::DeleteTemplate(const std::string& name) {
    if (!m_pRoot) return;
    auto& list = m_pRoot->Children;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if ((*it)->IDName == name) {
            list.erase(it);
            return;
        }
    }
}

void CReportTemplateTree::GetTemplateNames(std::vector<std::string>* names) const {
    if (!m_pRoot || !names) return;
    for (const auto& c : m_pRoot->Children)
        if (c->IDName != m_strPrototype) names->push_back(c->IDName);
}

void CReportTemplateTree::SelectTemplate(TemplateNode** node, const std::string* name) {
    if (node) *node = nullptr;
    if (!m_pRoot) return;
    for (auto& c : m_pRoot->Children) {
        if (name) {
            c->SelState = c->IDName == *name ? 1 : 0;
            if (c->SelState == 1 && node) *node = c.get();
        } else if (c->SelState == 1 && node && !*node) {
            *node = c.get();
        }
    }
}

void CReportTemplateTree::Clear() {
    m_pRoot.reset();
    m_bLoaded = false;
}
