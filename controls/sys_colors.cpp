#include "controls/sys_colors.h"

#include <QGuiApplication>
#include <QPalette>

QColor SysColor(int index) {
    const QPalette pal = QGuiApplication::palette();
    switch (index) {
        case COLOR_WINDOW: return pal.color(QPalette::Base);
        case COLOR_WINDOWTEXT: return pal.color(QPalette::WindowText);
        case COLOR_HIGHLIGHT: return pal.color(QPalette::Highlight);
        case COLOR_HIGHLIGHTTEXT: return pal.color(QPalette::HighlightedText);
        case COLOR_BTNFACE: return pal.color(QPalette::Button);
        case COLOR_BTNSHADOW: return pal.color(QPalette::Dark);
        case COLOR_GRAYTEXT: return pal.color(QPalette::Disabled, QPalette::Text);
        case COLOR_BTNTEXT: return pal.color(QPalette::ButtonText);
        case COLOR_BTNHIGHLIGHT: return pal.color(QPalette::Light);
        case COLOR_3DDKSHADOW: return pal.color(QPalette::Shadow);
        default: return pal.color(QPalette::Window);
    }
}
