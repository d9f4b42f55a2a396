#include <gtest/gtest.h>

#include <QPageLayout>
#include <QPrinter>

#include "platform/ui/default_printer.h"

TEST(DefaultPrinter, PortraitIsSetOnTheSharedSettings) {
    QPrinter& printer = platform::DefaultPrinter();
    EXPECT_EQ(&printer, &platform::DefaultPrinter());
    printer.setPageOrientation(QPageLayout::Landscape);
    platform::SetDefaultPrinterPortrait();
    EXPECT_EQ(platform::DefaultPrinter().pageLayout().orientation(), QPageLayout::Portrait);
}
