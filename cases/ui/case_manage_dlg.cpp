#include "cases/ui/case_manage_dlg.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/app_globals.h"
#include "app/utilities.h"
#include "cases/case_library.h"
#include "cases/case_record.h"
#include "cases/db_connection.h"
#include "cases/ui/case_list_ctrl.h"
#include "cases/ui/patient_fields.h"
#include "controls/ui/folder_dialog.h"
#include "controls/ui/limited_edit.h"
#include "controls/ui/painted_label.h"
#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

const QString kCase = QStringLiteral("Case Manage");

QString Message(const char* key) { return UiText(QStringLiteral("Message"), QLatin1String(key)); }

// A column title from a field label: without its closing colon.
QString ColumnTitle(const char* key) {
    QString t = UiText(kCase, QLatin1String(key)).trimmed();
    while (t.endsWith(QLatin1Char(':')) || t.endsWith(QChar(0xFF1A))) t.chop(1);
    return t;
}

QPushButton* Button(int id, const char* key, QWidget* parent) {
    auto* b = new QPushButton(UiText(kCase, QLatin1String(key)), parent);
    b->setAutoDefault(false);
    platform::setControlId(b, id);
    return b;
}

}  // namespace

CCaseManageDlg::CCaseManageDlg(QWidget* parent, std::function<void(int)> openCase, CDbConnection* connection,
                               const QString& caseRoot)
    : QDialog(parent),
      m_openCase(std::move(openCase)),
      m_connection(connection ? connection : &g_dbConnection),
      m_library(std::make_unique<CCaseLibrary>(*m_connection, caseRoot.isEmpty() ? GetCaseRoot() : caseRoot)) {
    using platform::setControlId;
    m_list = new CCaseListCtrl(this);
    setControlId(m_list, IDC_LIST);
    m_list->setMinimumSize(520, 360);
    m_waitText = new QLabel(this);
    setControlId(m_waitText, IDC_WAIT_TEXT);

    auto* group = new QGroupBox(this);
    setControlId(group, IDC_GROUP);
    m_pid = TextField(IDC_PID, 40, group);
    m_name = TextField(IDC_NAME, 40, group);
    m_surname = TextField(IDC_SURNAME, 40, group);
    m_surname->hide();  // kept for the layout of older cases; never read or written
    m_age = NumberField(IDC_AGE, 200, group);
    m_sex = SexChoice(IDC_SEX, group);
    m_birth = DatePicker(IDC_BIRTH, group);
    m_height = NumberField(IDC_HEIGHT, 300, group);
    m_weight = NumberField(IDC_WEIGHT, 250, group);
    m_bmi = TextField(IDC_BMI, 16, group);
    m_bmi->setReadOnly(true);
    m_bmi->setEnabled(false);
    m_remark = new QPlainTextEdit(group);
    m_remark->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_remark->setTabChangesFocus(true);
    m_remark->setFixedHeight(64);
    setControlId(m_remark, IDC_REMARK);
    m_recordPhysician = TextField(IDC_RECORD_PHYSICIAN, 40, group);
    m_diagnosePhysician = TextField(IDC_DIAGNOSE_PHYSICIAN, 40, group);
    m_hospitalNo = TextField(IDC_HOSPITAL_NO, 50, group);
    m_bedNo = TextField(IDC_BED_NO, 50, group);
    m_photo = new CPaintedLabel(this);
    m_photo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_photo->setMinimumSize(120, 150);
    setControlId(m_photo, IDC_PHOTO);

    auto* grid = new QGridLayout(group);
    auto unitRow = [group](QWidget* field, const QString& unit) {
        auto* box = new QWidget(group);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(field, 1);
        row->addWidget(FixedLabel(0, unit, box));
        return box;
    };
    auto* nameRow = new QWidget(group);
    {
        auto* row = new QHBoxLayout(nameRow);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(m_name, 1);
        row->addWidget(FixedLabel(0, QStringLiteral("*"), nameRow));
    }
    const struct {
        int labelId;
        const char* key;
        QWidget* field;
    } rows[] = {
        {1183, "IDS_STATIC_CASE_ID", m_pid},
        {1172, "IDS_LIST_ITEM1", nameRow},
        {1174, "IDS_STATIC_SEX", m_sex},
        {1182, "IDS_STATIC_AGE", m_age},
        {1173, "IDS_STATIC_BIR", m_birth},
        {1175, "IDS_STATIC_HEIGHT", unitRow(m_height, QStringLiteral("[cm]"))},
        {1184, "IDS_STATIC_WEIGHT", unitRow(m_weight, QStringLiteral("[kg]"))},
        {0, nullptr, m_bmi},
        {1177, "IDS_HOSPITAL_ID", m_hospitalNo},
        {1178, "IDS_BED_ID", m_bedNo},
        {1080, "IDS_STATIC_RECNAME", m_recordPhysician},
        {1079, "IDS_STATIC_PHYNAME", m_diagnosePhysician},
        {1087, "IDS_STATIC_REMARK", m_remark},
    };
    int line = 0;
    for (const auto& r : rows) {
        QLabel* label = r.key ? CaseLabel(r.labelId, QLatin1String(r.key), group)
                              : FixedLabel(0, QStringLiteral("BMI"), group);
        grid->addWidget(label, line, 0, r.field == m_remark ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(r.field, line, 1);
        ++line;
    }
    grid->setColumnMinimumWidth(1, 170);

    QPushButton* choosePhoto = Button(IDC_CHOOSE_PHOTO, "IDS_FILTER_SET", this);
    QPushButton* exportButton = Button(IDC_EXPORT, "IDS_INFORMATION", this);
    QPushButton* open = Button(IDC_OPEN, "IDS_CASE_OPEN", this);
    open->setDefault(true);
    QPushButton* del = Button(IDC_DELETE, "IDS_CASE_DELECT", this);
    QPushButton* save = Button(IDC_SAVE, "IDS_CASE_SAVE", this);
    QPushButton* cancel = Button(IDC_CANCEL, "IDS_IDCANCEL", this);
    m_caseButtons = {choosePhoto, open, del, save, exportButton};

    auto* photoColumn = new QVBoxLayout;
    photoColumn->addWidget(m_photo, 1);
    photoColumn->addWidget(choosePhoto);
    auto* right = new QHBoxLayout;
    right->addWidget(group, 1);
    right->addLayout(photoColumn);
    auto* left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    left->addWidget(m_waitText);
    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {exportButton, open, del, save, cancel}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);

    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { OnListSelectionChanged(); });
    connect(m_list, &QTableWidget::itemDoubleClicked, this, [this] { OnOpenSelectedCase(); });
    m_list->installEventFilter(this);
    connect(save, &QPushButton::clicked, this, [this] { OnSaveCase(); });
    connect(del, &QPushButton::clicked, this, [this] { OnDeleteCase(); });
    connect(open, &QPushButton::clicked, this, [this] { OnOpenSelectedCase(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExportRecordings(); });
    connect(choosePhoto, &QPushButton::clicked, this, [this] { OnChoosePhoto(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_age, &QSpinBox::editingFinished, this, [this] { OnKillFocusAge(); });
    connect(m_height, &QSpinBox::editingFinished, this, [this] { OnKillFocusHeight(); });
    connect(m_weight, &QSpinBox::editingFinished, this, [this] { OnKillFocusWeight(); });
    connect(m_birth, &QDateEdit::dateChanged, this, [this] { OnBirthDateChange(); });
    m_timer1.setInterval(100);
    connect(&m_timer1, &QTimer::timeout, this, [this] { OnTimer(); });

    OnInitDialog();
}

CCaseManageDlg::~CCaseManageDlg() = default;

QString CCaseManageDlg::CaseRoot() const { return m_library->CaseRoot(); }

void CCaseManageDlg::SetLanguageTexts() {
    setWindowTitle(UiText(kCase, QStringLiteral("IDS_CASEMAGE_DIALOG")));
    platform::control<QGroupBox>(this, IDC_GROUP)->setTitle(UiText(kCase, QStringLiteral("IDS_STATIC_PATIENT_INFO")));
}

void CCaseManageDlg::OnInitDialog() {
    SetLanguageTexts();
    const char* titles[] = {"IDS_STATIC_CASE_ID", "IDS_LIST_ITEM1",       "IDS_STATIC_SEX",
                            "IDS_STATIC_AGE",     "IDS_STATIC_STARTTIME", "IDS_STATIC_TOTALTIME"};
    const int w = m_list->minimumWidth();
    const int widths[] = {w / 6, w / 6, w / 12, w / 12, 7 * w / 24, w / 4};
    for (int c = 0; c < 6; ++c) m_list->InsertColumn(c, ColumnTitle(titles[c]), widths[c]);
    // Sex and age fit their titles; the sex column also its longest text.
    for (int c : {2, 3})
        m_list->setColumnWidth(c, std::max(widths[c], m_list->horizontalHeader()->sectionSizeHint(c)));
    int sexWidth = m_list->columnWidth(2);
    for (int i = 0; i < m_sex->count(); ++i)
        sexWidth = std::max(sexWidth, m_list->fontMetrics().horizontalAdvance(m_sex->itemText(i)) + 12);
    m_list->setColumnWidth(2, sexWidth);
    // Every column in view without scrolling.
    int total = 0;
    for (int c = 0; c < 6; ++c) total += m_list->columnWidth(c);
    m_list->setMinimumWidth(total + 2 * m_list->frameWidth() + m_list->verticalScrollBar()->sizeHint().width());

    const QDate today = QDate::currentDate();
    m_birth->setDateRange(QDate(today.year() - 200, today.month(), today.day()), today);
    m_tBirthDate = QDateTime::currentDateTime();

    if (FillCaseList(0, kFirstRows) > kFirstRows) m_timer1.start();
    SelectFirstRow();
    if (m_list->GetItemCount() == 0) EnableCaseButtons(false);
    m_list->setFocus();

    AttachLengthLimit(m_name, 18, 40);
    AttachFileNameCut(m_name);
    AttachLengthLimit(m_pid, 18, 40);
    AttachLengthLimit(m_recordPhysician, 18, 40);
    AttachLengthLimit(m_diagnosePhysician, 18, 40);
    AttachLengthLimit(m_remark, 254, 512);
    AttachLengthLimit(m_hospitalNo, 24, 50);
    AttachLengthLimit(m_bedNo, 24, 50);
    m_bInitialised = 1;
}

int CCaseManageDlg::FillCaseList(int start, int end) {
    std::vector<CaseListRow> rows;
    const int count = m_library->FillCaseList(start, end, &rows);
    if (count < 0) return -1;
    for (const CaseListRow& r : rows) {
        m_list->AppendRow({r.pid, r.name, SexValueToLangText(r.sex), r.age, r.beginRecord, r.duration}, r.id);
    }
    return count;
}

void CCaseManageDlg::OnTimer() {
    m_timer1.stop();
    const QString old = m_waitText->text();
    m_waitText->setText(Message("IDS_MESSAGE55"));
    m_waitText->repaint();
    FillCaseList(kFirstRows, -1);
    m_waitText->setText(old);
}

void CCaseManageDlg::EnableCaseButtons(bool enable) {
    for (QPushButton* b : m_caseButtons) b->setEnabled(enable);
}

void CCaseManageDlg::SelectFirstRow() {
    if (m_list->GetItemCount() == 0) return;
    m_nCurSel = -1;  // row 0 may now hold another case: load it again
    m_list->SelectOnly(0);
}

void CCaseManageDlg::OnListSelectionChanged() {
    const QList<int> selected = m_list->SelectedRows();
    if (selected.isEmpty()) {
        m_nCurSel = -1;
        return;
    }
    const int current = m_list->currentRow();
    const int row = selected.contains(current) ? current : selected.front();
    if (row != m_nCurSel) {
        EnableCaseButtons(true);
        m_bPhotoChanged = false;
        const int id = m_list->CaseId(row);
        m_strPhotoPath = m_library->FindCasePhoto(id);
        LoadCase(id);
        m_nCurSel = row;
    }
    m_photo->ShowImage(m_strPhotoPath);
}

void CCaseManageDlg::LoadCase(int id) {
    CCaseRecord record = g_patientInfo;
    if (!m_library->LoadCaseForEditing(id, &record)) return;
    const int wasInitialised = m_bInitialised;
    m_bInitialised = 0;  // filling the fields is not the user's input
    m_pid->setText(record.m_strPatientID);
    m_name->setText(record.m_strName);
    m_sex->setCurrentIndex(record.m_nSex >= 0 && record.m_nSex <= 2 ? record.m_nSex : 2);
    m_age->setValue(record.m_nAge);
    m_weight->setValue(record.m_nWeight);
    m_height->setValue(record.m_nHeight);
    m_tRecordStart = record.m_tRecordStart;
    m_tRecordEnd = record.m_tRecordEnd;
    m_diagnosePhysician->setText(record.m_strDiagnosePhysician);
    m_recordPhysician->setText(record.m_strRecordPhysician);
    m_remark->setPlainText(record.m_strRemark);
    m_hospitalNo->setText(record.m_strHospitalNo);
    m_bedNo->setText(record.m_strBedNo);
    ShowBmi();
    const QDate today = QDate::currentDate();
    const QDate startDay = m_tRecordStart.isValid() ? m_tRecordStart.date() : QDate();
    m_birth->setDateRange(BirthDateLowerBound(today), BirthDateUpperBound(startDay, today));
    m_birth->setDate(record.m_tBirthDate.date());
    m_tBirthDate = record.m_tBirthDate;
    SetPatientInfo(record);
    m_bInitialised = wasInitialised;
}

void CCaseManageDlg::ShowBmi() {
    m_bmi->setText(FormatBmi(static_cast<float>(m_height->value()), static_cast<float>(m_weight->value())));
}

void CCaseManageDlg::OnBirthDateChange() {
    if (!m_bInitialised) return;
    const QDate birth = m_birth->date();
    if (!birth.isValid()) return;
    m_tBirthDate = QDateTime(birth, QTime(0, 0, 0));
    m_age->setValue(QDate::currentDate().year() - birth.year());
}

void CCaseManageDlg::OnKillFocusAge() {
    if (!m_bInitialised) return;
    const QDate day = m_tRecordStart.isValid() ? m_tRecordStart.date() : QDate();
    const AgeAndBirth r = AgeEdited(m_age->value(), m_birth->date(), day, QDate::currentDate());
    m_bInitialised = 0;
    m_birth->setDate(r.birth);
    m_age->setValue(r.age);
    m_bInitialised = 1;
    m_tBirthDate = QDateTime(r.birth, QTime(0, 0, 0));
}

void CCaseManageDlg::OnKillFocusHeight() {
    if (m_bInitialised) ShowBmi();
}

void CCaseManageDlg::OnKillFocusWeight() {
    if (m_bInitialised) ShowBmi();
}

void CCaseManageDlg::OnSaveCase() {
    const QList<int> selected = m_list->SelectedRows();
    if (selected.isEmpty()) return static_cast<void>(UiMessage(Message("IDS_MESSAGE1")));
    if (selected.size() > 1) return static_cast<void>(UiMessage(Message("IDS_MESSAGE8")));
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) return static_cast<void>(UiMessage(Message("IDS_MESSAGE28")));
    const int row = selected.front();
    const int id = m_list->CaseId(row);

    CaseEdits edits;
    edits.pid = m_pid->text();
    edits.name = name;
    edits.sexCode = SexTextToCode(m_sex->currentText()).toInt();
    edits.age = m_age->text();
    edits.weight = m_weight->text();
    edits.height = m_height->text();
    edits.birthDate = m_birth->date();
    edits.diagnosePhysician = m_diagnosePhysician->text();
    edits.recordPhysician = m_recordPhysician->text();
    edits.remark = m_remark->toPlainText();
    edits.hospitalNo = m_hospitalNo->text();
    edits.bedNo = m_bedNo->text();
    edits.photoPath = m_strPhotoPath;
    edits.photoChanged = m_bPhotoChanged;
    const SaveCaseOutcome outcome = m_library->SaveCase(id, edits);
    if (outcome.result == SaveCaseResult::EmptyName) return static_cast<void>(UiMessage(Message("IDS_MESSAGE28")));
    if (outcome.result != SaveCaseResult::Saved) {
        UiMessage(Message("IDS_CASE_SAVE_FAILED") + QStringLiteral("\r\n") + m_connection->GetErrorText(),
                  platform::MB_ICONWARNING);
        return;
    }
    m_list->SetItemText(row, 0, edits.pid.trimmed());
    m_list->SetItemText(row, 1, name);
    m_list->SetItemText(row, 2, m_sex->currentText());
    m_list->SetItemText(row, 3, edits.age);
    LoadCase(id);
    // A recording that is there but kept its old patient block must not pass unnoticed.
    if (!outcome.headerWritten && QFileInfo::exists(m_library->RecordingPath(id))) {
        UiMessage(Message("IDS_CASE_HEADER_NOT_SAVED") + QStringLiteral("\r\n") + m_library->RecordingPath(id),
                  platform::MB_ICONWARNING);
    }
    if (outcome.photoDeleteFailed) UiMessage(QStringLiteral("Failed in deleting picture file!"));
    if (outcome.photoCopyFailed) UiMessage(QStringLiteral("Failed in copying picture file!"));
    if (m_bPhotoChanged && !outcome.photoCopyFailed) {
        m_bPhotoChanged = false;
        m_strPhotoPath = m_library->FindCasePhoto(id);
        m_photo->ShowImage(m_strPhotoPath);
    }
}

void CCaseManageDlg::OnOpenSelectedCase() {
    const QList<int> selected = m_list->SelectedRows();
    if (selected.isEmpty()) return static_cast<void>(UiMessage(Message("IDS_MESSAGE1")));
    if (selected.size() > 1) return static_cast<void>(UiMessage(Message("IDS_MESSAGE54")));
    const int id = m_list->CaseId(selected.front());
    CCaseRecord record = g_patientInfo;
    // The case opens as the model its own row keeps.
    CCaseRecord row;
    record.m_strModelWord = m_library->LoadCaseRecord(id, &row) ? row.m_strModelWord : QString();
    record.m_nOrderID = id;
    SetPatientInfo(record);
    if (m_openCase) m_openCase(id);
    reject();
}

void CCaseManageDlg::OnExportRecordings() {
    const QList<int> selected = m_list->SelectedRows();
    if (selected.isEmpty()) return static_cast<void>(UiMessage(Message("IDS_MESSAGE1")));
    CFolderDialog picker(UiText(kCase, QStringLiteral("IDS_INFORMATION")), QString(), this);
    if (picker.DoModal() != platform::IDOK) return;
    const QString folder = picker.GetFolderPath();
    for (int i = static_cast<int>(selected.size()) - 1; i >= 0; --i) {
        const int row = selected[i];
        QString error;
        if (!m_library->ExportRecording(m_list->CaseId(row), m_list->GetItemText(row, 1), folder, nullptr,
                                        &error)) {
            platform::Ui().MessageBox(this, error, QStringLiteral("Error"), platform::MB_OK | platform::MB_ICONERROR);
        }
    }
    UiMessage(Message("IDS_EVENT_DELETE") + QStringLiteral("\r\n\r\n") + Message("IDS_MESSAGE_EXPORT_EDF"));
}

void CCaseManageDlg::OnChoosePhoto() {
    const QList<int> selected = m_list->SelectedRows();
    if (selected.isEmpty()) return static_cast<void>(UiMessage(Message("IDS_MESSAGE1")));
    if (selected.size() > 1) return static_cast<void>(UiMessage(Message("IDS_MESSAGE54")));
    platform::FileDialogRequest request;
    request.filter = QStringLiteral("BMP Files (*.bmp;*.jpg)|*.bmp;*.jpg||");
    const QString path = platform::Ui().GetOpenFileName(this, request);
    if (path.isEmpty()) {
        m_strPhotoPath.clear();
        return;
    }
    m_strPhotoPath = path;
    m_bPhotoChanged = true;
    m_photo->ShowImage(path);
}

void CCaseManageDlg::OnDeleteCase() {
    const QList<int> selected = m_list->SelectedRows();
    if (selected.isEmpty()) return static_cast<void>(UiMessage(Message("IDS_MESSAGE3")));
    // Deleting cannot be undone: a warning, titled for what it does, Cancel on Enter.
    const int answer = platform::Ui().MessageBox(this, Message("IDS_MESSAGE5"), Message("IDS_DELETE_CASES_TITLE"),
                                                 platform::MB_OKCANCEL | platform::MB_ICONWARNING |
                                                     platform::MB_DEFBUTTON2);
    if (answer != platform::IDOK) return;
    QStringList kept;
    // From the bottom up: removing a row never moves one still to be handled.
    for (int i = static_cast<int>(selected.size()) - 1; i >= 0; --i) {
        const int row = selected[i];
        const int id = m_list->CaseId(row);
        if (m_library->DeleteCase(id) != DeleteCaseResult::Deleted) {
            kept << m_list->GetItemText(row, 1) + QStringLiteral(" (") + m_list->GetItemText(row, 0) +
                        QLatin1Char(')');
            continue;
        }
        m_list->DeleteItem(row);
    }
    m_nCurSel = -1;
    if (!kept.isEmpty()) {
        UiMessage(Message("IDS_CASE_NOT_DELETED") + QStringLiteral("\r\n") + kept.join(QStringLiteral("\r\n")) +
                      QStringLiteral("\r\n") + m_connection->GetErrorText(),
                  platform::MB_ICONWARNING);
    }
    const QString text = m_connection->ConnectionText();
    m_connection->Close();
    if (!m_connection->Open(text)) {
        m_list->clearSelection();
        EnableCaseButtons(false);
        UiMessage(Message("IDS_MESSAGE34") + m_connection->GetErrorText(), platform::MB_ICONERROR);
        return;
    }
    if (m_list->GetItemCount() == 0) {
        EnableCaseButtons(false);
        return;
    }
    SelectFirstRow();
}

bool CCaseManageDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        OnDeleteCase();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
