#pragma once

// The report template choice of the case window ("RptTemplate/RptTempSel.set"
// in the program folder) as the report host applies it: the chosen template's
// items that are switched off leave their tables and charts out of the
// report, and a page left with none of its own is left out.

#include <QString>
#include <QStringList>

#include "Folvane/src/library_records.h"

namespace pourvin {

// The items switched on in the chosen template (the first with SelState 1);
// false when the file cannot be read or chooses no template.
bool ChosenTemplateItems(const QString& selectionFile, QStringList* itemsOn);

// The pages and controls of the shipped report to load: every page when
// nothing is chosen or every item is on (load mode 1), else only what the
// chosen items show (load mode 3, every control where the template places it).
folvane::PageFilter ReportPageFilter(const QString& selectionFile);

}  // namespace pourvin
