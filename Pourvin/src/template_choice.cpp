#include "Pourvin/src/template_choice.h"

#include <QFile>
#include <QXmlStreamReader>

namespace pourvin {

namespace {

// The report's controls by item: page, then the controls on it.
struct ItemControls {
    const char* item;
    int page;
    std::vector<int> ctrls;
};

const ItemControls kItems[] = {
    {"PatientInfo", 1, {3, 2}},     {"Summary", 1, {5}},        {"Respiration", 1, {7}},
    {"Respiration", 2, {2}},        {"Position", 2, {4}},       {"Oxygen", 2, {6, 7}},
    {"Oxygen", 3, {2, 3}},          {"PulseRate", 3, {5}},      {"Diagnosis", 3, {7}},
    {"Trend", 4, {2, 3, 4}},        {"EventOverview", 4, {5, 6, 7, 8}},
};

// The page's title and header, shown while anything of the page is.
std::vector<int> PageFurniture(int page) { return page == 1 ? std::vector<int>{10, 30} : std::vector<int>{1, 30}; }

QString NameOf(const QXmlStreamAttributes& a) {
    return QString::fromLatin1(QByteArray::fromHex(a.value(QLatin1String("IDName")).toLatin1()));
}

}  // namespace

bool ChosenTemplateItems(const QString& selectionFile, QStringList* itemsOn) {
    itemsOn->clear();
    QFile file(selectionFile);
    if (!file.open(QIODevice::ReadOnly)) return false;
    QXmlStreamReader xml(&file);
    int depth = 0;
    bool inChosen = false, found = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            const QXmlStreamAttributes a = xml.attributes();
            const bool on = a.value(QLatin1String("SelState")).toInt() == 1;
            // Depth 1 the root, 2 the templates, 3 their items.
            if (depth == 2 && !found && on) inChosen = found = true;
            else if (depth == 2) inChosen = false;
            else if (depth == 3 && inChosen && on) *itemsOn << NameOf(a);
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 2) inChosen = false;
            --depth;
        }
    }
    return found && !xml.hasError();
}

folvane::PageFilter ReportPageFilter(const QString& selectionFile) {
    folvane::PageFilter filter;
    QStringList on;
    bool everything = true;
    const bool chosen = ChosenTemplateItems(selectionFile, &on);
    for (const ItemControls& i : kItems) everything = everything && on.contains(QLatin1String(i.item));
    if (!chosen || everything) {
        filter.LoadMode = 1;
        for (int page : {1, 2, 3, 4}) filter.Pages.push_back({page, {}});
        return filter;
    }
    filter.LoadMode = 3;
    for (int page : {1, 2, 3, 4}) {
        std::vector<int> ctrls;
        for (const ItemControls& i : kItems)
            if (i.page == page && on.contains(QLatin1String(i.item))) ctrls.insert(ctrls.end(), i.ctrls.begin(), i.ctrls.end());
        if (ctrls.empty()) continue;
        // The trend page's titles stand beside whichever charts are shown.
        if (page == 4) ctrls.push_back(10);
        const std::vector<int> furniture = PageFurniture(page);
        ctrls.insert(ctrls.begin(), furniture.begin(), furniture.end());
        filter.Pages.push_back({page, ctrls});
    }
    return filter;
}

}  // namespace pourvin
