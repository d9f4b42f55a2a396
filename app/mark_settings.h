#pragma once

// The event types (marks) of the settings set: colour, display-name key, the
// channels an event type belongs to, and which event types may not overlap.

#include <QString>
#include <cstdint>
#include <vector>

#include "app/settings_field.h"

class TiXmlDocument;

// One event type. The numeric fields come first, in the order the case's
// res/all.evt stores them (colour, ten channel ids, MarkID, the three read-only
// flags, ten conflicting MarkIDs), then NameType and MarkName.
struct MarkRecord {
    static constexpr int kMaxLinks = 10;

    uint32_t Color = 0;                      // 0x00BBGGRR: red in the low byte
    int32_t ChanID[kMaxLinks];               // linked channel ids; unused slots -1; 0 = all channels
    int32_t MarkID = 0;                      // event code (mark.lua)
    int32_t ColorReadOnly = 0;
    int32_t MarkNameReadOnly = 0;
    int32_t NameTypeReadOnly = 0;            // 0: a user's own event type
    int32_t ConflictID[kMaxLinks];           // MarkIDs this type may not overlap; unused slots -1
    QString NameType;                        // event-code name, e.g. "Apnea"
    QString MarkName;                        // language key (section "Mark Manage") of the shown name

    MarkRecord();

    uint8_t Red() const { return static_cast<uint8_t>(Color & 0xFF); }
    uint8_t Green() const { return static_cast<uint8_t>((Color >> 8) & 0xFF); }
    uint8_t Blue() const { return static_cast<uint8_t>((Color >> 16) & 0xFF); }
    static uint32_t MakeColor(int r, int g, int b);

    // The first linked channel id, -1 when none.
    int FirstChannelId() const { return ChanID[0]; }
    bool IsLinkedTo(int channelId) const;
    bool ConflictsWith(int markId) const;

    bool operator==(const MarkRecord& other) const;

    // The single values of an event type's element, each in its child
    // element, in file order (the id lists are written after them).
    static settings::FieldTable<MarkRecord> Fields();
};

class MarkSettings {
public:
    MarkSettings() = default;

    // Clears the list and reads element "Mark" under the root of the file; keeps
    // the path. A file that is missing or does not parse leaves the list empty.
    int Load(const QString& path);
    // The same from the file already parsed (null: parse it here).
    int Load(const QString& path, const TiXmlDocument* config);
    // Writes the list into element "Mark" of the file (empty path: the stored one)
    // and saves it; the rest of the file stays as it was. 1 on success, 0 when the
    // file could not be read or written.
    int Save(const QString& path = QString());

    // Appends, in list order, copies of the types whose first linked channel id equals the id.
    void GetMarksOfChannel(std::vector<MarkRecord>& out, int channelId) const;
    // The type with that MarkID; null when none.
    const MarkRecord* Find(int markId) const;
    MarkRecord* Find(int markId);

    std::vector<MarkRecord>& GetMarks() { return m_vecMarks; }
    const std::vector<MarkRecord>& GetMarks() const { return m_vecMarks; }

    // The element layout, for the readers that walk "Mark" themselves.
    static void ReadRecord(const TiXmlElement* e, MarkRecord* out);
    static void WriteRecord(TiXmlElement* e, const MarkRecord& mark);

    std::vector<MarkRecord> m_vecMarks;
    QString m_strPath;
    int m_nValue = 0;     // the "value" word of element "Mark"
    int m_nShowTip = 1;   // show a tooltip over an event
    int m_nShowText = 1;  // write the type's name on an event

    // The attributes of element "Mark" itself.
    static settings::FieldTable<MarkSettings> Fields();
};
