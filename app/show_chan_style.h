#pragma once

// Display styles of the channels: colour, visibility, background, the shown
// value range and the value-scale layout, one record per channel ID.

#include <QString>
#include <cstdint>
#include <vector>

#include "app/settings_field.h"

class TiXmlDocument;

struct tCHAN_STYLE {
    int ID = 0;
    QString Name;
    uint32_t Color = 0;            // wave colour, 0x00BBGGRR
    int IsVisible = 1;
    uint32_t BkColor = 0;          // strip background
    uint32_t ScaleBkColor = 0;     // scale-bar background
    double DispMin = 0.0;          // shown range in physical units, before zoom and shift
    double DispMax = 0.0;
    int YScaleSegNum = 0;          // value-scale segments
    int YScaleScaleSpan = 0;       // value step between two scale labels
    int YShowScaleStartIndex = 0;  // first labelled segment
    // Current zoom (1: as stored, 2: half the range) and shift (physical units
    // added to both ends) of the strip; not stored in the file.
    double Zoom = 1.0;
    double Shift = 0.0;

    // The attributes of a "Chan%d" element, in file order; the save writes
    // Color and IsVisible only.
    static settings::FieldTable<tCHAN_STYLE> Fields();
};

class CShowChanStyle {
public:
    // The system colour of button faces, given to both background fields.
    static constexpr uint32_t kButtonFaceColor = 0x00F0F0F0;

    CShowChanStyle() = default;

    // Clears the records and reads "ShowChanStyle" (the root, or a child of the
    // root) of the file: its first attribute is the count, elements "Chan%d"
    // from 1. Keeps the path. 1 when read, 0 when the file is missing or unparsable.
    int Load(const QString& path);
    // The same from the file already parsed (null: parse it here).
    int Load(const QString& path, const TiXmlDocument* config);
    // Writes "Color" and "IsVisible" of every record into its "Chan%d" element of
    // the file (empty path: the loaded one) and saves it. 1 on success.
    int Save(const QString& path = QString());
    // Both background fields of every record become the button-face colour.
    int DefaultColor();

    std::vector<tCHAN_STYLE>& GetStyles() { return m_vecStyles; }
    const std::vector<tCHAN_STYLE>& GetStyles() const { return m_vecStyles; }

    // The style of the channel ID; null when none.
    tCHAN_STYLE* Find(int channelId);
    const tCHAN_STYLE* Find(int channelId) const;
    // The shown range after the channel's zoom and shift; (0, 0) for an unknown channel.
    void GetDispRange(double& dMin, double& dMax, int channelId) const;

    int m_nScreenTimeIndex = 4;
    QString m_strPath;
    std::vector<tCHAN_STYLE> m_vecStyles;
};
