#include "print/ui/preview_dialog_bar.h"

#include <QFontMetrics>
#include <QPushButton>

#include "platform/ui/control_id.h"

namespace {

struct BarButton {
    int x;  // dialog units
    int command;
};

// 667 x 19 dialog units; buttons of 69 x 13 at y = 3.
constexpr BarButton kButtons[] = {
    {3, ID_PREVIEW_PRINT},    {77, ID_PREVIEW_NEXT},    {151, ID_PREVIEW_PREV},
    {224, ID_PREVIEW_NUMPAGE}, {297, ID_PREVIEW_ZOOMIN}, {370, ID_PREVIEW_ZOOMOUT},
    {444, ID_REPORT_TITLE},   {517, ID_EXPORT_REPORT},  {591, ID_PREVIEW_CLOSE},
};
constexpr int kBarWidth = 667, kBarHeight = 19, kButtonWidth = 69, kButtonHeight = 13, kButtonY = 3;

}  // namespace

const std::array<int, 9>& CPreviewDialogBar::Commands() {
    static const std::array<int, 9> commands = [] {
        std::array<int, 9> c{};
        for (size_t i = 0; i < c.size(); ++i) c[i] = kButtons[i].command;
        return c;
    }();
    return commands;
}

CPreviewDialogBar::CPreviewDialogBar(QWidget* parent) : QWidget(parent) {
    platform::setControlId(this, AFX_IDW_PREVIEW_BAR);
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(8);
    setFont(font);
    // Dialog units of the bar's font: a quarter of the mean character width,
    // an eighth of the character height.
    const QFontMetrics fm(font);
    const int baseX = qMax(1, fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 52);
    const int baseY = qMax(1, fm.height());
    auto dx = [baseX](int du) { return du * baseX / 4; };
    auto dy = [baseY](int du) { return du * baseY / 8; };
    for (const BarButton& b : kButtons) {
        auto* button = new QPushButton(this);
        platform::setControlId(button, b.command);
        button->setGeometry(dx(b.x), dy(kButtonY), dx(kButtonWidth), dy(kButtonHeight));
        const int command = b.command;
        connect(button, &QPushButton::clicked, this, [this, command]() {
            if (m_handler) m_handler(command);
        });
    }
    setFixedHeight(dy(kBarHeight));
    setMinimumWidth(dx(kBarWidth));
}

QPushButton* CPreviewDialogBar::Button(int command) const { return platform::control<QPushButton>(this, command); }
