#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>

#include "controls/ui/limited_edit.h"

TEST(LimitedEdit, CutsWideTextToTheByteBudget) {
    QLineEdit edit;
    AttachLengthLimit(&edit, 18, 40);
    const QString ch = QString::fromUtf8("睡");
    edit.setText(ch.repeated(18));
    EXPECT_EQ(edit.text().size(), 18);
    edit.setText(ch.repeated(20));
    EXPECT_EQ(edit.text().size(), 20);  // 40 bytes still fit
    edit.setText(ch.repeated(21));
    EXPECT_EQ(edit.text().size(), 20);
    edit.setText(QString("a").repeated(40));
    EXPECT_EQ(edit.text().size(), 40);
    edit.setText(QString("a").repeated(41));
    EXPECT_EQ(edit.text().size(), 40);
}

TEST(LimitedEdit, CaretKeepsItsPlace) {
    QLineEdit edit;
    edit.setText(QString::fromUtf8("睡").repeated(20));
    AttachLengthLimit(&edit, 18, 40);
    edit.setCursorPosition(5);
    edit.insert(QString::fromUtf8("眠"));  // typed in the middle: 21 characters, 42 bytes
    EXPECT_EQ(edit.text().size(), 20);
    EXPECT_EQ(edit.cursorPosition(), 6);
    EXPECT_EQ(edit.text().at(5), QString::fromUtf8("眠").at(0));
}

TEST(LimitedEdit, MultiLineField) {
    QPlainTextEdit edit;
    AttachLengthLimit(&edit, 24, 50);
    edit.setPlainText(QString::fromUtf8("呼").repeated(30));
    EXPECT_EQ(edit.toPlainText().size(), 25);
}
