#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include "controls/ui/percent_bar.h"
#include "platform/gdi/dc.h"
#include "platform/ui/control_id.h"
#include "platform/ui/scripted_ui.h"
#include "tests/support/temp_dir.h"

TEST(UiService, FilterPairsBecomeQtFilters) {
    EXPECT_EQ(platform::QtFilterFromPairs(QStringLiteral("Data Files (*.hd;*.bin;*.dt)|*.hd;*.bin;*.dt||")),
              QStringLiteral("Data Files (*.hd *.bin *.dt)"));
    EXPECT_EQ(platform::QtFilterFromPairs(QStringLiteral("Excel Files (*.xls)|*.xls|All|*.*||")),
              QStringLiteral("Excel Files (*.xls);;All (*.*)"));
    EXPECT_EQ(platform::QtFilterFromPairs(QStringLiteral("Images (*.png)")), QStringLiteral("Images (*.png)"));
}

TEST(UiService, ScriptedServiceRecordsAndAnswersInOrder) {
    platform::ScriptedUi ui;
    platform::ScopedUiService scope(&ui);
    ui.QueueAnswer(platform::IDNO);
    EXPECT_EQ(platform::Ui().MessageBox(nullptr, QStringLiteral("Q"), QStringLiteral("C"),
                                        platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION),
              platform::IDNO);
    EXPECT_EQ(platform::Ui().MessageBox(nullptr, QStringLiteral("Again"), QString(), platform::MB_YESNO),
              platform::IDYES);
    EXPECT_EQ(platform::Ui().MessageBox(nullptr, QStringLiteral("Note"), QString(), platform::MB_OK), platform::IDOK);
    ASSERT_EQ(ui.Calls().size(), 3u);
    EXPECT_EQ(ui.Calls()[0].caption, QStringLiteral("C"));
    EXPECT_EQ(ui.Calls()[0].icon, unsigned(platform::MB_ICONQUESTION));
    EXPECT_EQ(ui.Calls()[0].buttons, unsigned(platform::MB_YESNOCANCEL));
    QColor c;
    EXPECT_FALSE(platform::Ui().PickColor(nullptr, Qt::red, &c));
    ui.QueueColor(Qt::green);
    EXPECT_TRUE(platform::Ui().PickColor(nullptr, Qt::red, &c));
    EXPECT_EQ(c, QColor(Qt::green));
    EXPECT_TRUE(platform::Ui().GetExistingFolder(nullptr, QString(), QString()).isNull());
}

TEST(UiService, ADialogNobodyClosesIsRejectedByTheWatchdog) {
    platform::ScriptedUi ui;
    platform::ScopedUiService scope(&ui);
    ui.SetWatchdogMs(100);
    QDialog dlg;
    EXPECT_EQ(platform::Ui().ExecDialog(dlg), QDialog::Rejected);
    EXPECT_EQ(ui.TimedOutDialogs(), 1);
    ui.QueueDialog([](QDialog& d) { d.accept(); });
    EXPECT_EQ(platform::Ui().ExecDialog(dlg), QDialog::Accepted);
    EXPECT_EQ(ui.TimedOutDialogs(), 1);
}

TEST(UiService, ControlsAreFoundByTheirIds) {
    QWidget parent;
    auto* a = new QWidget(&parent);
    auto* b = new QWidget(a);
    platform::setControlId(a, 1001);
    platform::setControlId(b, 1002);
    EXPECT_EQ(platform::control<QWidget>(&parent, 1002), b);
    EXPECT_EQ(platform::control<QWidget>(&parent, 1003), nullptr);
    EXPECT_EQ(platform::controlId(a), 1001);
}

TEST(DrawImageFile, StretchesTheWholeImageAndSkipsUnreadableFiles) {
    vtest::TempDir dir;
    QImage source(2, 1, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(255, 0, 0));
    source.setPixel(1, 0, qRgb(0, 0, 255));
    const QString path = dir.file(QStringLiteral("logo.bmp"));
    ASSERT_TRUE(source.save(path, "BMP"));

    QImage target(40, 20, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        platform::CDC dc(&p);
        DrawImageFile(&dc, 10, 5, 30, 15, path);
        DrawImageFile(&dc, QRect(0, 0, 5, 5), dir.file(QStringLiteral("missing.bmp")));
        p.setPen(Qt::black);
        p.drawPoint(39, 19);  // the painter still works afterwards
    }
    EXPECT_EQ(target.pixel(12, 10), qRgb(255, 0, 0));
    EXPECT_EQ(target.pixel(28, 10), qRgb(0, 0, 255));
    EXPECT_EQ(target.pixel(9, 10), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(30, 10), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(2, 2), qRgb(255, 255, 255));
    EXPECT_EQ(target.pixel(39, 19), qRgb(0, 0, 0));
}

TEST(PercentBar, FillsTheDoneShareWithTheGradient) {
    CPercentBar bar;
    bar.resize(200, 20);
    bar.SetRange(0, 100);
    bar.SetGradientColors(QColor(1, 200, 1), QColor(100, 255, 100));
    bar.SetBkColor(Qt::white);
    bar.SetPos(50);
    const QImage half = bar.grab().toImage();
    EXPECT_GT(qGreen(half.pixel(10, 2)), 150);
    EXPECT_LT(qRed(half.pixel(10, 2)), 50);
    EXPECT_EQ(half.pixel(190, 2), qRgb(255, 255, 255));
    // At the ends of the range the bar shows no gradient.
    bar.SetPos(0);
    const QImage empty = bar.grab().toImage();
    EXPECT_EQ(empty.pixel(10, 2), empty.pixel(190, 2));
}
