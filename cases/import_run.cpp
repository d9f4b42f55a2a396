#include "cases/import_run.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <QFileInfo>

#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/edf_file.h"
#include "cases/import_data.h"
#include "app/channel_settings.h"
#include "app/error_log.h"
#include "cases/edf_to_raw_converter.h"
#include "platform/fs/folder_lock.h"

namespace {

QString PlainPath(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) p.chop(1);
    return p;
}

// Something of that name is there, be it a folder, a file or a dangling link.
bool PathTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

ImportConverter DefaultConverter(const QString& model, const QString& configPath,
                                 std::shared_ptr<QString> why);

}  // namespace

bool SameRecordingData(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
    // Where the data records begin: the header's byte count at 184.
    const auto dataStart = [](QFile& f) -> qint64 {
        if (!f.seek(184)) return -1;
        bool ok = false;
        const qint64 bytes = f.read(8).trimmed().toLongLong(&ok);
        return ok && bytes >= 256 && bytes <= f.size() ? bytes : -1;
    };
    const qint64 sa = dataStart(fa), sb = dataStart(fb);
    if (sa < 0 || sb < 0 || fa.size() - sa != fb.size() - sb || fa.size() == sa) return false;
    if (!fa.seek(sa) || !fb.seek(sb)) return false;
    constexpr qint64 kPiece = 1 << 20;
    while (!fa.atEnd()) {
        const QByteArray pa = fa.read(kPiece);
        if (pa.isEmpty() || pa != fb.read(pa.size())) return false;
    }
    return true;
}

QString ImportStagingFolder(const QString& caseRoot) { return PlainPath(caseRoot) + QStringLiteral("/tempdata"); }

void EmptyStagingFolder(const QString& stagingFolder) {
    if (stagingFolder.size() <= 1) return;
    const QString folder = PlainPath(stagingFolder);
    const QFileInfo info(folder);
    if (info.isSymLink() || (info.exists() && !info.isDir())) {
        QFile::remove(folder);  // a link or a file in its place goes as such
        return;
    }
    DeleteFolderTree(folder);
}

QByteArray BuildPatientHeader(const CCaseRecord& record) {
    EDF_HEAD header;  // blank fixed header
    std::memset(header.baseInfo, ' ', edf::kFixedHeaderSize);
    FillPatientBlock(&header, record.m_strName, record.m_strPatientID, record.m_tBirthDate.date(), record.m_nAge,
                     record.m_nSex, record.m_nHeight, record.m_nWeight);
    const QDateTime start = record.m_tRecordStart;
    if (start.isValid()) {
        header.SetField(edf::kStartDate, start.toString(QStringLiteral("dd.MM.yy")));
        header.SetField(edf::kStartTime, start.toString(QStringLiteral("hh.mm.ss")));
    }
    return QByteArray(header.baseInfo, edf::kFixedHeaderSize);
}

QString ImportFailureSuffix(ImportStep step) {
    switch (step) {
        case ImportStep::EmptyStaging:
        case ImportStep::MakeStaging:
            return QStringLiteral("---MakeDirectory");
        case ImportStep::Convert:
            return QStringLiteral("---DoConvert2Edf");
        case ImportStep::InsertRow:
        case ImportStep::Commit:
            return QStringLiteral("---DataBase2");
        case ImportStep::MoveFolder:
            return QStringLiteral("---MoveFolder");
        case ImportStep::None:
        case ImportStep::Busy:
        case ImportStep::Cancelled:
        case ImportStep::Duplicate:
            break;
    }
    return QString();
}

CImportRun::CImportRun() = default;

CImportRun::~CImportRun() {
    if (m_worker.joinable()) {
        // The worker holds nothing of the caller's, but it must not outlive
        // this object; the importer sees the flag at its next block.
        m_job.Cancel();
        m_worker.join();
    }
}

void CImportRun::SetConverter(ImportConverter converter) { m_converter = std::move(converter); }

void CImportRun::SetFaultHook(std::function<bool(ImportStep)> hook) { m_faultHook = std::move(hook); }

bool CImportRun::Start(const ImportRunInput& input) {
    if (m_started) return false;
    m_started = true;
    m_input = input;  // the worker never reads the dialog's live record
    RefreshErrorLogCaseIdentity();
    m_worker = std::thread([this] { Work(); });
    return true;
}

int CImportRun::Run(const ImportRunInput& input) {
    if (m_started) return -1;
    m_started = true;
    m_input = input;
    return Work();
}

bool CImportRun::Wait(int timeoutMs) {
    std::unique_lock<std::mutex> lock(m_lock);
    const auto done = [this] { return m_job.Finished(); };
    if (timeoutMs < 0)
        m_ended.wait(lock, done);
    else if (!m_ended.wait_for(lock, std::chrono::milliseconds(timeoutMs), done))
        return false;
    lock.unlock();
    if (m_worker.joinable()) m_worker.join();
    return true;
}

ImportStep CImportRun::FailedStep() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_failedStep;
}

QString CImportRun::ErrorText() const {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_errorText;
}

int CImportRun::AdoptNewCase(CCaseRecord* record) {
    if (!Finished() || Result() != 0 || !record) return 0;
    record->m_nOrderID = m_newId.load();
    CDbConnection connection;
    if (!connection.Open(m_input.connectionText)) return 0;
    return CCaseLibrary(connection, m_input.caseRoot).LoadCaseRecord(record->m_nOrderID, record);
}

bool CImportRun::Fault(ImportStep step) const { return m_faultHook && m_faultHook(step); }

int CImportRun::Fail(ImportStep step, const QString& text) {
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_failedStep = step;
        m_errorText = text;
        m_result = -1;
        m_job.Finish();
    }
    m_ended.notify_all();
    return -1;
}

int CImportRun::Work() {
    const QString root = PlainPath(m_input.caseRoot);
    const QString staging = ImportStagingFolder(root);
    const QString output = staging + QLatin1Char('/') + QLatin1String(kCaseRecordingName);
    // What goes wrong here is the card's, not the case that may be open.
    const ScopedErrorLogCard card(m_input.sourcePath);

    // The staging folder is one per case root: only the lock's holder may touch it.
    platform::FolderLock lock;
    if (!QDir().mkpath(root) || !lock.TryLock(root))
        return Fail(ImportStep::Busy,
                    QStringLiteral("Another import is running in this program folder (%1); try again when it has finished.")
                        .arg(root));
    // The importer would read the card from the folder it empties first.
    const QFileInfo sourceInfo(m_input.sourcePath);
    const QString source = sourceInfo.exists() ? sourceInfo.canonicalFilePath() : sourceInfo.absoluteFilePath();
    const QString stagingAbs = QFileInfo(root).canonicalFilePath() + QStringLiteral("/tempdata");
    if (source == stagingAbs || source.startsWith(stagingAbs + QLatin1Char('/')))
        return Fail(ImportStep::Convert,
                    QStringLiteral("The recording %1 lies inside the staging folder %2; move it elsewhere first.")
                        .arg(m_input.sourcePath, staging));

    // A left-over of an earlier run goes first; one that will not go would
    // end up inside the new case.
    EmptyStagingFolder(staging);
    if (Fault(ImportStep::EmptyStaging) || PathTaken(staging))
        return Fail(ImportStep::EmptyStaging, QStringLiteral("The staging folder %1 could not be emptied.").arg(staging));

    if (Fault(ImportStep::MakeStaging) || !QDir().mkpath(staging)) {
        EmptyStagingFolder(staging);
        return Fail(ImportStep::MakeStaging, QStringLiteral("The staging folder %1 could not be made.").arg(staging));
    }
    if (m_job.Cancelled()) {
        EmptyStagingFolder(staging);
        return Fail(ImportStep::Cancelled, QString());
    }

    // A card read by the importer of another model gives a wrong night (a
    // QEL310 card read as TX41 lasts twice as long): refused before reading.
    if (!m_converter) {
        const QString mismatch = BinModelMismatch(m_input.model, m_input.sourcePath);
        if (!mismatch.isEmpty()) {
            EmptyStagingFolder(staging);
            return Fail(ImportStep::Convert, mismatch);
        }
    }
    int converted = 0;
    const auto why = std::make_shared<QString>();
    if (!Fault(ImportStep::Convert)) {
        const ImportConverter convert =
            m_converter ? m_converter : DefaultConverter(m_input.model, m_input.configPath, why);
        converted = convert(m_input.sourcePath, output, m_input.header, m_job);
    }
    // A conversion that reports success but flagged a failure, or left no
    // recording, is a failure all the same.
    if (converted != kImportRecordingDone || m_job.Progress() == kImportConvertFailed || !QFileInfo(output).isFile()) {
        EmptyStagingFolder(staging);
        if (m_job.Cancelled()) return Fail(ImportStep::Cancelled, QString());
        QString text = converted == kImportRecordingNoImporter
                           ? QStringLiteral("There is no importer for the recorder model \"%1\".").arg(m_input.model)
                           : ProcessLanguageText(QStringLiteral("Message"), QStringLiteral("IDS_IMPORT_CARD_FAILED"),
                                                 QStringLiteral("The card %1 could not be read."))
                                 .arg(QDir::toNativeSeparators(m_input.sourcePath));
        if (!why->isEmpty()) text += QLatin1Char(' ') + *why;
        WriteErrorLog(text + QStringLiteral(" (") + ImportFailureSuffix(ImportStep::Convert).mid(3) + QLatin1Char(')'));
        return Fail(ImportStep::Convert, text);
    }
    if (m_job.Cancelled()) {
        EmptyStagingFolder(staging);
        return Fail(ImportStep::Cancelled, QString());
    }
    // The same night imported before would be counted twice.
    for (const auto& [id, recording] : m_input.sameNight) {
        if (!SameRecordingData(output, recording)) continue;
        EmptyStagingFolder(staging);
        m_duplicateOf = id;
        return Fail(ImportStep::Duplicate, QStringLiteral("The recording is already case %1.").arg(id));
    }

    // An HD set's head gives its times from the recorder's own count, which
    // the parts found need not match: the row takes the length of the
    // recording written.
    if (GetRecordingFileType(m_input.sourcePath) == 3) {
        CEdfFile written;
        if (written.Open(output) && m_input.record.m_tRecordStart.isValid()) {
            const int64_t seconds = written.Header().RecordCount() * written.Header().RecordDuration();
            m_input.record.m_tRecordEnd = m_input.record.m_tRecordStart.addSecs(std::max<int64_t>(0, seconds));
        }
    }

    // The case opens later as the model it was imported as, which its
    // signal count alone can't tell (QEL310 and TX46 both record seven).
    // Without a configuration of its own the run reads that of the program
    // folder the case root lies in.
    m_input.record.m_strModelWord = ImportedModelWord(
        m_input.model, m_input.sourcePath, output,
        m_input.configPath.isEmpty() ? QFileInfo(root).absolutePath() + QStringLiteral("/config/sysconfig.xml")
                                     : m_input.configPath);

    CDbConnection connection;
    if (Fault(ImportStep::InsertRow) || !connection.Open(m_input.connectionText)) {
        const QString why = connection.GetErrorText();
        EmptyStagingFolder(staging);
        return Fail(ImportStep::InsertRow, why.isEmpty() ? QStringLiteral("The case row could not be added.") : why);
    }

    bool moved = false;
    bool moveFailed = false;
    QString target;
    const InsertHook moveIntoPlace = [&](int id) {
        target = root + QLatin1Char('/') + QString::number(id);
        // A folder of that number without a row (left by a killed run, or put
        // there by hand) is never taken over: the next number is used.
        if (PathTaken(target)) return InsertHookResult::SkipId;
        if (Fault(ImportStep::MoveFolder) || !QDir().rename(staging, target)) {
            moveFailed = true;
            return InsertHookResult::Abort;
        }
        moved = true;
        if (Fault(ImportStep::Commit)) return InsertHookResult::Abort;
        return InsertHookResult::Commit;
    };
    int id = 0;
    if (!InsertCaseRow(m_input.record, &id, connection, moveIntoPlace)) {
        const QString why = connection.GetErrorText();
        if (moved && !QDir().rename(target, staging)) DeleteFolderTree(target);
        EmptyStagingFolder(staging);
        if (moveFailed)
            return Fail(ImportStep::MoveFolder,
                        QStringLiteral("The staging folder could not be moved to %1.").arg(target));
        if (moved)
            return Fail(ImportStep::Commit, why.isEmpty() ? QStringLiteral("The case row could not be stored.") : why);
        return Fail(ImportStep::InsertRow, why.isEmpty() ? QStringLiteral("The case row could not be added.") : why);
    }

    m_newId = id;
    m_job.SetProgress(kImportSucceeded);
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_result = 0;
        m_job.Finish();
    }
    m_ended.notify_all();
    return 0;
}

QString ImportedModelWord(const QString& model, const QString& sourcePath, const QString& recording,
                          const QString& configPath) {
    const QString word = KnownModelWord(model);
    if (GetRecordingFileType(sourcePath) == 1) return word;
    CEdfFile edf;
    if (!edf.Open(recording)) return QString();
    QStringList labels;
    const int count = std::max(0, edf.Header().GetSignalCountText().trimmed().toInt());
    for (int i = 0; i < count; ++i) labels << edf.Header().GetSignalLabel(i).trimmed();
    if (!word.isEmpty()) {
        for (const QString& fitting : ModelsWithChannels(configPath, labels))
            if (fitting.compare(word, Qt::CaseInsensitive) == 0) return word;
    }
    return KnownModelWord(CaseModelWord(labels, configPath, QString()));
}

namespace {

ImportConverter DefaultConverter(const QString& model, const QString& configPath,
                                 std::shared_ptr<QString> why) {
    return [model, configPath, why](const QString& source, const QString& output, const QByteArray& header,
                                    ProcessJob& job) {
        // A card is read with the settings of the model it is imported as.
        ModelImportSettings settings;
        const bool own = !configPath.isEmpty();
        if (own && !settings.Load(model, configPath, why.get())) return int(kImportRecordingFailed);
        ImporterFactory factory;
        const int r = factory.ImportRecording(model, source, output, header, job, own ? &settings : nullptr);
        *why = factory.LastError();
        return r;
    };
}

}  // namespace
