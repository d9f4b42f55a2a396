#include "cases/case_library.h"

#include <QDir>
#include <algorithm>
#include <climits>
#include <cstring>
#include <QFile>
#include <QFileInfo>

#include "app/app_globals.h"
#include "app/error_log.h"
#include "app/utilities.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/db_recordset.h"
#include "cases/edf_file.h"
#include "platform/fs/safe_save.h"
#include "platform/text/code_page.h"

const char* const kCaseRecordingName = "GET_WAVE.dt";

namespace {

QString StripOneTrailingSlash(const QString& path) {
    if (path.size() > 1 && path.endsWith(QLatin1Char('/'))) return path.left(path.size() - 1);
    return path;
}

// "%d" as the C library reads it: blanks, a sign, digits.
bool ReadInt(const QString& text, int* out) {
    const QByteArray b = text.toLatin1();
    int i = 0;
    while (i < b.size() && (b[i] == ' ' || b[i] == '\t')) ++i;
    bool negative = false;
    if (i < b.size() && (b[i] == '-' || b[i] == '+')) negative = b[i++] == '-';
    long long v = 0;
    int digits = 0;
    while (i < b.size() && b[i] >= '0' && b[i] <= '9' && digits < 11) {
        v = v * 10 + (b[i++] - '0');
        ++digits;
    }
    if (digits == 0) return false;
    if (negative) v = -v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    *out = static_cast<int>(v);
    return true;
}

// A stored text value; a column without a value reads as empty text here,
// never as the word "NULL" in a patient's field.
QString TextOf(const CDbRecordset& rs, int column) {
    CDbValue v;
    if (!rs.GetValue(v, column) || v.kind == DbValueKind::Null) return QString();
    return DbValueToText(v);
}

// The list shows a column without a value as the recordset's word for it.
QString ListTextOf(const CDbRecordset& rs, int column) {
    QString text;
    rs.GetValueString(text, column);
    return text;
}

void PutField(char* base, const edf::Field& f, const std::string& bytes) {
    std::memset(base + f.offset, ' ', f.width);
    std::memcpy(base + f.offset, bytes.data(), std::min<size_t>(bytes.size(), f.width));
}

QString ThreeDigits(int v) { return QString::asprintf("%.3d", Clamp(v, 0, 999)); }

}  // namespace

int IsDirectory(const QString& path) {
    if (path.size() <= 1) return 0;
    const QFileInfo info(StripOneTrailingSlash(path));
    return info.exists() && info.isDir() ? 1 : 0;
}

void DeleteFolderTree(const QString& path) {
    if (IsDirectory(path) == 0) return;
    const QString folder = StripOneTrailingSlash(path);
    const QFileInfo self(folder);
    if (self.isSymLink()) {
        // A link standing where the folder should be: the link goes, never
        // what it points at.
        QFile::remove(folder);
        return;
    }
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& e : entries) {
        if (e.isSymLink()) {
            QFile::remove(e.filePath());
        } else if (e.isDir()) {
            DeleteFolderTree(e.filePath());
        } else {
            QFile::remove(e.filePath());
        }
    }
    QDir().rmdir(folder);
}

QString SafeFileNameComponent(const QString& text, int maxUtf8Bytes) {
    QString s;
    s.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7F || QStringLiteral("\\/:*?\"<>|").contains(c))
            s += QLatin1Char('_');
        else
            s += c;
    }
    // Blanks and dots at either end make names that shells and other systems
    // mangle; "." and ".." would name folders.
    while (!s.isEmpty() && (s.front() == QLatin1Char(' ') || s.front() == QLatin1Char('.'))) s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('.'))) s.chop(1);
    // Cut at a character boundary (never between surrogates).
    while (s.toUtf8().size() > maxUtf8Bytes) {
        s.chop(1);
        if (!s.isEmpty() && s.back().isHighSurrogate()) s.chop(1);
    }
    while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('.'))) s.chop(1);
    return s;
}

void FillPatientBlock(EDF_HEAD* header, const QString& name, const QString& patientCode, const QDate& birthDate,
                      int age, int sexCode, int height, int weight) {
    char* base = header->baseInfo;
    PutField(base, edf::kPatientName, platform::ToCodePageFitted(name, edf::kPatientName.width));
    const int y = birthDate.isValid() ? birthDate.year() : 0;
    const int m = birthDate.isValid() ? birthDate.month() : 0;
    const int d = birthDate.isValid() ? birthDate.day() : 0;
    PutField(base, edf::kBirthYear, QString::asprintf("%.4d", Clamp(y, 0, 9999)).toStdString());
    PutField(base, edf::kBirthMonth, QString::asprintf("%.2d", m).toStdString());
    PutField(base, edf::kBirthDay, QString::asprintf("%.2d", d).toStdString());
    PutField(base, edf::kAge, ThreeDigits(age).toStdString());
    base[edf::kSex.offset] = SexCodeToEdfChar(sexCode);
    PutField(base, edf::kPatientCode, platform::ToCodePageFitted(patientCode, edf::kPatientCode.width));
    PutField(base, edf::kHeight, ThreeDigits(height).toStdString());
    PutField(base, edf::kWeight, ThreeDigits(weight).toStdString());
}

CCaseLibrary::CCaseLibrary(CDbConnection& connection, const QString& caseRoot)
    : m_connection(connection), m_caseRoot(caseRoot) {}

CCaseLibrary::CCaseLibrary() : CCaseLibrary(g_dbConnection, GetCaseRoot()) {}

QString CCaseLibrary::CaseFolder(int id) const { return m_caseRoot + QLatin1Char('/') + QString::number(id); }

QString CCaseLibrary::RecordingPath(int id) const {
    return CaseFolder(id) + QLatin1Char('/') + QLatin1String(kCaseRecordingName);
}

QString CCaseLibrary::FindCasePhoto(int id) const {
    QString found;
    FindFirstMatchingFile(CaseFolder(id) + QStringLiteral("/pic.*"), found);
    return found;
}

int CCaseLibrary::FillCaseList(int start, int end, std::vector<CaseListRow>* rows) {
    CDbRecordset rs(&m_connection);
    if (rs.Open(QString::fromLatin1(kSelectCaseList)) <= 0) return -1;
    rs.Move(start, 1);
    int added = 0;
    while (!rs.IsEOF() && (end == -1 || added < end - start)) {
        CaseListRow row;
        QString id;
        rs.GetValueString(id, 0);
        ReadInt(id, &row.id);
        row.pid = ListTextOf(rs, 1);
        row.name = ListTextOf(rs, 2);
        row.secondName = ListTextOf(rs, 3);
        row.sex = ListTextOf(rs, 4);
        row.age = ListTextOf(rs, 5);
        row.beginRecord = ListTextOf(rs, 6);
        row.duration = ListTextOf(rs, 7);
        if (rows) rows->push_back(row);
        ++added;
        rs.MoveNext();
    }
    return rs.GetRecordCount();
}

std::vector<int> CCaseLibrary::FindCasesOfRecording(const QDateTime& begin, const QDateTime& end) {
    std::vector<int> ids;
    if (!begin.isValid() || !end.isValid()) return ids;
    CDbRecordset rs(&m_connection);
    if (rs.Open(QStringLiteral("select ID from QELPSG where BEGIN_RECORD=? and END_RECORD=? order by ID"),
                {DateTimeText(begin), DateTimeText(end)}) <= 0)
        return ids;
    while (!rs.IsEOF()) {
        QString text;
        rs.GetValueString(text, 0);
        int id = 0;
        if (ReadInt(text, &id)) ids.push_back(id);
        rs.MoveNext();
    }
    return ids;
}

int CCaseLibrary::LoadCaseRecord(int id, CCaseRecord* record) {
    CDbRecordset rs(&m_connection);
    if (rs.Open(QString::fromLatin1(kSelectCaseById), {id}) <= 0) return 0;
    record->m_strPatientID = TextOf(rs, kCaseColPid);
    record->m_strName = TextOf(rs, kCaseColFirstName);
    ReadInt(TextOf(rs, kCaseColSex), &record->m_nSex);
    ReadInt(TextOf(rs, kCaseColAge), &record->m_nAge);
    ReadInt(TextOf(rs, kCaseColWeight), &record->m_nWeight);
    ReadInt(TextOf(rs, kCaseColHeight), &record->m_nHeight);
    record->m_tBirthDate = ParseDateTimeText(TextOf(rs, kCaseColBirthday));
    record->m_tRecordStart = ParseDateTimeText(TextOf(rs, kCaseColBeginRecord));
    record->m_tRecordEnd = ParseDateTimeText(TextOf(rs, kCaseColEndRecord));
    record->m_strDiagnosePhysician = TextOf(rs, kCaseColDiagnosePhysician);
    record->m_strRecordPhysician = TextOf(rs, kCaseColRecordPhysician);
    record->m_strRemark = TextOf(rs, kCaseColRemark);
    // Anything else in the spare column (a row written by hand) is no model.
    record->m_strModelWord = KnownModelWord(TextOf(rs, kCaseColReserved));
    record->m_strHospitalNo = TextOf(rs, kCaseColHospitalNo);
    record->m_strBedNo = TextOf(rs, kCaseColBedNo);
    return 1;
}

int CCaseLibrary::LoadCaseForEditing(int id, CCaseRecord* record, const QDate& today) {
    CDbRecordset rs(&m_connection);
    if (rs.Open(QString::fromLatin1(kSelectCaseById), {id}) <= 0) return 0;
    int sex = 2;
    ReadInt(TextOf(rs, kCaseColSex), &sex);
    rs.Close();
    if (!LoadCaseRecord(id, record)) return 0;
    record->m_nSex = sex;
    const QDate startDay = record->m_tRecordStart.isValid() ? record->m_tRecordStart.date() : today;
    if (!record->m_tBirthDate.isValid() || record->m_tBirthDate.date() > startDay)
        record->m_tBirthDate = QDateTime(startDay, QTime(0, 0, 0));
    record->m_nAge = today.year() - record->m_tBirthDate.date().year();
    return 1;
}

SaveCaseOutcome CCaseLibrary::SaveCase(int id, const CaseEdits& edits) {
    SaveCaseOutcome outcome;
    const QString name = edits.name.trimmed();
    if (name.isEmpty()) {
        outcome.result = SaveCaseResult::EmptyName;
        return outcome;
    }
    CDbRecordset rs(&m_connection);
    if (rs.Open(QString::fromLatin1(kSelectCaseById), {id}) <= 0) {
        outcome.result = SaveCaseResult::RowNotFound;
        return outcome;
    }
    const struct {
        int column;
        QString value;
    } fields[] = {
        {kCaseColPid, edits.pid.trimmed()},
        {kCaseColFirstName, name},
        {kCaseColSecondName, QStringLiteral("")},
        {kCaseColSex, QString::number(edits.sexCode == 1 || edits.sexCode == 2 ? edits.sexCode : 0)},
        {kCaseColAge, edits.age.trimmed()},
        {kCaseColWeight, edits.weight.trimmed()},
        {kCaseColHeight, edits.height.trimmed()},
        {kCaseColBirthday, edits.birthDate.isValid() ? edits.birthDate.toString(QStringLiteral("yyyy-MM-dd")) : QString()},
        {kCaseColDiagnosePhysician, edits.diagnosePhysician.trimmed()},
        {kCaseColRecordPhysician, edits.recordPhysician.trimmed()},
        {kCaseColRemark, edits.remark.trimmed()},
        {kCaseColHospitalNo, edits.hospitalNo.trimmed()},
        {kCaseColBedNo, edits.bedNo.trimmed()},
    };
    for (const auto& f : fields) rs.SetFieldValue(f.column, f.value);
    if (!rs.Update()) {
        outcome.result = SaveCaseResult::RowNotWritten;
        return outcome;
    }
    rs.Close();
    outcome.result = SaveCaseResult::Saved;

    // The recording's own patient block follows the table, when it has one.
    CEdfFile edf;
    const QString recording = RecordingPath(id);
    if (edf.Open(recording)) {
        EDF_HEAD header = edf.Header();
        edf.Close();
        FillPatientBlock(&header, name, edits.pid.trimmed(), edits.birthDate, edits.age.trimmed().toInt(),
                         edits.sexCode, edits.height.trimmed().toInt(), edits.weight.trimmed().toInt());
        outcome.headerWritten = edf.WriteHeader(recording, &header) == 1;
        edf.Close();
    }

    if (!edits.photoPath.isEmpty() && edits.photoChanged) {
        // Only the file's own extension, as one harmless name component.
        const QString ext = SafeFileNameComponent(QFileInfo(edits.photoPath).suffix(), 32);
        const QString target = CaseFolder(id) + QStringLiteral("/pic.") + ext;
        // The new photo is copied in first (under a name the photo search never
        // matches), so a failed copy, or the case's own photo chosen again,
        // never leaves the case without its picture.
        const QString incoming = CaseFolder(id) + QStringLiteral("/.incoming-photo");
        QFile::remove(incoming);
        QString why;
        if (!platform::CopyFileSafely(edits.photoPath, incoming, &why)) {
            WriteErrorLog(QStringLiteral("The case photo was not saved: %1").arg(why));
            outcome.photoCopyFailed = true;
        } else {
            const QString old = FindCasePhoto(id);
            if (!old.isEmpty() && !QFile::remove(old)) outcome.photoDeleteFailed = true;
            if (!platform::ReplaceWithTemporary(incoming, target, &why)) {
                WriteErrorLog(QStringLiteral("The case photo was not saved: %1").arg(why));
                outcome.photoCopyFailed = true;
            }
        }
        QFile::remove(incoming);
    }
    return outcome;
}

DeleteCaseResult CCaseLibrary::DeleteCase(int id) {
    // The folder goes only once the row is gone: a case is never left in the
    // list without its recording.
    if (!m_connection.Execute(QString::fromLatin1(kDeleteCaseById), {id})) return DeleteCaseResult::RowNotDeleted;
    const QString folder = CaseFolder(id);
    if (IsDirectory(folder)) DeleteFolderTree(folder);
    return DeleteCaseResult::Deleted;
}

int CCaseLibrary::ExportRecording(int id, const QString& name, const QString& targetFolder, QString* targetPath,
                                  QString* error) {
    const QString fileName = SafeFileNameComponent(name) + QLatin1Char('_') + QString::number(id) + QLatin1Char('_') +
                             QLatin1String(kCaseRecordingName);
    const QString target = StripOneTrailingSlash(targetFolder) + QLatin1Char('/') + fileName;
    if (targetPath) *targetPath = target;
    auto fail = [&](const QString& why) {
        if (error) *error = why + QStringLiteral("\r\n") + target;
        return 0;
    };
    // A recording that is a link to a file outside its case folder is not
    // the case's: it is never copied out.
    const QString source = RecordingPath(id);
    if (QFileInfo(source).isSymLink() && !platform::ResolvesInside(source, CaseFolder(id)))
        return fail(QStringLiteral("The recording %1 is a link to a file outside the case folder; it is not exported.")
                        .arg(source));
    // Written beside the target and renamed over it at the end, so that a
    // failed copy never leaves half a recording under the final name, and a
    // link planted at the target is replaced, never written through.
    QString why;
    if (!platform::CopyFileSafely(source, target, &why)) return fail(why);
    return 1;
}

int LoadCaseRecord(int id, CCaseRecord* record) { return CCaseLibrary().LoadCaseRecord(id, record); }
