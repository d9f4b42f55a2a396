#pragma once

// A template document as JSON, for reading by people and scripts: the page setup, then each page
// with its own record and its controls, every element as an object of its
// attributes and children (a child name that repeats gives an array).

#include <QJsonObject>

#include "Folvane/src/template_document.h"

namespace folvane {

QJsonObject TemplateJson(const TemplateDocument& doc);

}  // namespace folvane
