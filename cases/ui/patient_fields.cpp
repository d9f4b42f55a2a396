#include "cases/ui/patient_fields.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <algorithm>

#include "controls/ui/ui_text.h"
#include "platform/ui/control_id.h"

namespace {
const QString kCase = QStringLiteral("Case Manage");
}

QLabel* CaseLabel(int id, const QString& key, QWidget* parent) { return FixedLabel(id, UiText(kCase, key), parent); }

QLabel* FixedLabel(int id, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    if (id != 0) platform::setControlId(label, id);
    return label;
}

QSpinBox* NumberField(int id, int max, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setRange(0, max);
    s->setGroupSeparatorShown(false);
    s->setAccelerated(true);
    platform::setControlId(s, id);
    return s;
}

QComboBox* SexChoice(int id, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->addItems({UiText(kCase, QStringLiteral("IDS_SEX_NULL")), UiText(kCase, QStringLiteral("IDS_MALE")),
                 UiText(kCase, QStringLiteral("IDS_FEMALE"))});
    c->setCurrentIndex(0);
    platform::setControlId(c, id);
    return c;
}

QDateEdit* DatePicker(int id, QWidget* parent) {
    auto* d = new QDateEdit(parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setAlignment(Qt::AlignRight);
    platform::setControlId(d, id);
    return d;
}

QLineEdit* TextField(int id, int maxChars, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(maxChars);
    platform::setControlId(e, id);
    return e;
}

QString CutAtFileNameCharacter(const QString& name) {
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (int i = 0; i < name.size(); ++i) {
        if (forbidden.contains(name[i])) return name.left(i);
    }
    return name;
}

void AttachFileNameCut(QLineEdit* edit) {
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString& text) {
        const QString kept = CutAtFileNameCharacter(text);
        if (kept.size() == text.size()) return;
        const int caret = std::min(edit->cursorPosition(), static_cast<int>(kept.size()));
        edit->setText(kept);
        edit->setCursorPosition(caret);
    });
}

QDate BirthDateUpperBound(const QDate& recordingDay, const QDate& today) {
    return recordingDay.isValid() && recordingDay < today ? recordingDay : today;
}

QDate BirthDateLowerBound(const QDate& today) { return QDate(today.year() - 200, 1, 1); }

AgeAndBirth AgeEdited(int age, const QDate& birth, const QDate& recordingDay, const QDate& today) {
    const int sinceRecording = recordingDay.isValid() ? std::max(0, today.year() - recordingDay.year()) : 0;
    AgeAndBirth r;
    r.age = std::max(std::min(age, 200), sinceRecording);
    const int month = birth.isValid() ? birth.month() : 1;
    const int day = birth.isValid() ? birth.day() : 1;
    const int year = today.year() - r.age;
    // 29 February of a year without it becomes the 28th.
    r.birth = QDate(year, month, std::min(day, QDate(year, month, 1).daysInMonth()));
    if (recordingDay.isValid() && r.birth > recordingDay) {
        r.birth = recordingDay;
        r.age = today.year() - r.birth.year();
    }
    return r;
}
