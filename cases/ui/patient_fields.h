#pragma once

// The patient fields the case library, the import and the case information
// dialogs share: their labels and pickers, and the rules that keep age, birth
// date and body-mass index consistent.

#include <QDate>
#include <QString>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;

// A label with its id and the text of ("Case Manage", key).
QLabel* CaseLabel(int id, const QString& key, QWidget* parent);
// A label with its id and a fixed text ("[cm]", "BMI", "*").
QLabel* FixedLabel(int id, const QString& text, QWidget* parent);
// A whole-number field with its up-down arrows and range 0..max, no separators.
QSpinBox* NumberField(int id, int max, QWidget* parent);
// The sex choice: "IDS_SEX_NULL", "IDS_MALE", "IDS_FEMALE"; its index is the code.
QComboBox* SexChoice(int id, QWidget* parent);
// A date picker showing "yyyy-MM-dd".
QDateEdit* DatePicker(int id, QWidget* parent);
// A text field with its id and at most maxChars characters.
QLineEdit* TextField(int id, int maxChars, QWidget* parent);

// The name as far as a file name can hold it: cut before the first of
// \ / : * ? " < > |.
QString CutAtFileNameCharacter(const QString& name);
// Applies that cut to the field on every change, the caret kept.
void AttachFileNameCut(QLineEdit* edit);

// The birth date's range: 1 January 200 years back to the recording day when
// that is valid and before today, else to today.
QDate BirthDateUpperBound(const QDate& recordingDay, const QDate& today);
QDate BirthDateLowerBound(const QDate& today);

// After the age was typed: the age is kept to at most 200 and at least the
// years since the recording's year; the birth date becomes that many years
// back on the birth date's month and day, and never lies after the recording
// day (the age then follows the date).
struct AgeAndBirth {
    int age = 0;
    QDate birth;
};
AgeAndBirth AgeEdited(int age, const QDate& birth, const QDate& recordingDay, const QDate& today);
