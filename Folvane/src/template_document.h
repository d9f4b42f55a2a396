#pragma once

// A whole report template file (.rptf): the page setup and every page with its
// controls. A page is its own property record ("PageField") and the grid and
// chart controls on it, in z-order (back to front).

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

#include "Folvane/src/container_control.h"
#include "Folvane/src/property_records.h"

class TiXmlDocument;

namespace folvane {

struct TemplatePage {
    ReportControl PageField;
    std::vector<std::unique_ptr<ReportControl>> Controls;
};

struct TemplateDocument {
    PageInfoRecord PageInfo;
    std::vector<std::unique_ptr<TemplatePage>> Pages;
    // "Ctrl" elements that were not read: their type is neither a chart nor a grid.
    int SkippedControls = 0;
};

struct TemplateResult {
    bool Ok = false;
    QString Error;  // what failed, for the user
};

// Reads a template; on failure the document is left as it was.
TemplateResult LoadTemplate(const QString& path, TemplateDocument& doc);
// Writes a template through a temporary file, so a failed write leaves the old one.
TemplateResult SaveTemplate(const QString& path, const TemplateDocument& doc);

// The document as text, as SaveTemplate writes it.
std::string TemplateText(const TemplateDocument& doc);
// The bytes of a template file (a regular file only: a FIFO would never end
// the read), at most one past the size a template may have.
bool ReadTemplateBytes(const QString& path, QByteArray* bytes, QString* why);
// Parses template bytes, refusing huge or deeply nested files first; Ok
// only when the root is "Report".
TemplateResult ParseTemplateXml(const QByteArray& bytes, TiXmlDocument& xmlDoc);
TemplateResult ParseTemplate(const std::string& text, TemplateDocument& doc);

}  // namespace folvane
