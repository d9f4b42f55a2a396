#pragma once

// The recorder models the program knows, one row each, with everything that is
// decided by the model word: the signal count of its case recordings, the
// importer class that reads its cards, the settings set class, the report view
// and the help file. TX41 is the model the program treats as its default.

#include <QString>
#include <span>

struct RecorderModelHelp {
    const char* title;    // window title of the help file
    const char* file;     // help file in the program folder's Help folder; null: none
    const char* message;  // shown instead of opening a file; null: none
};

struct RecorderModel {
    const char* word;           // the model word, as g_strProject holds it
    int signalCount;            // a case recording with this many signals is of this model; 0: none
    const char* importerClass;  // the importer class that reads its cards
    const char* settingsSetClass;
    const char* printView;      // the report view class of the print window
    RecorderModelHelp helpChinese;
    RecorderModelHelp helpEnglish;

    // Whether the importer class is named after the model word ("CImport" +
    // word + "Data"), so that it is looked up by the word as given.
    bool ImporterNamedAfterWord() const;
};

// Every row, the default model first.
std::span<const RecorderModel> RecorderModels();
// The row of a model word compared without regard to case; null when unknown.
const RecorderModel* FindRecorderModel(const QString& word);
// The row of a model word, the default model's for an unknown or empty word.
const RecorderModel& RecorderModelOrDefault(const QString& word);
// The model of a case recording with that many signals; null when none is.
const RecorderModel* RecorderModelBySignalCount(int signalCount);
