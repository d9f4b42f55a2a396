#include "app/recorder_model.h"

namespace {

// The help of every model without a help file of its own.
constexpr RecorderModelHelp kDefaultHelpChinese{"Quillet帮助", "Chinese.chm", nullptr};
constexpr RecorderModelHelp kDefaultHelpEnglish{"QuilletHelp", "English.chm", nullptr};

const RecorderModel kModels[] = {
    {"TX41", 4, "CImportTX41Data", "CGlobalTX41Set", "CTx41PrintView", kDefaultHelpChinese, kDefaultHelpEnglish},
    // No importer and no settings set of its own.
    {"TX46", 7, "CImportData", "CGlobalTX41Set", "CTX46PrintView", kDefaultHelpChinese, kDefaultHelpEnglish},
    {"PSG", 0, "CImportPSGData", "CGlobalPSGSet", "CQel320PrintView", kDefaultHelpChinese, kDefaultHelpEnglish},
    {"QEL310", 0, "CImportQEL310Data", "CGlobalQEL310Set", "CQelPrintView", {"QEL310帮助", "QEL310帮助.chm", nullptr},
     {"QEL310Help", "QEL310Help.chm", nullptr}},
    {"QEL320", 0, "CImportQEL320Data", "CGlobalQEL320Set", "CQel320PrintView",
     {"QEL320帮助", nullptr, "调用320Chinese帮助文档"}, {"QEL320Help", nullptr, "调用320English帮助文档"}},
};

}  // namespace

bool RecorderModel::ImporterNamedAfterWord() const {
    return QLatin1String(importerClass) == QStringLiteral("CImport") + QLatin1String(word) + QStringLiteral("Data");
}

std::span<const RecorderModel> RecorderModels() { return kModels; }

const RecorderModel* FindRecorderModel(const QString& word) {
    for (const RecorderModel& m : kModels) {
        if (word.compare(QLatin1String(m.word), Qt::CaseInsensitive) == 0) return &m;
    }
    return nullptr;
}

const RecorderModel& RecorderModelOrDefault(const QString& word) {
    const RecorderModel* m = FindRecorderModel(word);
    return m ? *m : kModels[0];
}

const RecorderModel* RecorderModelBySignalCount(int signalCount) {
    if (signalCount <= 0) return nullptr;
    for (const RecorderModel& m : kModels) {
        if (m.signalCount == signalCount) return &m;
    }
    return nullptr;
}
