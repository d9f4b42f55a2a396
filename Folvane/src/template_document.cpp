#include "Folvane/src/template_document.h"

#include "platform/fs/safe_save.h"

#include <tinyxml.h>

#include <QFile>

#include "Folvane/src/chart_control.h"
#include "Folvane/src/control_xml.h"
#include "Folvane/src/grid_control.h"
#include "platform/fs/regular_file.h"
#include "platform/text/code_page.h"
#include "platform/text/xml_depth.h"

namespace folvane {

namespace {

constexpr size_t kMaxTemplateBytes = 16u << 20;
constexpr int kMaxTemplateDepth = 256;
// A grid keeps its lines as attributes of one element, and the parser checks
// every attribute against those before it: past what a page can hold (a line
// every 0.2 mm down an A3 page) the read would take minutes, so it is refused.
constexpr int kMaxTemplateAttributes = 2048;

std::unique_ptr<ReportControl> NewPageControl(int ctrlType) {
    if (ctrlType == kCtrlTypeChart) return std::make_unique<ChartControl>();
    if (ctrlType == kCtrlTypeGrid) return std::make_unique<GridControl>();
    return nullptr;
}

void ReadPage(const TiXmlElement* e, TemplatePage& page, int& skipped) {
    if (const TiXmlElement* field = e->FirstChildElement("PageField")) page.PageField.ReadElement(field);
    const int count = xml::ReadInt(e, "Count");
    const TiXmlElement* c = count > 0 ? e->FirstChildElement("Ctrl") : nullptr;
    for (int i = 0; i < count && c != nullptr; ++i, c = c->NextSiblingElement()) {
        CtrlHeader header;
        ReportControl::ReadHeaderOnly(c, &header);
        std::unique_ptr<ReportControl> control = NewPageControl(header.CtrlType);
        if (!control) {
            ++skipped;
            continue;
        }
        control->ReadElement(c);
        page.Controls.push_back(std::move(control));
    }
}

void WritePage(TiXmlElement* e, const TemplatePage& page) {
    page.PageField.WriteElement(xml::AddChild(e, "PageField"));
    xml::WriteInt(e, "Count", static_cast<int>(page.Controls.size()));
    for (const auto& c : page.Controls) c->WriteElement(xml::AddChild(e, "Ctrl"));
}

}  // namespace

std::string TemplateText(const TemplateDocument& doc) {
    TiXmlDocument xmlDoc;
    xmlDoc.LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", "yes"));
    auto* root = xmlDoc.LinkEndChild(new TiXmlElement("Report"))->ToElement();
    xml::WriteInt(root, "PageCount", static_cast<int>(doc.Pages.size()));
    xml::Write(xml::AddChild(root, "PageInfo"), doc.PageInfo);
    for (const auto& page : doc.Pages) WritePage(xml::AddChild(root, "Page"), *page);
    TiXmlPrinter printer;
    printer.SetIndent("  ");
    xmlDoc.Accept(&printer);
    return printer.Str();
}

TemplateResult ParseTemplateXml(const QByteArray& bytes, TiXmlDocument& xmlDoc) {
    // Refused before parsing: the parser's time grows with the square of the depth.
    if (static_cast<size_t>(bytes.size()) > kMaxTemplateBytes)
        return {false, QStringLiteral("not a template file: larger than %1 bytes").arg(kMaxTemplateBytes)};
    if (platform::XmlNestingDepth(bytes, kMaxTemplateDepth) > kMaxTemplateDepth)
        return {false, QStringLiteral("not a template file: elements nested deeper than %1 levels").arg(kMaxTemplateDepth)};
    if (platform::XmlMostAttributes(bytes, kMaxTemplateAttributes) > kMaxTemplateAttributes)
        return {false, QStringLiteral("not a template file: an element has more than %1 attributes (a grid more than "
                                      "%1 lines)")
                           .arg(kMaxTemplateAttributes)};
    // Bytes that are not UTF-8 are read one by one: the parser's UTF-8 path
    // reads past the end of its buffer on some broken sequences.
    const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    xmlDoc.Parse(text.c_str(), nullptr, platform::IsValidUtf8(bytes) ? TIXML_ENCODING_UTF8 : TIXML_ENCODING_LEGACY);
    if (xmlDoc.Error()) return {false, QStringLiteral("not a template file: %1 (line %2)")
                                           .arg(QString::fromUtf8(xmlDoc.ErrorDesc()))
                                           .arg(xmlDoc.ErrorRow())};
    const TiXmlElement* root = xmlDoc.RootElement();
    if (root == nullptr || std::string(root->Value()) != "Report")
        return {false, QStringLiteral("not a template file: no \"Report\" element")};
    return {true, QString()};
}

TemplateResult ParseTemplate(const std::string& text, TemplateDocument& doc) {
    TiXmlDocument xmlDoc;
    const TemplateResult parsed =
        ParseTemplateXml(QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), xmlDoc);
    if (!parsed.Ok) return parsed;
    const TiXmlElement* root = xmlDoc.RootElement();
    TemplateDocument read;
    read.PageInfo = doc.PageInfo;  // a missing "PageInfo" keeps the page setup
    if (const TiXmlElement* info = root->FirstChildElement("PageInfo")) xml::Read(info, read.PageInfo);
    const int pageCount = xml::ReadInt(root, "PageCount");
    const TiXmlElement* p = root->FirstChildElement("Page");
    for (int i = 0; i < pageCount && p != nullptr; ++i, p = p->NextSiblingElement("Page")) {
        auto page = std::make_unique<TemplatePage>();
        ReadPage(p, *page, read.SkippedControls);
        read.Pages.push_back(std::move(page));
    }
    doc = std::move(read);
    return {true, QString()};
}

bool ReadTemplateBytes(const QString& path, QByteArray* bytes, QString* why) {
    // One byte past the cap is enough for the parse to refuse the size.
    QFile file;
    if (!platform::OpenRegularFile(file, path, why)) return false;
    *bytes = platform::ReadAtMost(file, static_cast<qint64>(kMaxTemplateBytes) + 1);
    return true;
}

TemplateResult LoadTemplate(const QString& path, TemplateDocument& doc) {
    QByteArray bytes;
    QString why;
    if (!ReadTemplateBytes(path, &bytes, &why)) return {false, why};
    return ParseTemplate(std::string(bytes.constData(), static_cast<size_t>(bytes.size())), doc);
}

TemplateResult SaveTemplate(const QString& path, const TemplateDocument& doc) {
    const std::string text = TemplateText(doc);
    QString error;
    if (!platform::SaveWholeFile(path, QByteArray::fromRawData(text.data(), static_cast<qsizetype>(text.size())), &error))
        return {false, error};
    return {true, QString()};
}

}  // namespace folvane
