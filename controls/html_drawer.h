#pragma once

// Lays out and paints a small HTML subset with CSS-like styles: text runs
// with fonts and colours, line breaks, tab stops, rules, tables with spans,
// images and image strips, hyperlink areas with a hover style. Measure a
// text first, then Draw the same text; the records of the measuring pass
// (lines, tables, animations) are what drawing reads.
//
// Images come from files, from the owner's resource loader or from the
// drawer's image list; markup can never name a raw handle or a module to
// load (such attributes are ignored).

#include <QCursor>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "controls/html_draw_tools.h"
#include "controls/html_markup.h"
#include "controls/html_measurer.h"
#include "controls/html_records.h"
#include "controls/html_style.h"
#include "controls/html_style_sheet.h"
#include "controls/html_values.h"

namespace platform {
class CDC;
}

// Receives the drawer's hover reports (the hovered link number, -2 none).
class CHtmlNotifyTarget {
public:
    virtual ~CHtmlNotifyTarget() = default;
    virtual void OnHtmlNotify(unsigned message, int wParam, intptr_t lParam) = 0;
};

class CHtmlDrawer {
public:
    static constexpr unsigned kLinkHoverMessage = 0x0400 + 101;
    static constexpr int kNoLink = -2;

    CHtmlDrawer();
    virtual ~CHtmlDrawer();
    CHtmlDrawer(const CHtmlDrawer&) = delete;
    CHtmlDrawer& operator=(const CHtmlDrawer&) = delete;

    // The size the text needs (one pixel more each way); 0 x 0 for a text
    // that draws nothing.
    QSize Measure(platform::CDC* dc, const QString& text);
    // Paints the text of the last Measure into the rectangle.
    void Draw(platform::CDC* dc, const QRect& rect);

    void SetLinkNotify(CHtmlNotifyTarget* target, unsigned message, intptr_t lParam);
    // True when the point lies on a link with a target: the hand cursor applies.
    bool TrackCursor(const QPoint& point);
    // Moves the animated strips on by one tick; true when a frame changed.
    bool StepAnimations();

    void SetStyleSheet(const QString& text);
    void LoadDefaultStyleSheet();
    CDrawManager& GetDrawManager() { return m_draw; }

    void SetWrapWidth(int width) { m_nWrapWidth = width; }
    void SetTabWidth(int width) { m_nTabWidth = width; }
    // Measures through the given measurer instead of the device's font metrics.
    void SetMeasurer(std::unique_ptr<html::CHtmlMeasurer> measurer);
    void SetImageList(const QList<QImage>& icons, int iconWidth, int iconHeight);
    // Relative image paths are taken from this folder.
    void SetBaseFolder(const QString& folder) { m_strBaseFolder = folder; }
    // Images named by number (idres) and strings named by number.
    void SetResourceLoader(std::function<QImage(int id)> images) { m_loadResource = std::move(images); }
    void SetStringResources(std::function<QString(int id)> strings) { m_loadString = std::move(strings); }

    const QCursor& HandCursor() const { return m_hCursor; }
    int HoveredLink() const { return m_nHoverLink; }
    const std::vector<html::LineRecord>& Lines() const { return m_arrHtmlLine; }
    const std::vector<html::LinkArea>& LinkAreas() const { return m_arrLinks; }
    const std::vector<html::AnimationRecord>& Animations() const { return m_arrAni; }
    const std::vector<html::TableRecord>& Tables() const { return m_arrTables; }
    const QString& Text() const { return m_strText; }

private:
    struct Box {
        int left = 0, top = 0, right = 0, bottom = 0;
        int Width() const { return right - left; }
    };
    struct Placement {
        int row, column, colSpan, rowSpan;
        int from, to;           // content of the cell
        QString attributes;
    };
    struct RowRange {
        QString attributes;
        std::vector<Placement> cells;
    };

    QSize Pass(const Box& box);
    QSize LayoutBlock(const QString& text, int from, int to, const Box& box);
    QSize LayoutFlow(const QString& fragment, const Box& box);
    QSize LayoutTable(const QString& text, int start, int end, const Box& box);
    std::vector<RowRange> TableRows(const QString& text, int from, int to, int* columns) const;

    void StartLine();
    void EndLine(bool wrapped, int breaks);
    void AddRun(QString run);
    void AddPiece(const QString& piece);
    void AddObject(int width, int height, const std::function<void(const QRect&)>& draw);
    int PieceTop() const;
    int ObjectTop(int height) const;
    void RecordLink(const QRect& r);
    void HandleTag(QStringView content);
    void OpenStyleTag(int code, const QString& name, const QString& attributes);
    void Rule(const QString& attributes);
    void Image(int code, const QString& attributes);
    QString CutToFit(QString* run, int room);
    void DrawPieceText(const QString& piece, int top, int width);

    struct SavedStyle {
        html::HtmlStyle style;
        size_t depth;
    };
    // Saves the style, pushes it under the name and applies that class.
    SavedStyle PushStyle(const QString& name);
    void RestoreStyle(const SavedStyle& saved);
    void SelectStyleFont();
    void ApplyStyleClass(const QString& name, html::HtmlStyle& style);
    html::LengthContext Lengths();
    int Length(const QString& text, int current, bool table = false);
    html::Color Colour(const QString& text, html::Color current) const;
    void ReadElementAttributes(html::HtmlStyle& style, const QString& attributes, int kind);
    QImage LoadImage(const html::Attributes& a) const;
    unsigned EffectLetters(const QString& letters) const;

    bool Measuring() const { return m_nNumPass == 1; }

    // Records of the measured text.
    std::vector<html::TableRecord> m_arrTables;
    int m_nTableDepth = -1;
    int m_nTableCounter = -1;

    CHtmlNotifyTarget* m_pNotify = nullptr;
    unsigned m_nNotifyMessage = 0;
    intptr_t m_nNotifyParam = 0;

    html::HtmlStyle m_defStyle;
    CDrawManager m_draw;
    QList<QImage> m_imageList;
    QSize m_imageListSize;
    QCursor m_hCursor;
    Box m_rect;
    platform::CDC* m_pDC = nullptr;
    QString m_strText;
    int m_nNumPass = 0;
    int m_nTabWidth = 32;
    int m_nWrapWidth = 0;
    int m_nLineIndex = 0;
    int m_nHoverLink = kNoLink;
    int m_nCurLink = -1;
    int m_nCurAni = -1;
    html::ImageShadow m_imageShadow;
    html::TextMetric m_tm;
    html::HtmlFont m_font;
    html::LineRecord m_hline;
    std::vector<html::LineRecord> m_arrHtmlLine;
    std::vector<html::HtmlStyle> m_arrStack;
    std::vector<html::LinkArea> m_arrLinks;
    std::vector<html::AnimationRecord> m_arrAni;
    html::ColorNames m_mapColors;
    html::StyleClasses m_mapStyles;
    html::EntityTable m_mapEntities;
    html::TagTable m_mapTags;

    // Flow state of the fragment being laid out.
    int m_x = 0;
    int m_y = 0;
    // x as measuring counts it (no alignment shift, justification or
    // percentage widths), so that drawing cuts lines where measuring did.
    int m_xLayout = 0;
    bool m_bLineHolds = false;
    int m_nFragmentWidth = 0;
    int m_nJustifyRoom = 0;
    int m_nJustifyBlanks = 0;

    std::unique_ptr<html::CHtmlMeasurer> m_pMeasurer;
    html::CHtmlFontMeasurer m_fontMeasurer;
    html::CHtmlMeasurer* m_pMeasure = nullptr;
    QString m_strBaseFolder;
    std::function<QImage(int)> m_loadResource;
    std::function<QString(int)> m_loadString;
};
