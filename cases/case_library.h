#pragma once

// The case library's operations without a window: listing the case table,
// loading a case into a case record, saving edits into the row and into the
// recording's patient header, the case photo, deleting a case with its folder
// and exporting recordings. Failures come back as results; the dialog decides
// what the user is told.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class CCaseRecord;
class CDbConnection;
struct EDF_HEAD;

// The recording file of a case folder.
extern const char* const kCaseRecordingName;  // "GET_WAVE.dt"

// 0 for a path of one character or none; a single trailing '/' is dropped;
// 1 when the path then names an existing folder.
int IsDirectory(const QString& path);

// Deletes the folder with everything in it, then the folder itself. Symbolic
// links are removed as links: nothing outside the folder is ever touched.
// Failures are silent; what could not go stays, with the folders above it.
void DeleteFolderTree(const QString& path);

// One file-name component made from outside text: the characters
// \ / : * ? " < > | and control characters become '_', leading and trailing
// blanks and dots go, and "." or ".." cannot result. Cut at a character
// boundary to at most maxUtf8Bytes.
QString SafeFileNameComponent(const QString& text, int maxUtf8Bytes = 200);

// Writes the patient block (bytes 8..73) of a 256-byte fixed header: name
// (40 bytes), birth year "%.4d", month, day "%.2d", age "%.3d", sex letter,
// patient code (8 bytes), height and weight "%.3d", in the 8-bit code page,
// each field cut at a character boundary and blank-padded.
void FillPatientBlock(EDF_HEAD* header, const QString& name, const QString& patientCode, const QDate& birthDate,
                      int age, int sexCode, int height, int weight);

// One row of the case list: the list query's columns as text.
struct CaseListRow {
    int id = 0;
    QString pid;
    QString name;
    QString secondName;
    QString sex;  // the stored code text ("1" male, "0" none, else female)
    QString age;
    QString beginRecord;
    QString duration;
};

// The dialog's edits of one case, as its controls show them.
struct CaseEdits {
    QString pid;
    QString name;
    int sexCode = 0;
    QString age;
    QString weight;
    QString height;
    QDate birthDate;
    QString diagnosePhysician;
    QString recordPhysician;
    QString remark;
    QString hospitalNo;
    QString bedNo;
    QString photoPath;      // a newly chosen photo, or empty
    bool photoChanged = false;
};

enum class SaveCaseResult {
    Saved,
    EmptyName,      // nothing written
    RowNotFound,    // the case's row could not be read; nothing written
    RowNotWritten,  // the database refused the change; nothing written
};

struct SaveCaseOutcome {
    SaveCaseResult result = SaveCaseResult::RowNotWritten;
    bool headerWritten = false;    // false also when the recording has no readable header
    bool photoDeleteFailed = false;  // "Failed in deleting picture file!"
    bool photoCopyFailed = false;    // "Failed in copying picture file!"
};

enum class DeleteCaseResult {
    Deleted,         // row and folder are gone (a folder may keep files it could not delete)
    RowNotDeleted,   // the row stays, and so does its folder
};

class CCaseLibrary {
public:
    CCaseLibrary(CDbConnection& connection, const QString& caseRoot);
    // The process-wide connection and the program folder's case root.
    CCaseLibrary();

    QString CaseRoot() const { return m_caseRoot; }
    QString CaseFolder(int id) const;
    QString RecordingPath(int id) const;
    // The first file matching "pic.*" in the case folder, or empty.
    QString FindCasePhoto(int id) const;

    // Rows start.. of the list query (newest first), end -1 for all the
    // rest, else at most end - start rows, appended to *rows. The number of
    // cases in the table, or -1 when the query fails or the table is empty
    // (rows untouched).
    int FillCaseList(int start, int end, std::vector<CaseListRow>* rows);

    // Reads the row of the case into the record (not its case ID, which is
    // the caller's). 1, or 0 when the row cannot be read.
    int LoadCaseRecord(int id, CCaseRecord* record);
    // The cases whose recording begins and ends at these moments (to the
    // second), lowest ID first: the same night imported before.
    std::vector<int> FindCasesOfRecording(const QDateTime& begin, const QDateTime& end);
    // As the case library loads a case for editing: as LoadCaseRecord, with
    // an unreadable sex code taken as 2, a birth date that is missing or after
    // the recording day set to that day, and the age recomputed from the year.
    int LoadCaseForEditing(int id, CCaseRecord* record, const QDate& today = QDate::currentDate());

    // Writes the edits into the case's row (in one statement), then into the
    // patient block of its recording, then the chosen photo as "pic.<ext>".
    SaveCaseOutcome SaveCase(int id, const CaseEdits& edits);

    // Deletes the row, and only when that worked, the case folder.
    DeleteCaseResult DeleteCase(int id);

    // Copies the case's recording into the folder as
    // "<name>_<id>_GET_WAVE.dt", replacing a file of that name; the name is
    // made a safe file-name component first. 1 on success; otherwise 0 with
    // "<system text>\r\n<target path>" in *error.
    int ExportRecording(int id, const QString& name, const QString& targetFolder, QString* targetPath = nullptr,
                        QString* error = nullptr);

private:
    CDbConnection& m_connection;
    QString m_caseRoot;
};

// The case library's LoadCaseRecord on the process-wide connection and case root.
int LoadCaseRecord(int id, CCaseRecord* record);
