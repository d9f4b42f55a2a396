#pragma once

// Import of a recorder card file (BIN, DT or HD) into an EDF recording, and the
// factory that picks the importer class of the current model word by its name
// ("CImport" + model + "Data"; the base class for TX46).
//
// The classes are registered explicitly: RegisterImportClasses() is called once
// from the program's start (and by tools and tests); nothing registers itself.

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cases/data_file_ver2_manage.h"
#include "cases/edf_file.h"
#include "cases/process_job.h"

class CCaseRecord;

// ---- what an import needs of the settings ----

// One channel of the model's channel settings, as a BIN header is written from it.
struct ImportChannel {
    QString Name;
    QString TransducerType;
    QString PysiDim;
    double PhysiMin = 0;
    double PhysiMax = 0;
    int DigiMin = 0;
    int DigiMax = 0;
    QString Filter;
    int Samples = 0;
};

class ImportSettings {
public:
    virtual ~ImportSettings() = default;
    // The channel list of the current model, in order.
    virtual std::vector<ImportChannel> Channels() const = 0;
    // The display style's ID of a channel name; -1 when no style has that name.
    virtual int GetChannelIdByName(const QString& name) const = 0;
    // The model word the channel list is of; empty when not known.
    virtual QString Model() const { return QString(); }
};

// The settings importers read (not owned); null: the settings set of the
// program (g_pSettingsSet), or nothing when there is none. Returns the previous one.
const ImportSettings* SetImportSettings(const ImportSettings* settings);
const ImportSettings* GetImportSettings();

// The settings of the model a card is imported as, whatever case is open: that
// model's channel list from the global configuration, and the display styles'
// IDs of the program's settings set, both copied when made.
class ModelImportSettings : public ImportSettings {
public:
    ModelImportSettings() = default;
    ModelImportSettings(const QString& configPath, const QString& model);
    // The model's channel list and the display styles, both from the file (the
    // import run reads the program's configuration, never an open case's
    // copy). False, with why in the user's words, when the file holds no
    // channel list for the model.
    bool Load(const QString& model, const QString& configPath, QString* why = nullptr);
    std::vector<ImportChannel> Channels() const override { return m_channels; }
    int GetChannelIdByName(const QString& name) const override;
    QString Model() const override { return m_strModel; }

private:
    QString m_strModel;
    std::vector<ImportChannel> m_channels;
    std::vector<std::pair<QString, int>> m_styleIds;
};

// Installs a model's import settings for as long as it lives.
class ScopedModelImportSettings {
public:
    ScopedModelImportSettings(const QString& configPath, const QString& model);
    ~ScopedModelImportSettings();
    ScopedModelImportSettings(const ScopedModelImportSettings&) = delete;
    ScopedModelImportSettings& operator=(const ScopedModelImportSettings&) = delete;

private:
    ModelImportSettings m_settings;
    const ImportSettings* m_previous;
};

// ---- messages to the user ----

// A language text (section, key) or a built-in text, with a detail for the log.
struct ImportMessage {
    QString section;
    QString key;
    QString text;
    QString detail;
};
using ImportMessageSink = std::function<void(const ImportMessage&)>;
// Where messages go (the import dialog shows them; the default writes the error
// log). Called on the thread that imports. Returns the previous sink.
ImportMessageSink SetImportMessageSink(ImportMessageSink sink);
void ShowImportMessage(const ImportMessage& message);
// One line for a log or a console: the text (else "section/key"), then ": detail".
QString ImportMessageLine(const ImportMessage& message);

// A conversion error inside the block operations.
class ImportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// ---- the importer base ----

// The cursor of a BIN block walk; the block operations open the files and fill
// the buffer, WriteEdfData frees them.
struct BlockCursor {
    int active = 0;
    unsigned dataLength = 0;
    int blockCounter = 0;
    unsigned char marker = 0;
    std::vector<unsigned char> buffer;
    std::unique_ptr<QFile> input;
    std::unique_ptr<QFile> output;

    // The walk reads and writes in pieces of a block: both go through a buffer.
    // Read gives fewer bytes only at the end of the input.
    qint64 Read(void* data, qint64 size);
    // Position in the input of the next byte Read gives.
    qint64 InputPos() const;
    // Appends to the output; throws ImportError when the file refuses the data.
    void Append(const void* data, qint64 size);
    void FlushOutput();

private:
    std::vector<char> m_in;
    size_t m_inAt = 0;
    size_t m_inEnd = 0;
    std::vector<char> m_out;
};

// 1 BIN, 2 DT, 3 HD (by the text after the last dot, upper-cased), 0 other.
int GetRecordingFileType(const QString& path);

class CImportData {
public:
    CImportData();
    virtual ~CImportData();
    CImportData(const CImportData&) = delete;
    CImportData& operator=(const CImportData&) = delete;

    virtual int GetBlockCount(BlockCursor* cursor);
    virtual int GetPatientInfoFromBIN(CCaseRecord* record);
    virtual int GetPatientInfoFromDT(CCaseRecord* record);
    virtual int GetPatientInfoFromHD(CCaseRecord* record);
    virtual int ReadDtIndex(EDF_HEAD* header);
    virtual int GetRecordSeconds();
    virtual int PrepareRecorder(int mode);
    virtual void GetStartTimeFromBIN(QDateTime* start);
    virtual int GetPatientInfo(CCaseRecord* record);
    virtual int DoImport(const QString& outputPath, EDF_HEAD* header);
    virtual int WriteEdfHead(EDF_HEAD* header);
    virtual int WriteEdfData(EDF_HEAD* header);
    virtual void OpenFirstBlock(BlockCursor* cursor);
    virtual void ReadNextBlock(BlockCursor* cursor);
    virtual int ConvertBlock(BlockCursor* cursor);

    // The job gets the progress (percent, then 101 written or 102 failed) and
    // its cancel word is watched; a null job keeps the one set before.
    void SetSource(const QString& path, ProcessJob* job);
    void SetOutputPath(const QString& path);
    QString GetSourcePath() const { return m_strSource; }
    QString GetOutputPath() const { return m_strOutput; }
    int GetSourceKind() const { return m_nSourceKind; }
    // Why the last DoImport failed, in the user's words.
    QString GetLastError() const { return m_strLastError; }
    // True when the last GetPatientInfo found no recording start in the card
    // and put in the time of the import (or of the file) instead.
    bool StartInvented() const { return m_bStartInvented; }
    // Why the card looks cut short (it ends inside a block); empty when not.
    virtual QString CardCutShort() const { return QString(); }
    // The settings this importer reads (not owned); null: GetImportSettings().
    void SetSettings(const ImportSettings* settings) { m_pSettings = settings; }
    const ImportSettings* Settings() const { return m_pSettings ? m_pSettings : GetImportSettings(); }

    // Result codes of DoImport.
    enum { kImportOk = 0, kImportNoHeader = 1, kImportNoBin = 2, kImportDataFailed = 3, kImportNoDt = 4,
           kImportException = 5 };

protected:
    // Bytes of one EDF data record the model's BIN blocks make; -1 when the
    // model has no fixed size. The header's samples must add up to it.
    virtual int BinRecordBytes() const { return -1; }

    int PrepareBinHeader(EDF_HEAD* header);
    int PrepareDtHeader(EDF_HEAD* header);
    int PrepareHdHeader(EDF_HEAD* header);
    // Opens the HD set of the source: 0 ok, else the GetPatientInfoFromHD result.
    int OpenHdSet();

    // "The card ends inside a block (n of its m bytes)": a card cut short.
    static QString BlockCutText(const QString& path, qint64 extra, int blockBytes);
    // Reads the patient fields of a DT file's fixed header into the record.
    static bool ReadDtFields(const QString& path, CCaseRecord* record);
    // MMDDhhmm of the file name in the current year; invalid when the name is not so.
    static QDateTime StartFromFileName(const QString& path);
    bool Cancelled() const { return m_pJob && m_pJob->Cancelled(); }
    void SetProgress(int value) const {
        if (m_pJob) m_pJob->SetProgress(value);
    }
    // Writes "%.8d" of count at byte 236 of the output; throws on failure.
    static void WriteRecordCountAt(BlockCursor* cursor, int64_t count);
    // The same on a file written directly (data still in the cursor's buffer
    // follows at the file's position).
    static void WriteRecordCountAt(QFile* file, int64_t count);
    static void OpenOutputForAppend(BlockCursor* cursor, const QString& path);
    // The first step of a BIN block walk: opens the source when the cursor has
    // no input (the data length is its length) and the output when it has none;
    // throws when one cannot be opened or the data length is below minBytes.
    void OpenBlockFiles(BlockCursor* cursor, unsigned minBytes);
    static void AppendOutput(BlockCursor* cursor, const void* data, qint64 size) { cursor->Append(data, size); }

    int m_nSourceKind = -1;
    QString m_strSource;
    QString m_strOutput;
    ProcessJob* m_pJob = nullptr;
    std::vector<HD_CHANNEL_INFO> m_vecHdChannels;
    HD_HEAD_INFO m_hdHeadInfo;
    CDataFileVer2Manage m_partReader;
    // Which HD channels the header kept (indices into m_vecHdChannels) and their samples per record.
    std::vector<int> m_hdKept;
    std::vector<int> m_hdKeptSamples;
    QString m_strLastError;
    const ImportSettings* m_pSettings = nullptr;
    bool m_bStartInvented = false;

private:
    int WriteBinData(EDF_HEAD* header);
    int WriteDtData(EDF_HEAD* header);
    int WriteHdData(EDF_HEAD* header);
};

// ---- the factory ----

using ImportClassFactory = std::function<std::unique_ptr<CImportData>()>;
// Adds a class to the list walked by name (first registration of a name wins).
void RegisterImportClass(const std::string& className, ImportClassFactory factory);
// Registers CImportData and every model importer of this library; safe to call twice.
void RegisterImportClasses();
// "CImportData" for TX46 (any case), else "CImport" + model + "Data".
QString ImportClassName(const QString& model);
// The importer of the model word; null when no class has that name.
std::unique_ptr<CImportData> CreateImporter(const QString& model);

// The pause after the recorder preparation, in ms (200); tests shorten it.
void SetRecorderSettleTime(int ms);

// A command-line import: the model word, the settings set of the program
// folder `home`, the importer classes, no settle pause, and every import
// message handed to `print` as one line.
void SetupHeadlessImport(const QString& model, const QString& home, const std::function<void(const QString&)>& print);

// The recorder models with a BIN layout whose checks the file's content passes
// ("TX41", "QEL310", "QEL320", in this order).
QStringList BinModelsFitting(const QString& path);
// The model a BIN file's content identifies: the one model it fits; empty
// when it fits none or several, and for a file that is not a BIN file.
QString ProposedBinModel(const QString& path);
// Why a BIN file cannot be imported as the model (a language text naming the
// model the content looks like); empty when it fits, when it is no BIN file,
// for an empty model word, and for a model without a BIN layout of its own
// unless the content is another model's.
QString BinModelMismatch(const QString& model, const QString& path);

// Patient data of a recorder file for the current model word: 1 without an importer class.
int GetRecordingPatientInfo(const QString& path, CCaseRecord* record);
// The same for a given model word.
int GetRecordingPatientInfo(const QString& model, const QString& path, CCaseRecord* record);

// What a card lacks before it becomes a case: its recording start could not
// be read (the import would date it by the clock), it ends inside a block.
struct CardCheck {
    bool startUnread = false;
    QString cutShort;
};
// Reads the card's patient data as the model's importer does (no recorder command).
CardCheck CheckCard(const QString& model, const QString& path);

// The model word a card is imported as, whatever case is open: for a BIN file
// the model its content identifies (TX41 when it identifies none), for a DT or
// HD file the empty word of the start screen (the generic importer; the case's
// model is decided by its channels when it opens).
QString ImportModelOfCard(const QString& path);

// What an import through the factory gave.
enum ImportRecordingResult {
    kImportRecordingFailed = 0,
    kImportRecordingDone = 1,
    kImportRecordingNoImporter = 2,  // no importer class for the model word
};

class ImporterFactory {
public:
    ImporterFactory();
    ~ImporterFactory();
    // Imports with the importer of the current model word; the job gets the
    // importer's progress and its cancel word stops it.
    ImportRecordingResult ImportRecording(const QString& source, const QString& output, const QByteArray& headerBlock,
                                          ProcessJob& job);
    // The same for a given model word; settings: those the card is read with
    // (null: GetImportSettings()).
    ImportRecordingResult ImportRecording(const QString& model, const QString& source, const QString& output,
                                          const QByteArray& headerBlock, ProcessJob& job,
                                          const ImportSettings* settings = nullptr);
    // Why the last import failed, in the user's words; empty when it did not.
    QString LastError() const { return m_strLastError; }

    EDF_HEAD m_head;
    std::unique_ptr<CImportData> m_pImporter;
    QString m_strLastError;
};
