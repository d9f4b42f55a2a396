#include "cases/ui/import_case_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStringList>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "app/app_globals.h"
#include "app/hospital_info.h"
#include "app/ini_profile_file.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_library.h"
#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "cases/import_data.h"
#include "cases/ui/patient_fields.h"
#include "controls/ui/limited_edit.h"
#include "controls/ui/percent_bar.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

const QString kCase = QStringLiteral("Case Manage");

QString Message(const char* key) { return UiText(QStringLiteral("Message"), QLatin1String(key)); }

QTimeEdit* TimePicker(int id, QWidget* parent) {
    auto* t = new QTimeEdit(parent);
    t->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    platform::setControlId(t, id);
    return t;
}

HospitalInfo CurrentHospitalInfo() {
    if (g_pSettingsSet) return g_pSettingsSet->m_HospitalInfo;
    HospitalInfo info;
    info.ReadHospitalInfo(GetAppDir() + QStringLiteral("/config/sysconfig.xml"));
    return info;
}

// The nearest folder of the path that exists (the case root is made by the
// first import).
QString ExistingFolderOf(const QString& path) {
    QFileInfo info(path);
    while (!info.exists() && info.absolutePath() != info.absoluteFilePath()) info = QFileInfo(info.absolutePath());
    return info.absoluteFilePath();
}

}  // namespace

CImportCaseDlg::CImportCaseDlg(const QString& recordingPath, const CCaseRecord& record, QWidget* parent,
                               std::function<void(int)> openCase, CDbConnection* connection, const QString& caseRoot)
    : QDialog(parent),
      m_strPath(recordingPath),
      m_strModel(ImportModelOfCard(recordingPath)),
      m_cardCheck(CheckCard(m_strModel, recordingPath)),
      m_record(record),
      m_openCase(std::move(openCase)),
      m_caseRoot(caseRoot.isEmpty() ? GetCaseRoot() : caseRoot),
      m_run(std::make_unique<CImportRun>()) {
    using platform::setControlId;
    CDbConnection* db = connection ? connection : &g_dbConnection;
    m_connectionText = db->ConnectionText().isEmpty() ? CaseDatabaseConnectionText(GetAppDir()) : db->ConnectionText();

    auto* group = new QGroupBox(UiText(kCase, QStringLiteral("IDS_STATIC_PATIENT_INFO")), this);
    setControlId(group, IDC_GROUP);
    m_name = TextField(IDC_NAME, 40, group);
    QLineEdit* surname = TextField(IDC_SURNAME, 40, group);
    surname->hide();
    m_pid = TextField(IDC_PATIENT_ID, 40, group);
    m_sex = SexChoice(IDC_SEX, group);
    m_age = NumberField(IDC_AGE, 200, group);
    m_birth = DatePicker(IDC_BIRTH, group);
    m_height = NumberField(IDC_HEIGHT, 300, group);
    m_weight = NumberField(IDC_WEIGHT, 250, group);
    m_bmi = TextField(IDC_BMI, 16, group);
    m_bmi->setReadOnly(true);
    m_hospitalNo = TextField(IDC_HOSPITAL_NO, 50, group);
    m_bedNo = TextField(IDC_BED_NO, 50, group);
    m_diagnosePhysician = TextField(IDC_DIAGNOSE_PHYSICIAN, 40, group);
    m_recordPhysician = TextField(IDC_RECORD_PHYSICIAN, 40, group);
    m_startDate = DatePicker(IDC_START_DATE, group);
    m_startDate->setAlignment(Qt::AlignLeft);
    m_startTime = TimePicker(IDC_START_TIME, group);
    m_endDate = DatePicker(IDC_END_DATE, group);
    m_endDate->setAlignment(Qt::AlignLeft);
    m_endTime = TimePicker(IDC_END_TIME, group);
    m_totalTime = TextField(IDC_TOTAL_TIME, 32, group);
    m_totalTime->setReadOnly(true);
    m_remark = new QPlainTextEdit(group);
    m_remark->setTabChangesFocus(true);
    m_remark->setFixedHeight(56);
    setControlId(m_remark, IDC_REMARK);
    m_filePath = TextField(IDC_FILE_PATH, 32767, this);
    m_filePath->setReadOnly(true);
    m_progress = new CPercentBar(this);
    m_progress->ShowText(true);
    setControlId(m_progress, IDC_PROGRESS);
    m_progress->hide();
    m_progressLabel = CaseLabel(IDC_PROGRESS_LABEL, QStringLiteral("IDS_DOWLOAD_PROGRESS"), this);
    m_progressLabel->hide();
    m_directOpen = new QCheckBox(UiText(kCase, QStringLiteral("IDS_DIRECT_OPEN")), this);
    setControlId(m_directOpen, IDC_DIRECT_OPEN);
    auto* refill = new QPushButton(UiText(kCase, QStringLiteral("IDS_BUTTON_UPDATA")), this);
    setControlId(refill, IDC_REFILL);
    refill->hide();
    m_import = new QPushButton(UiText(kCase, QStringLiteral("IDS_IMPORT_CASE")), this);
    setControlId(m_import, IDC_IMPORT);
    m_import->setDefault(true);
    auto* exitButton = new QPushButton(UiText(kCase, QStringLiteral("IDS_IDCANCEL")), this);
    exitButton->setAutoDefault(false);
    setControlId(exitButton, IDC_EXIT);

    auto unitRow = [group](QWidget* field, const QString& unit) {
        auto* box = new QWidget(group);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(field, 1);
        row->addWidget(FixedLabel(0, unit, box));
        return box;
    };
    struct Row {
        int labelId;
        const char* key;
        QWidget* field;
    };
    const Row left[] = {
        {1172, "IDS_LIST_ITEM1", m_name},
        {1183, "IDS_STATIC_CASE_ID", m_pid},
        {1174, "IDS_STATIC_SEX", m_sex},
        {1182, "IDS_STATIC_AGE", m_age},
        {1173, "IDS_STATIC_BIR", m_birth},
        {1175, "IDS_STATIC_HEIGHT", unitRow(m_height, QStringLiteral("[cm]"))},
        {1184, "IDS_STATIC_WEIGHT", unitRow(m_weight, QStringLiteral("[kg]"))},
        {0, nullptr, m_bmi},
    };
    const Row right[] = {
        {1177, "IDS_HOSPITAL_ID", m_hospitalNo},
        {1178, "IDS_BED_ID", m_bedNo},
        {1079, "IDS_STATIC_PHYNAME", m_diagnosePhysician},
        {1080, "IDS_STATIC_RECNAME", m_recordPhysician},
        {1081, "IDS_STATIC_STARTDATE", m_startDate},
        {1083, "IDS_STATIC_STARTTIME", m_startTime},
        {1086, "IDS_STATIC_ENDDATE", m_endDate},
        {1082, "IDS_STATIC_ENDTIME", m_endTime},
        {1084, "IDS_STATIC_TOTALTIME", m_totalTime},
    };
    auto* grid = new QGridLayout(group);
    auto place = [&](const Row& r, int line, int column) {
        QLabel* label = r.key ? CaseLabel(r.labelId, QLatin1String(r.key), group)
                              : FixedLabel(0, QStringLiteral("BMI"), group);
        grid->addWidget(label, line, column);
        grid->addWidget(r.field, line, column + 1);
    };
    int line = 0;
    for (const Row& r : left) place(r, line++, 0);
    line = 0;
    for (const Row& r : right) place(r, line++, 2);
    grid->addWidget(CaseLabel(1087, QStringLiteral("IDS_STATIC_REMARK"), group), 9, 0, Qt::AlignTop);
    grid->addWidget(m_remark, 9, 1, 1, 3);
    grid->setColumnMinimumWidth(1, 160);
    grid->setColumnMinimumWidth(3, 160);
    grid->setHorizontalSpacing(10);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(CaseLabel(1102, QStringLiteral("IDS_LIST_ITEM11"), this));
    pathRow->addWidget(m_filePath, 1);
    auto* progressRow = new QHBoxLayout;
    progressRow->addWidget(m_progressLabel);
    progressRow->addWidget(m_progress, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_directOpen);
    buttons->addStretch(1);
    buttons->addWidget(refill);
    buttons->addWidget(m_import);
    buttons->addWidget(exitButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(pathRow);
    layout->addLayout(progressRow);
    layout->addLayout(buttons);

    connect(m_import, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(exitButton, &QPushButton::clicked, this, [this] { reject(); });
    connect(refill, &QPushButton::clicked, this, [this] { FillFromRecord(); });
    connect(m_startDate, &QDateEdit::dateChanged, this, [this] { OnStartDateChange(); });
    connect(m_startTime, &QTimeEdit::timeChanged, this, [this] { OnStartTimeChange(); });
    connect(m_birth, &QDateEdit::dateChanged, this, [this] { OnBirthDateChange(); });
    connect(m_age, &QSpinBox::editingFinished, this, [this] { OnKillFocusAge(); });
    connect(m_height, &QSpinBox::editingFinished, this, [this] {
        if (m_bInitialised) ShowBmi();
    });
    connect(m_weight, &QSpinBox::editingFinished, this, [this] {
        if (m_bInitialised) ShowBmi();
    });
    connect(m_weight, &QSpinBox::valueChanged, this, [this] {
        if (m_bInitialised) ShowBmi();
    });
    connect(m_sex, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (m_bInitialised) m_record.m_nSex = index;
    });
    m_timer1.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, [this] { OnImportTimer(); });

    OnInitDialog();
}

CImportCaseDlg::~CImportCaseDlg() {
    // The worker never outlives the dialog: it is asked to stop and awaited.
    m_timer1.stop();
    m_run.reset();
}

void CImportCaseDlg::OnInitDialog() {
    setWindowTitle(UiText(kCase, QStringLiteral("IDS_IMPORT_CASE")));
    m_endDate->setEnabled(false);
    m_endTime->setEnabled(false);
    m_totalTime->setEnabled(false);
    m_import->setEnabled(false);
    m_bmi->setEnabled(false);
    m_directOpen->setChecked(true);
    m_startDate->setDateRange(QDate(2000, 1, 1), QDate(2099, 12, 31));
    m_endDate->setDateRange(QDate(2000, 1, 1), QDate(2100, 12, 31));
    FillFromRecord();
    const QDate today = QDate::currentDate();
    const QDate startDay = m_record.m_tRecordStart.isValid() ? m_record.m_tRecordStart.date() : QDate();
    m_birth->setDateRange(BirthDateLowerBound(today), BirthDateUpperBound(startDay, today));
    m_birth->setDate(m_record.m_tBirthDate.date());

    AttachLengthLimit(m_name, 18, 40);
    AttachLengthLimit(m_pid, 18, 40);
    AttachLengthLimit(m_diagnosePhysician, 18, 40);
    AttachLengthLimit(m_recordPhysician, 18, 40);
    AttachLengthLimit(m_hospitalNo, 24, 50);
    AttachLengthLimit(m_bedNo, 24, 50);
    AttachLengthLimit(m_remark, 254, 512);
    m_bInitialised = 1;
}

void CImportCaseDlg::FillFromRecord() {
    const int wasInitialised = m_bInitialised;
    if (wasInitialised) ControlsToRecord();
    m_bInitialised = 0;
    if (m_strPath.isEmpty()) UiMessage(Message("IDS_MESSAGE57"));
    m_filePath->setText(m_strPath);
    const HospitalInfo hospital = CurrentHospitalInfo();
    m_record.m_strDiagnosePhysician = hospital.Physician;
    m_record.m_strRecordPhysician = hospital.Operator;

    const QDateTime now = QDateTime::currentDateTime();
    qint64 span = 0;
    if (m_record.m_tRecordStart.isValid() && m_record.m_tRecordEnd.isValid())
        span = std::max<qint64>(0, m_record.m_tRecordStart.secsTo(m_record.m_tRecordEnd));
    m_nDuration = static_cast<int>(std::min<qint64>(span, INT32_MAX));
    if (!m_record.m_tRecordEnd.isValid()) m_record.m_tRecordEnd = now;
    m_record.m_tRecordStart = m_record.m_tRecordEnd.addSecs(-m_nDuration);
    if (!m_record.m_tRecordStart.isValid()) m_record.m_tRecordStart = now.addSecs(-m_nDuration);
    ShowEnd(m_record.m_tRecordEnd);
    m_startDate->setDate(m_record.m_tRecordStart.date());
    m_startTime->setTime(m_record.m_tRecordStart.time());
    if (!m_record.m_tBirthDate.isValid() || m_record.m_tBirthDate > m_record.m_tRecordStart)
        m_record.m_tBirthDate = QDateTime(m_record.m_tRecordStart.date(), QTime(0, 0, 0));
    m_birth->setDate(m_record.m_tBirthDate.date());
    m_record.m_nAge = QDate::currentDate().year() - m_record.m_tBirthDate.date().year();
    m_totalTime->setText(DurationTextOfSeconds(m_nDuration));

    // The card's name whole: it is a patient's name, not a file name.
    m_name->setText(m_record.m_strName);
    m_pid->setText(m_record.m_strPatientID);
    m_sex->setCurrentIndex(m_record.m_nSex >= 0 && m_record.m_nSex <= 2 ? m_record.m_nSex : 2);
    m_age->setValue(m_record.m_nAge);
    m_height->setValue(m_record.m_nHeight);
    m_weight->setValue(m_record.m_nWeight);
    m_hospitalNo->setText(m_record.m_strHospitalNo);
    m_bedNo->setText(m_record.m_strBedNo);
    m_diagnosePhysician->setText(m_record.m_strDiagnosePhysician);
    m_recordPhysician->setText(m_record.m_strRecordPhysician);
    m_remark->setPlainText(m_record.m_strRemark);
    ShowBmi();
    m_import->setEnabled(!m_bRunStarted);
    m_bInitialised = wasInitialised;
}

void CImportCaseDlg::ControlsToRecord() {
    m_record.m_strName = m_name->text();
    m_record.m_strPatientID = m_pid->text();
    m_record.m_nSex = m_sex->currentIndex();
    m_record.m_nAge = m_age->value();
    m_record.m_nHeight = m_height->value();
    m_record.m_nWeight = m_weight->value();
    m_record.m_strHospitalNo = m_hospitalNo->text();
    m_record.m_strBedNo = m_bedNo->text();
    m_record.m_strDiagnosePhysician = m_diagnosePhysician->text();
    m_record.m_strRecordPhysician = m_recordPhysician->text();
    m_record.m_strRemark = m_remark->toPlainText();
    m_record.m_tBirthDate = QDateTime(m_birth->date(), QTime(0, 0, 0));
    m_record.m_tRecordStart = StartFromPickers();
    m_record.m_tRecordEnd = QDateTime(m_endDate->date(), m_endTime->time());
}

QDateTime CImportCaseDlg::StartFromPickers() const { return QDateTime(m_startDate->date(), m_startTime->time()); }

void CImportCaseDlg::ShowEnd(const QDateTime& end) {
    m_endDate->setDate(end.date());
    m_endTime->setTime(end.time());
}

void CImportCaseDlg::ShowBmi() {
    m_bmi->setText(FormatBmi(static_cast<float>(m_height->value()), static_cast<float>(m_weight->value())));
}

void CImportCaseDlg::OnStartDateChange() {
    if (!m_bInitialised) return;
    const QDateTime start = StartFromPickers();
    ShowEnd(start.addSecs(m_nDuration));
    m_bInitialised = 0;
    if (start.date() < m_birth->date()) {
        m_birth->setMaximumDate(start.date());
        m_birth->setDate(start.date());
        m_age->setValue(QDate::currentDate().year() - start.date().year());
    }
    m_birth->setDateRange(BirthDateLowerBound(QDate::currentDate()), start.date());
    m_bInitialised = 1;
}

void CImportCaseDlg::OnStartTimeChange() {
    if (!m_bInitialised) return;
    ShowEnd(StartFromPickers().addSecs(m_nDuration));
}

void CImportCaseDlg::OnBirthDateChange() {
    if (!m_bInitialised) return;
    const QDate birth = m_birth->date();
    if (birth.isValid()) m_age->setValue(QDate::currentDate().year() - birth.year());
}

void CImportCaseDlg::OnKillFocusAge() {
    if (!m_bInitialised) return;
    const AgeAndBirth r = AgeEdited(m_age->value(), m_birth->date(), m_startDate->date(), QDate::currentDate());
    m_bInitialised = 0;
    m_birth->setDate(r.birth);
    m_age->setValue(r.age);
    m_bInitialised = 1;
}

void CImportCaseDlg::OnImport() {
    if (m_bRunStarted) return;
    ControlsToRecord();
    if (!HasFreeDiskSpace(ExistingFolderOf(m_caseRoot), static_cast<uint32_t>(kRequiredFreeBytes), 0)) {
        UiMessage(Message("IDS_EVENT_GOTO"));
        return;
    }
    CCaseRecord& r = m_record;
    for (QString* text : {&r.m_strHospitalNo, &r.m_strBedNo, &r.m_strName, &r.m_strPatientID,
                          &r.m_strDiagnosePhysician, &r.m_strRemark, &r.m_strRecordPhysician}) {
        *text = text->trimmed();
    }
    if (r.m_strName.isEmpty()) {
        UiMessage(Message("IDS_MESSAGE28"));
        return;
    }
    if (!ConfirmCard(r)) return;
    IniProfileFile ini(GetAppDir() + QStringLiteral("/SysSetting.ini"));
    ini.WriteString(QStringLiteral("hospitalinfo"), QStringLiteral("HospitalID"), r.m_strHospitalNo);
    ini.WriteString(QStringLiteral("hospitalinfo"), QStringLiteral("BedID"), r.m_strBedNo);

    m_progress->SetRange(0, 100);
    m_progress->SetPos(0);
    m_progress->show();
    m_progressLabel->show();
    m_import->setEnabled(false);

    // The card is read as the model it is imported as, with that model's
    // settings from the global configuration, whatever case is open.
    ImportRunInput input;
    input.sourcePath = m_strPath;
    input.model = m_strModel;
    input.configPath = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    input.caseRoot = m_caseRoot;
    input.connectionText = m_connectionText;
    input.header = BuildPatientHeader(r);
    input.record = r;
    {
        // Cases of the same night, for the run to compare with the card's data.
        CDbConnection connection;
        if (connection.Open(m_connectionText)) {
            CCaseLibrary library(connection, m_caseRoot);
            for (int id : library.FindCasesOfRecording(r.m_tRecordStart, r.m_tRecordEnd))
                input.sameNight.emplace_back(id, library.RecordingPath(id));
        }
    }
    m_lastInput = input;
    m_bRunStarted = m_run->Start(input);
    if (m_bRunStarted) m_timer1.start();
}

bool CImportCaseDlg::ConfirmCard(const CCaseRecord& record) {
    const QString card = QDir::toNativeSeparators(m_strPath);
    QStringList problems;
    if (m_cardCheck.startUnread)
        problems << Message("IDS_CARD_START_UNREAD")
                        .arg(card, record.m_tRecordStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (!m_cardCheck.cutShort.isEmpty()) problems << m_cardCheck.cutShort;
    if (!problems.isEmpty()) {
        problems << Message("IDS_CARD_IMPORT_ANYWAY");
        if (UiMessage(problems.join(QStringLiteral("\n\n")),
                      platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) != platform::IDYES)
            return false;
    }
    return true;
}

void CImportCaseDlg::OfferDuplicate() {
    CCaseRecord earlier;
    const int id = m_run->DuplicateOf();
    {
        CDbConnection connection;
        if (connection.Open(m_connectionText)) CCaseLibrary(connection, m_caseRoot).LoadCaseRecord(id, &earlier);
    }
    const QString text = Message("IDS_CARD_ALREADY_CASE")
                             .arg(QString::number(id), earlier.m_strName,
                                  earlier.m_tRecordStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    if (UiMessage(text, platform::MB_YESNO | platform::MB_ICONWARNING | platform::MB_DEFBUTTON2) != platform::IDYES) {
        // Nothing imported; the user may change the card's data or leave.
        m_bRunStarted = false;
        m_bFailureShown = false;
        m_run = std::make_unique<CImportRun>();
        if (m_converter) m_run->SetConverter(m_converter);
        m_progress->hide();
        m_progressLabel->hide();
        m_import->setEnabled(true);
        return;
    }
    ImportRunInput input = m_lastInput;
    input.sameNight.clear();
    m_run = std::make_unique<CImportRun>();
    if (m_converter) m_run->SetConverter(m_converter);
    m_bFailureShown = false;
    m_bRunStarted = m_run->Start(input);
    if (m_bRunStarted) m_timer1.start();
}

void CImportCaseDlg::OnImportTimer() {
    const int word = m_run->ProgressWord().load();
    if (word == kImportSucceeded && m_run->Finished()) {
        m_timer1.stop();
        m_progress->SetPos(100);
        m_progressLabel->setText(Message("IDS_MESSAGE59"));
        m_run->Wait(-1);
        CCaseRecord record = g_patientInfo;
        const int id = m_run->NewCaseId();
        if (!m_run->AdoptNewCase(&record)) {
            record.m_nOrderID = id;
            // Not the earlier case's model: the new one opens as its recording gives.
            record.m_strModelWord.clear();
        }
        // A case open in its window keeps its record unless the new one opens.
        const bool opens = m_directOpen->isChecked() && m_openCase;
        if (opens || g_nLastTemplate != 2) SetPatientInfo(record);
        if (opens) m_openCase(id);
        accept();
        return;
    }
    if (word >= 0 && word <= 100) m_progress->SetPos(word);
    if (m_run->CancelFlag().load() == 1) {
        // Closed only once the worker has stopped and cleared its staging.
        if (!m_run->Finished()) return;
        m_timer1.stop();
        m_run->Wait(-1);
        // The run has emptied its staging folder itself, under the import lock;
        // emptying it here could take the folder of another window's import.
        QDialog::accept();
        return;
    }
    if (m_run->Finished() && m_run->Result() != 0 && !m_bFailureShown) {
        m_bFailureShown = true;
        m_timer1.stop();
        m_run->Wait(-1);
        if (m_run->FailedStep() == ImportStep::Duplicate) {
            OfferDuplicate();
            return;
        }
        // The user reads the reason; the run has logged it under the card.
        QString text = Message("IDS_MESSAGE58");
        const QString why = m_run->FailedStep() == ImportStep::Busy ? Message("IDS_MESSAGE_IMPORTBUSY") : m_run->ErrorText();
        if (!why.isEmpty()) text += QStringLiteral("\r\n") + why;
        UiMessage(text, platform::MB_ICONWARNING);
    }
}

void CImportCaseDlg::reject() {
    m_run->Cancel();
    if (m_timer1.isActive()) return;  // the timer closes the dialog once the worker has stopped
    QDialog::reject();
}
