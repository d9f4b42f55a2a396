#pragma once

// The channel list of a recorder model: per channel its name, transducer,
// physical and digital ranges, filter, sampling rate and cut-offs, read from
// "<model>/SetChanInfo" of the configuration file.

#include <QString>
#include <QStringList>
#include <vector>

#include "app/settings_field.h"

class TiXmlDocument;

struct ChannelInfo {
    int ID = 0;
    QString Name;
    QString TransducerType;
    QString PysiDim;  // physical unit
    double PhysiMin = 0.0;
    double PhysiMax = 0.0;
    int DigiMin = 0;
    int DigiMax = 0;
    QString Filter;  // name of the filter element under the channel element
    int Samples = 0;  // samples per second
    double LFCutoff = 0.1;
    double HFCutoff = 5.0;
    int IsNotch = 0;
    double Notch = 50.0;

    // The attributes of a "Chan%d" element, in file order.
    static settings::FieldTable<ChannelInfo> Fields();
};

class ChannelList {
public:
    // Stores the path and clears the list; with an empty model word it stays
    // empty. Otherwise reads "Chan1".."ChanN" of the model's "SetChanInfo"
    // (N = its first attribute); a missing attribute reads 0 or empty, a missing
    // channel element is skipped. Returns 0.
    int ReadChannelSettings(const QString& path);
    // The same from the file already parsed (null: parse it here).
    int ReadChannelSettings(const QString& path, const TiXmlDocument* config);
    // The list of the given model word instead of the current one.
    int ReadChannelSettings(const QString& path, const TiXmlDocument* config, const QString& model);
    // The list is not written back (the channel page edits display styles
    // only); an empty path keeps the stored one. Returns 0.
    int SaveChannelSettings(const QString& path = QString());
    // For each record, the first channel element whose Name matches without
    // regard to case gets the record's Samples; the file is then saved (the
    // rest of it unchanged). Empty path: the stored one. Returns 0.
    int UpdateChannelSettings(const std::vector<ChannelInfo>& records, const QString& path = QString());

    // The first record with that ID; null when none.
    const ChannelInfo* FindChannelInfoById(int id) const;

    std::vector<ChannelInfo> m_vecChannels;
    QString m_strPath;
};

// The model words that have a channel list in the file, in file order.
QStringList ModelsWithChannelSettings(const QString& path);

// The model words whose channel list in the file names exactly the given
// channels, in any order, by the channel-name rule (a repeated label counts
// once); in file order.
QStringList ModelsWithChannels(const QString& path, const QStringList& labels);

// The model word a case's recording gives: "TX41" for 4 signals, "TX46" for
// 7; for any other count the one model of the file whose channel list names
// exactly the recording's labels; else the current word unchanged.
QString CaseModelWord(const QStringList& labels, const QString& path, const QString& current);

// The channels of the list that no label names (by the channel-name rule).
QStringList ChannelsWithoutLabel(const std::vector<ChannelInfo>& channels, const QStringList& labels);

const ChannelInfo* FindChannelInfoById(const std::vector<ChannelInfo>& channels, int id);
bool ContainsChannelId(const std::vector<ChannelInfo>& channels, int id);
bool ContainsId(const std::vector<int>& ids, int id);
