#include "cases/ui/init_card_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <tuple>

#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"
#include "platform/ui/ui_service.h"

namespace {

const QString kCase = QStringLiteral("Case Manage");
const QDate kDefaultBirthday(1975, 1, 1);

QString Message(const QString& key) { return UiText(QStringLiteral("Message"), key); }

QLineEdit* DigitsEdit(int maxLength, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxLength);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QSpinBox* Spin(int low, int high, int value, const QString& suffix, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(low, high);
    s->setValue(value);
    if (!suffix.isEmpty()) s->setSuffix(QLatin1Char(' ') + suffix);
    return s;
}

QLabel* Label(int id, const QString& key, QWidget* parent) {
    auto* l = new QLabel(UiText(kCase, key), parent);
    platform::setControlId(l, id);
    return l;
}

}  // namespace

CInitCardDlg::CInitCardDlg(QWidget* parent, SerialLinkOptions link) : QDialog(parent), m_link(std::move(link)) {
    using platform::setControlId;
    setWindowTitle(UiText(kCase, QStringLiteral("IDS_INIT_SD")));
    m_surname = new QLineEdit(this);
    m_surname->setMaxLength(40);
    m_surname->setPlaceholderText(UiText(kCase, QStringLiteral("IDS_STATIC_SURNAME")));
    setControlId(m_surname, IDC_SURNAME);
    m_givenName = new QLineEdit(this);
    m_givenName->setMaxLength(40);
    setControlId(m_givenName, IDC_GIVEN_NAME);
    m_patientId = DigitsEdit(10, this);
    setControlId(m_patientId, IDC_PATIENT_ID);
    m_sex = new QComboBox(this);
    m_sex->addItems({UiText(kCase, QStringLiteral("IDS_SEX_NULL")), UiText(kCase, QStringLiteral("IDS_MALE")),
                     UiText(kCase, QStringLiteral("IDS_FEMALE"))});
    m_sex->setCurrentIndex(0);
    setControlId(m_sex, IDC_SEX);
    m_age = DigitsEdit(3, this);
    setControlId(m_age, IDC_AGE);
    m_birthdaySet = new QCheckBox(this);
    setControlId(m_birthdaySet, IDC_BIRTHDAY_SET);
    m_birthday = new QDateEdit(this);
    m_birthday->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_birthday->setCalendarPopup(true);
    m_birthday->setDateRange(QDate(QDate::currentDate().year() - 200, 1, 1), QDate::currentDate());
    setControlId(m_birthday, IDC_BIRTHDAY);
    const QString cm = QStringLiteral("cm"), kg = QStringLiteral("kg"), h = QStringLiteral("h");
    m_height = Spin(1, 250, 1, cm, this);
    setControlId(m_height, IDC_HEIGHT);
    m_weight = Spin(1, 999, 1, kg, this);
    setControlId(m_weight, IDC_WEIGHT);
    m_startDate = new QDateEdit(QDate::currentDate(), this);
    m_startDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_startDate->setCalendarPopup(true);
    setControlId(m_startDate, IDC_START_DATE);
    m_startTime = new QTimeEdit(QTime::currentTime(), this);
    m_startTime->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    setControlId(m_startTime, IDC_START_TIME);
    m_duration = Spin(0, 24, 0, h, this);
    setControlId(m_duration, IDC_DURATION);

    auto* birthday = new QHBoxLayout;
    birthday->addWidget(m_birthdaySet);
    birthday->addWidget(m_birthday, 1);
    auto* form = new QFormLayout;
    form->addRow(Label(1172, QStringLiteral("IDS_LIST_ITEM1"), this), m_surname);
    form->addRow(Label(1089, QStringLiteral("IDS_STATIC_GIVEN_NAME"), this), m_givenName);
    form->addRow(Label(1183, QStringLiteral("IDS_STATIC_CASE_ID"), this), m_patientId);
    form->addRow(Label(1174, QStringLiteral("IDS_STATIC_SEX"), this), m_sex);
    auto* age = new QHBoxLayout;
    age->setSpacing(0);
    age->addWidget(m_age, 1);
    for (const auto& [id, arrow, by] : {std::tuple{int(IDC_AGE_SPIN), Qt::UpArrow, 1}, std::tuple{int(IDC_AGE_SPIN_DOWN), Qt::DownArrow, -1}}) {
        auto* step = new QToolButton(this);
        step->setArrowType(arrow);
        step->setAutoRepeat(true);
        setControlId(step, id);
        connect(step, &QToolButton::clicked, this, [this, by = by] { StepAge(by); });
        age->addWidget(step);
    }
    form->addRow(Label(1182, QStringLiteral("IDS_STATIC_AGE"), this), age);
    form->addRow(Label(1173, QStringLiteral("IDS_STATIC_BIR"), this), birthday);
    form->addRow(Label(1175, QStringLiteral("IDS_STATIC_HEIGHT"), this), m_height);
    form->addRow(Label(1184, QStringLiteral("IDS_STATIC_WEIGHT"), this), m_weight);
    form->addRow(Label(1081, QStringLiteral("IDS_STATIC_STARTDATE"), this), m_startDate);
    form->addRow(Label(1083, QStringLiteral("IDS_STATIC_STARTTIME"), this), m_startTime);
    form->addRow(Label(1084, QStringLiteral("IDS_STATIC_TOTALTIME"), this), m_duration);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    setControlId(ok, platform::IDOK);
    setControlId(cancel, platform::IDCANCEL);
    ok->setText(UiText(kCase, QStringLiteral("IDOK")));
    cancel->setText(UiText(kCase, QStringLiteral("IDS_IDCANCEL")));
    connect(buttons, &QDialogButtonBox::accepted, this, &CInitCardDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CInitCardDlg::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    SetBirthday(kDefaultBirthday, false);
    connect(m_birthdaySet, &QCheckBox::toggled, this, [this]() { OnBirthdayChanged(); });
    connect(m_birthday, &QDateEdit::dateChanged, this, [this]() { OnBirthdayChanged(); });
    connect(m_age, &QLineEdit::textChanged, this, [this]() { OnAgeChanged(); });
    m_surname->setFocus();
    m_bReady = true;
}

CInitCardDlg::~CInitCardDlg() { m_task.Join(); }

bool CInitCardDlg::BirthdaySet() const { return m_birthdaySet->isChecked(); }

void CInitCardDlg::SetBirthday(const QDate& date, bool set) {
    m_bUpdating = true;
    m_birthday->setDate(date);
    m_birthdaySet->setChecked(set);
    m_birthday->setEnabled(set);
    m_bUpdating = false;
}

void CInitCardDlg::OnBirthdayChanged() {
    if (m_bUpdating) return;
    m_birthday->setEnabled(BirthdaySet());
    m_bUpdating = true;
    if (!BirthdaySet()) {
        m_age->clear();
    } else {
        const QDate d = m_birthday->date();
        m_age->setText(QString::number(QDate::currentDate().year() - d.year()));
        m_nBirthMonth = d.month();
        m_nBirthDay = d.day();
    }
    m_bUpdating = false;
}

void CInitCardDlg::StepAge(int by) {
    const int age = std::clamp(m_age->text().trimmed().toInt() + by, 0, 200);
    m_age->setText(QString::number(age));
}

void CInitCardDlg::OnAgeChanged() {
    if (!m_bReady || m_bUpdating) return;
    const QString text = m_age->text().trimmed();
    if (text.isEmpty()) {
        SetBirthday(m_birthday->date(), false);
        return;
    }
    const int age = text.left(3).toInt();
    if (age > 200) {
        m_bUpdating = true;
        m_age->clear();
        m_bUpdating = false;
        SetBirthday(kDefaultBirthday, false);
        UiMessage(Message(QStringLiteral("IDS_MESSAGE39")));
        return;
    }
    QDate birth(QDate::currentDate().year() - age, m_nBirthMonth, m_nBirthDay);
    if (!birth.isValid()) birth = QDate(QDate::currentDate().year() - age, m_nBirthMonth, 28);  // 29 February
    SetBirthday(birth, true);
}

bool CInitCardDlg::Collect() {
    for (QLineEdit* name : {m_surname, m_givenName}) {
        if (name->text().trimmed().isEmpty()) {
            UiMessage(Message(QStringLiteral("IDS_MESSAGE28")));
            name->setFocus();
            return false;
        }
    }
    m_patient = InitCardPatient();
    m_patient.surname = m_surname->text();
    m_patient.givenName = m_givenName->text();
    m_patient.patientId = m_patientId->text();
    m_patient.sex = m_sex->currentIndex();
    // No birthday: its bytes go out as zeros, the typed age stands alone.
    m_patient.birthDate = BirthdaySet() ? QDateTime(m_birthday->date(), QTime(0, 0)) : QDateTime();
    const int typed = m_age->text().trimmed().toInt();
    m_patient.age = typed != 0 || !BirthdaySet() ? typed : QDate::currentDate().year() - m_birthday->date().year();
    m_patient.heightCm = m_height->value();
    m_patient.weightKg = m_weight->value();
    m_schedule = InitCardSchedule();
    m_schedule.clock = QDateTime::currentDateTime();
    m_schedule.startMonth = m_startDate->date().month();
    m_schedule.startDay = m_startDate->date().day();
    m_schedule.startHour = m_startTime->time().hour();
    m_schedule.startMinute = m_startTime->time().minute();
    m_schedule.startSecond = m_startTime->time().second();
    m_schedule.durationHours = m_duration->value();
    return true;
}

void CInitCardDlg::accept() {
    if (m_task.IsRunning() || !Collect()) return;
    setEnabled(false);  // one send at a time; the dialog still repaints
    const StartBlock start = BuildStartBlock(m_schedule);
    const PatientBlock patient = BuildPatientBlock(m_patient);
    const SerialLinkOptions link = m_link;
    auto result = std::make_shared<InitCardResult>();
    m_task.Start(
        [start, patient, link, result](const std::atomic<int>&) {
            *result = SendInitCard(start, patient, link);
            return int(result->status);
        },
        this, [this, result](int) { OnSent(*result); });
}

void CInitCardDlg::OnSent(const InitCardResult& result) {
    for (const QString& key : result.messageKeys) UiMessage(Message(key));
    setEnabled(true);
    // The dialog closes whatever the recorder answered; a second try reopens it.
    QDialog::accept();
}

void CInitCardDlg::reject() {
    if (m_task.IsRunning()) return;  // the frames are on the line: wait for the answer
    QDialog::reject();
}
