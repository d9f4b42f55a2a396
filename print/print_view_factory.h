#pragma once

// Makes the report view of a model by its class name, the name the model
// table gives (CTx41PrintView, CQelPrintView, CQel320PrintView, CTX46PrintView).
// The print window, the preview and `vantorix-cli report print` all make
// their views here, so every road draws the same pages.

#include <QString>
#include <memory>

#include "print/print_view.h"

// The view class of a model word (without regard to case; unknown → TX41's).
QString PrintViewClassFor(const QString& project);

// A new view of that class; null for a class this program has no view of.
std::unique_ptr<CPrintView> CreatePrintView(const QString& viewClass);
