#pragma once

// The report template choice of "RptTemplate/RptTempSel.set": a tree of named
// nodes (root, templates, their items) with an on/off state, kept as nested
// "Item" elements. Names are 8-bit (code page) bytes, stored as hex text.

#include <QString>
#include <memory>
#include <string>
#include <vector>

class TiXmlElement;

struct TemplateNode {
    std::string IDName;  // 8-bit name: a template name or an item key
    int SelState = 0;    // 1 selected / switched on
    int CanDel = 0;      // 1 the user may delete this template
    std::vector<std::unique_ptr<TemplateNode>> Children;

    std::unique_ptr<TemplateNode> DeepCopy() const;
};

class CReportTemplateTree {
public:
    CReportTemplateTree();
    virtual ~CReportTemplateTree();

    void SetPath(const QString& path) { m_strPath = path; }
    const QString& Path() const { return m_strPath; }

    // Load keeps the tree as it was when the file cannot be read or parsed;
    // IsLoaded then stays false and Save refuses to write, so a failed read
    // never turns into a file that holds only the declaration.
    bool Load(const QString& path = QString());
    bool Save(const QString& path = QString());
    bool IsLoaded() const { return m_bLoaded; }

    // Copies the prototype "Template" under a new name (deletable, selected);
    // every other template is deselected. False (nothing added) when there is
    // no prototype or the name is empty.
    bool AddTemplate(const std::string& name);
    void DeleteTemplate(const std::string& name);
    // Names of the templates in file order, the prototype left out.
    void GetTemplateNames(std::vector<std::string>* names) const;
    // With a name: marks the templates of that name selected, all others not,
    // and gives the (last) one of that name. Without: the first selected template.
    void SelectTemplate(TemplateNode** node, const std::string* name);
    void Clear();

    TemplateNode* Root() const { return m_pRoot.get(); }
    const std::string& PrototypeName() const { return m_strPrototype; }

private:
    bool LoadNode(TemplateNode* node, const TiXmlElement* element, int depth);
    void SaveNode(const TemplateNode* node, TiXmlElement* element) const;

    std::unique_ptr<TemplateNode> m_pRoot;
    QString m_strPath;
    std::string m_strPrototype;
    bool m_bLoaded = false;
};
