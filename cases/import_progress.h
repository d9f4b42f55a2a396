#pragma once

// Values of an import's progress word besides 0..100 percent: the importer
// and the import run write them, the import dialog's timer reads them.
enum ImportProgressWord {
    kImportConverted = 101,      // set by the importer: all data written
    kImportConvertFailed = 102,  // set by the importer: the part-file reader failed inside the data
    kImportSucceeded = 103,      // set by the import run: the case is stored
};
