// vantorix-cli gallery OUT_FOLDER: every interface control and the draw
// manager's effects drawn into PNG files (one per control), for a person to
// look at.

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "app/draw_text_spo2.h"
#include "controls/draw_manager.h"
#include "controls/splitter_zones.h"
#include "controls/time_texts.h"
#include "controls/ui/auto_repeat_flat_button.h"
#include "controls/ui/auto_repeat_tool_button.h"
#include "controls/ui/auto_width_list_box.h"
#include "controls/ui/collapsible_splitter.h"
#include "controls/ui/color_list_ctrl.h"
#include "controls/ui/color_palette_wnd.h"
#include "controls/ui/color_picker_button.h"
#include "controls/ui/edit_list_ctrl.h"
#include "controls/ui/flat_hover_button.h"
#include "controls/ui/gui_tool_button.h"
#include "controls/ui/layered_dialog.h"
#include "controls/ui/limit_edit.h"
#include "controls/ui/painted_label.h"
#include "controls/ui/percent_bar.h"
#include "controls/ui/striped_list_ctrl.h"
#include "platform/gdi/dc.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "gallery OUT_FOLDER";

class Gallery {
public:
    explicit Gallery(const QString& folder) : m_dir(folder) {}

    bool Save(const QString& name, const QImage& image) {
        const QString path = m_dir.filePath(name + ".png");
        if (image.isNull() || !image.save(path, "PNG")) {
            cli::Err() << "could not write " << path << Qt::endl;
            m_ok = false;
            return false;
        }
        cli::Out() << path << Qt::endl;
        return true;
    }
    // Shows the widget (offscreen), lets it lay out and paint, and saves it.
    bool Shot(const QString& name, QWidget* w) {
        w->show();
        QApplication::processEvents();
        return Save(name, w->grab().toImage());
    }
    bool Ok() const { return m_ok; }

private:
    QDir m_dir;
    bool m_ok = true;
};

// A captioned panel the shots are laid out on.
QWidget* Panel(QWidget* content, const QString& caption) {
    auto* panel = new QWidget;
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(250, 250, 250));
    panel->setPalette(pal);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->addWidget(new QLabel(caption));
    content->setParent(panel);
    layout->addWidget(content);
    return panel;
}

void Hover(QWidget* w, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::NoButton, Qt::NoButton, {});
    QApplication::sendEvent(w, &move);
}

QIcon SampleIcon(const QColor& colour) {
    QPixmap px(16, 16);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(160));
    p.drawEllipse(1, 1, 14, 14);
    p.end();
    return QIcon(px);
}

void SplitterShot(Gallery& g) {
    auto* split = new CCollapsibleSplitter(Qt::Vertical);
    split->addWidget(new QLabel("  SpO2 / pulse channels (top pane)"));
    split->addWidget(new QLabel("  Airflow / effort channels (bottom pane)"));
    split->setHandleWidth(10);
    split->resize(420, 160);
    QWidget* panel = Panel(split, "CCollapsibleSplitter: three-zone button at 38-62 % of the bar; middle third hot");
    panel->resize(460, 210);
    panel->show();
    QApplication::processEvents();
    QSplitterHandle* bar = split->handle(1);
    const QRect button = SplitterButtonRect(bar->rect(), true);
    split->OnBarMouseMove(bar, QPoint(button.center().x(), bar->height() / 2));
    g.Shot("collapsible_splitter", panel);
    delete panel;
}

void DrawManagerShot(Gallery& g) {
    constexpr int kTile = 110, kTileH = 70, kCols = 4;
    QImage img(kCols * (kTile + 10) + 10, 4 * (kTileH + 26) + 240, QImage::Format_RGB32);
    img.fill(QColor(250, 250, 250));
    CDrawManager dm;
    {
        QPainter p(&img);
        p.setPen(Qt::black);
        for (int effect = 0; effect <= 15; ++effect) {
            const int col = effect % kCols, row = effect / kCols;
            const QRect tile(10 + col * (kTile + 10), 22 + row * (kTileH + 26), kTile, kTileH);
            dm.FillEffect(&p, effect, tile, RGB(255, 255, 255), RGB(150, 190, 240), RGB(20, 60, 150), 10, 5);
            p.setPen(Qt::black);
            p.drawText(tile.left(), tile.top() - 5, QStringLiteral("effect %1").arg(effect));
        }
        const int y0 = 22 + 4 * (kTileH + 26);
        p.drawText(10, y0 - 5, "line styles 0 (none) to 6 (double)");
        p.drawText(220, y0 - 5, "frames: solid, double");
        for (int style = 0; style <= 6; ++style)
            CDrawManager::DrawLine(&p, 10, y0 + 8 + style * 12, 200, y0 + 8 + style * 12, RGB(20, 60, 150), style, 2);
        CDrawManager::DrawFrame(&p, QRect(220, y0, 90, 80), RGB(200, 40, 40), RGB(40, 40, 200), 1, 3);
        CDrawManager::DrawFrame(&p, QRect(320, y0, 90, 80), RGB(0, 128, 0), RGB(0, 128, 0), 6, 2);
    }
    // Bitmaps with the key colour, effects and shadows (pixel work on the image).
    QImage bmp(32, 32, QImage::Format_RGB32);
    bmp.fill(QColor(255, 0, 255));
    {
        QPainter bp(&bmp);
        bp.setBrush(QColor(230, 120, 20));
        bp.setPen(Qt::NoPen);
        bp.drawEllipse(4, 4, 24, 24);
    }
    const int y1 = 22 + 4 * (kTileH + 26) + 120;
    const unsigned flags[] = {0, kEffectGrey, kEffectDarken, kEffectLighten, kEffectShadow, kEffectShadowGradient};
    for (int i = 0; i < 6; ++i)
        dm.DrawBitmap(&img, 10 + i * 70, y1, 48, 48, bmp, true, RGB(255, 0, 255), flags[i], true, 4, 4, 6, 6, 0);
    {
        QPainter p(&img);
        p.setPen(Qt::black);
        p.drawText(10, y1 - 8, "bitmaps with a key colour, effects and shadows");
        const char* names[] = {"plain", "grey", "darker", "lighter", "shadow", "soft shadow"};
        for (int i = 0; i < 6; ++i) p.drawText(10 + i * 70, y1 + 70, names[i]);
    }
    g.Save("draw_manager", img);
}

void ColorPickerShot(Gallery& g) {
    auto* row = new QWidget;
    auto* button = new CColorPickerButton(row);
    button->setGeometry(0, 0, 70, 26);
    auto* buddy = new QLineEdit(row);
    buddy->setGeometry(80, 1, 110, 24);
    button->SetBuddy(buddy);
    button->SetColor(RGB(0x31, 0x6A, 0xC5));
    row->setMinimumSize(200, 28);
    QWidget* panel = Panel(row, "CColorPickerButton with its buddy edit");
    panel->resize(300, 80);
    g.Shot("color_picker_button", panel);

    // The palette it opens, with a cell under the pointer.
    CColorPaletteWnd* palette = CColorPaletteWnd::Open(button, QRect(button->mapToGlobal(QPoint(0, 0)), button->size()),
                                                       button->GetColor());
    palette->OnLButtonDown(QPoint(-100, -100));
    palette->OnMouseMove(palette->mapToGlobal(QPoint(1 + 135, 1 + 25)));
    QApplication::processEvents();
    g.Save("color_palette", palette->grab().toImage());
    palette->close();
    QApplication::processEvents();
    delete panel;
}

void ColorListShot(Gallery& g) {
    static ColorListRecord rows[4] = {
        {RGB(255, 0, 0), 0}, {RGB(0, 160, 0), 1}, {RGB(0, 0, 255), 0}, {RGB(200, 120, 0), 0}};
    const char* names[4] = {"SpO2", "Pulse", "Airflow 气流", "Thorax 胸部"};
    auto* list = new CColorListCtrl;
    list->InsertColumn(0, "Channel", 120);
    list->InsertColumn(1, "Colour", 90);
    list->InsertColumn(2, "Shown", 70);
    for (int i = 0; i < 4; ++i) {
        list->InsertItem(i, QString::fromUtf8(names[i]));
        list->SetItemData(i, &rows[i]);
    }
    list->setMinimumSize(300, 150);
    QWidget* panel = Panel(list, "CColorListCtrl: colour column and flat check boxes");
    panel->resize(340, 200);
    g.Shot("color_list_ctrl", panel);
    delete panel;
}

void ToolButtonShots(Gallery& g) {
    {
        auto* row = new QWidget;
        row->setMinimumSize(460, 34);
        const char* captions[] = {"Normal", "Hot", "Pressed", "Menu", "Off"};
        CGuiToolButton* buttons[5];
        for (int i = 0; i < 5; ++i) {
            buttons[i] = new CGuiToolButton(row);
            buttons[i]->setText(captions[i]);
            buttons[i]->SetIcon(SampleIcon(QColor(40 + i * 40, 120, 200 - i * 30)));
            buttons[i]->setGeometry(i * 92, 0, 86, 30);
        }
        auto* menu = new QMenu(row);
        menu->addAction("Zoom in")->setData(1);
        buttons[3]->SetMenu(menu);
        buttons[4]->setEnabled(false);
        QWidget* panel = Panel(row, "CGuiToolButton: normal, hot, pressed, with drop-down, disabled");
        panel->resize(500, 80);
        panel->show();
        QApplication::processEvents();
        Hover(buttons[1], QPoint(10, 10));
        buttons[2]->setDown(true);
        g.Shot("gui_tool_button", panel);
        delete panel;
    }
    {
        auto* b = new CAutoRepeatToolButton;
        b->setText("Page ▶");
        b->SetIcon(SampleIcon(QColor(0, 150, 80)));
        b->setFixedSize(110, 30);
        QWidget* panel = Panel(b, "Auto-repeat tool button (repeats every 200 ms while held)");
        panel->resize(380, 80);
        g.Shot("auto_repeat_tool_button", panel);
        delete panel;
    }
    {
        auto* row = new QWidget;
        row->setMinimumSize(240, 30);
        auto* plain = new CFlatHoverButton(row);
        plain->setText("Flat");
        plain->setGeometry(0, 0, 100, 28);
        auto* hot = new CFlatHoverButton(row);
        hot->setText("Flat, hover");
        hot->setGeometry(110, 0, 110, 28);
        QWidget* panel = Panel(row, "Flat hover button: flat, and raised while hovered");
        panel->resize(320, 80);
        panel->show();
        panel->activateWindow();
        QApplication::processEvents();
        Hover(hot, QPoint(10, 10));
        g.Shot("flat_hover_button", panel);
        delete panel;
    }
    {
        auto* b = new CAutoRepeatFlatButton;
        b->setText("◀ Scroll");
        b->setFixedSize(110, 28);
        QWidget* panel = Panel(b, "Auto-repeat flat button (held and pressed)");
        panel->resize(320, 80);
        panel->show();
        QApplication::processEvents();
        b->setDown(true);
        g.Shot("auto_repeat_flat_button", panel);
        delete panel;
    }
}

void ListShots(Gallery& g) {
    {
        auto* box = new CAutoWidthListBox;
        for (const char* t : {"AHI: apnea-hypopnea index", "ODI: oxygen desaturation index",
                              "T90: time with SpO2 below 90 % of the total sleep time", "血氧饱和度 SpO2"})
            box->AddString(QString::fromUtf8(t));
        box->setMinimumSize(260, 110);
        QWidget* panel = Panel(box, QStringLiteral("CAutoWidthListBox: extent %1 px").arg(box->GetHorizontalExtent()));
        panel->resize(300, 160);
        g.Shot("auto_width_list_box", panel);
        delete panel;
    }
    static COLORREF marks[3] = {RGB(220, 30, 30), RGB(30, 140, 30), RGB(40, 80, 220)};
    const auto fillMarks = [](CEditListCtrl* list) {
        list->InsertColumn(0, "Mark", 140);
        list->InsertColumn(1, "Key", 60);
        list->InsertColumn(2, "Colour", 80);
        const char* names[3] = {"Obstructive apnea", "Hypopnea 低通气", "Desaturation"};
        for (int i = 0; i < 3; ++i) {
            list->InsertItem(i, QString::fromUtf8(names[i]));
            list->SetItemText(i, 1, QStringLiteral("F%1").arg(i + 1));
            list->SetItemData(i, &marks[i]);
        }
        list->setMinimumSize(300, 120);
    };
    {
        auto* list = new CEditListCtrl;
        fillMarks(list);
        QWidget* panel = Panel(list, "CEditListCtrl: colour swatches in column 2");
        panel->resize(340, 170);
        g.Shot("edit_list_ctrl", panel);
        delete panel;
    }
    {
        auto* list = new CEditListCtrl;
        fillMarks(list);
        QWidget* panel = Panel(list, "CInPlaceEdit over the Mark cell of row 2");
        panel->resize(340, 170);
        panel->show();
        QApplication::processEvents();
        CInPlaceEdit* edit = list->EditSubLabel(1, 0);
        edit->end(false);
        // Typed, so the edit widens to its text as it does for a user.
        for (const QChar c : QStringLiteral(" (edited)")) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(edit, &key);
        }
        g.Shot("in_place_edit", panel);
        delete panel;
    }
    {
        auto* list = new CStripedListCtrl;
        list->InsertColumn(0, "ID", 60);
        list->InsertColumn(1, "Name", 120);
        list->InsertColumn(2, "Recorded", 120);
        const char* names[5] = {"Wang Li 王丽", "Chen Gang 陈刚", "Li Na 李娜", "Zhao Min 赵敏", "Sun Wei 孙伟"};
        for (int i = 0; i < 5; ++i) {
            list->InsertItem(i, QString::number(105 - i));
            list->SetItemText(i, 1, QString::fromUtf8(names[i]));
            list->SetItemText(i, 2, QStringLiteral("2026-12-%1 22:10").arg(20 + i));
        }
        list->SetItemState(2, true);
        list->setMinimumSize(320, 160);
        QWidget* panel = Panel(list, "CStripedListCtrl: alternate rows, third row selected");
        panel->resize(360, 210);
        g.Shot("striped_list_ctrl", panel);
        delete panel;
    }
}

void SmallShots(Gallery& g) {
    {
        auto* edit = new CLimitEdit;
        edit->SetLimitText(10);
        edit->setText(QString::fromUtf8("张三 Zhang"));
        edit->setMinimumWidth(200);
        QWidget* panel = Panel(edit, "CLimitEdit: 10 characters, the last place narrow only");
        panel->resize(320, 80);
        g.Shot("limit_edit", panel);
        delete panel;
    }
    {
        auto* bar = new CPercentBar;
        bar->SetRange(0, 100);
        bar->SetGradientColors(QColor(1, 200, 1), QColor(100, 255, 100));
        bar->SetBkColor(Qt::white);
        bar->SetTextColor(QColor(0, 0, 155));
        bar->ShowText(true);
        bar->SetPos(62);
        bar->setMinimumSize(380, 22);
        QWidget* panel = Panel(bar, "CPercentBar at 62 %");
        panel->resize(420, 80);
        g.Shot("percent_bar", panel);
        delete panel;
    }
    {
        const QString photo = QDir::temp().filePath("vantorix-gallery-photo.png");
        QImage pic(160, 120, QImage::Format_RGB32);
        QPainter pp(&pic);
        pp.fillRect(pic.rect(), QColor(70, 110, 160));
        pp.setBrush(QColor(240, 200, 160));
        pp.drawEllipse(50, 20, 60, 70);
        pp.end();
        pic.save(photo);
        auto* row = new QWidget;
        row->setMinimumSize(290, 100);
        auto* shown = new CPaintedLabel(row);
        shown->setGeometry(0, 0, 130, 100);
        auto* empty = new CPaintedLabel(row);
        empty->setGeometry(150, 0, 130, 100);
        QWidget* panel = Panel(row, "CPaintedLabel: a photo file, and no file");
        panel->resize(320, 150);
        panel->show();
        QApplication::processEvents();
        shown->ShowImage(photo);
        empty->ShowImage(QString());
        g.Shot("painted_label", panel);
        QFile::remove(photo);
        delete panel;
    }
    {
        CLayeredDialog dlg;
        dlg.resize(220, 120);
        auto* mark = new QLabel(QString::fromUtf8("  channel panel 通道"), dlg.Child());
        mark->setGeometry(20, 20, 180, 80);
        mark->setAutoFillBackground(true);
        QPalette pal = mark->palette();
        pal.setColor(QPalette::Window, QColor(255, 255, 225));
        mark->setPalette(pal);
        dlg.show();
        QApplication::processEvents();
        dlg.OnInitDialog();
        // What remains after the face colour is keyed out, over a dark ground.
        QImage shot(dlg.size(), QImage::Format_RGB32);
        shot.fill(QColor(40, 40, 40));
        QPainter sp(&shot);
        sp.setClipRegion(dlg.mask().isEmpty() ? QRegion(dlg.rect()) : dlg.mask());
        sp.drawImage(0, 0, dlg.grab().toImage());
        sp.end();
        g.Save("layered_dialog", shot);
    }
    {
        QImage img(460, 190, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        platform::CDC dc(&p);
        LOGFONT lf;
        lf.lfHeight = 120;
        lf.lfFaceName = QStringLiteral("Arial");
        DrawTextSpO2(&dc, "SpO2", 10, 10, lf, Qt::black, false);
        DrawTextSpO2(&dc, "Mean SpO2 during sleep", 100, 10, lf, Qt::black, false);
        lf.lfHeight = 200;
        DrawTextSpO2(&dc, "SpO2 / SpO2", 10, 45, lf, QColor(0, 0, 160), false);
        lf.lfHeight = 100;
        DrawTextSpO2InBox(&dc, QString::fromUtf8("最低 SpO2 (%)"), QRect(10, 100, 440, 30), lf,
                          DT_CENTER | DT_VCENTER | DT_SINGLELINE, Qt::black, false);
        p.setPen(QColor(200, 200, 200));
        p.drawRect(10, 100, 439, 29);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(18);
        DrawTextSpO2Gdiplus(&p, QStringLiteral("SpO2 ") + FormatSecondsHms(3661) + " " + FormatMillisecondsText(1500),
                            f, QRectF(10, 145, 440, 30), Qt::AlignLeft, Qt::darkRed);
        p.end();
        g.Save("subscript_text", img);
    }
}

int RunGallery(const QStringList& args) {
    if (args.size() != 1) return cli::Usage(kUsage);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        cli::Err() << "gallery needs the widget application" << Qt::endl;
        return 1;
    }
    if (!QDir().mkpath(args[0])) {
        cli::Err() << "could not create " << args[0] << Qt::endl;
        return 1;
    }
    Gallery g(args[0]);
    SplitterShot(g);
    DrawManagerShot(g);
    ColorPickerShot(g);
    ColorListShot(g);
    ToolButtonShots(g);
    ListShots(g);
    SmallShots(g);
    return g.Ok() ? 0 : 1;
}

}  // namespace

VANTORIX_CLI_COMMAND(gallery, "gallery", kUsage, RunGallery);
