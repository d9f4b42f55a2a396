#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>

#include "tests/support/temp_dir.h"

namespace {
int RunGallery(const QStringList& args, QString* out, QString* err) {
    QProcess p;
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), QStringList{QStringLiteral("gallery")} + args);
    EXPECT_TRUE(p.waitForFinished(60000));
    *out = QString::fromUtf8(p.readAllStandardOutput());
    *err = QString::fromUtf8(p.readAllStandardError());
    return p.exitCode();
}
}  // namespace

TEST(Gallery, WritesOnePictureOfEveryControl) {
    vtest::TempDir dir;
    const QString folder = dir.path() + "/gallery";
    QString out, err;
    ASSERT_EQ(RunGallery({folder}, &out, &err), 0) << err.toStdString();
    const char* names[] = {"collapsible_splitter", "draw_manager",       "color_picker_button", "color_palette",
                           "color_list_ctrl",      "gui_tool_button",    "auto_repeat_tool_button",
                           "flat_hover_button",    "auto_repeat_flat_button", "auto_width_list_box",
                           "edit_list_ctrl",       "in_place_edit",      "striped_list_ctrl",   "limit_edit",
                           "percent_bar",          "painted_label",      "layered_dialog",      "subscript_text"};
    for (const char* name : names) {
        const QString path = folder + "/" + name + ".png";
        const QImage img(path);
        ASSERT_FALSE(img.isNull()) << name;
        EXPECT_GT(img.width(), 100) << name;
        EXPECT_TRUE(out.contains(path)) << name;
    }
    // The palette picture is the palette's own size with its border.
    EXPECT_EQ(QImage(folder + "/color_palette.png").size(), QSize(193, 152));
}

TEST(Gallery, FolderThatCantBeMadeIsReported) {
    vtest::TempDir dir;
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QString out, err;
    EXPECT_EQ(RunGallery({dir.path() + "/file/sub"}, &out, &err), 1);
    EXPECT_TRUE(err.contains("could not create")) << err.toStdString();
    EXPECT_EQ(RunGallery({}, &out, &err), 2);
}
