#include "app/channel_settings.h"

#include <algorithm>
#include <string>

#include "app/app_globals.h"
#include "app/channel_names.h"
#include "app/error_log.h"
#include "app/xml_file.h"

namespace {

using settings::DoubleField;
using settings::IntField;
using settings::TextField;

constexpr settings::Field<ChannelInfo> kFields[] = {
    IntField("ID", &ChannelInfo::ID, 0),
    TextField("Name", &ChannelInfo::Name),
    TextField("TransducerType", &ChannelInfo::TransducerType),
    TextField("PysiDim", &ChannelInfo::PysiDim),
    DoubleField("PhysiMin", &ChannelInfo::PhysiMin, 0.0),
    DoubleField("PhysiMax", &ChannelInfo::PhysiMax, 0.0),
    IntField("DigiMin", &ChannelInfo::DigiMin, 0, -32768, 32767),
    IntField("DigiMax", &ChannelInfo::DigiMax, 0, -32768, 32767),
    TextField("Filter", &ChannelInfo::Filter),
    IntField("Samples", &ChannelInfo::Samples, 0, 0, 1000000),
    DoubleField("LFCutoff", &ChannelInfo::LFCutoff, 0.1, 0.0, 1e6),
    DoubleField("HFCutoff", &ChannelInfo::HFCutoff, 5.0, 0.0, 1e6),
    IntField("IsNotch", &ChannelInfo::IsNotch, 0, 0, 1),
    DoubleField("Notch", &ChannelInfo::Notch, 50.0, 0.0, 1e6),
};

// The model's "SetChanInfo" and its channel count; null when absent.
template <class Element>
Element* ChannelTable(Element* root, const QString& model, int* count) {
    Element* table = xml::Child(xml::Child(root, model.toUtf8().constData()), "SetChanInfo");
    *count = 0;
    if (table != nullptr && !xml::GetFirstAttributeInt(table, count)) *count = 0;
    *count = xml::BoundedCount(*count, xml::HighestNumberedChild(table, "Chan"));
    return table;
}

}  // namespace

settings::FieldTable<ChannelInfo> ChannelInfo::Fields() { return kFields; }

int ChannelList::ReadChannelSettings(const QString& path) { return ReadChannelSettings(path, nullptr); }

int ChannelList::ReadChannelSettings(const QString& path, const TiXmlDocument* config) {
    return ReadChannelSettings(path, config, g_strProject);
}

int ChannelList::ReadChannelSettings(const QString& path, const TiXmlDocument* config, const QString& model) {
    m_strPath = path;
    m_vecChannels.clear();
    if (model.isEmpty()) return 0;
    XmlFile file;
    config = xml::LoadedOr(config, file, path);
    if (config == nullptr) return 0;
    int count = 0;
    const TiXmlElement* table = ChannelTable(config->RootElement(), model, &count);
    if (table == nullptr) {
        WriteErrorLog(QStringLiteral("%1: no channel list for model %2").arg(path, model));
        return 0;
    }
    for (int i = 1; i <= count; ++i) {
        const TiXmlElement* e = xml::NumberedChild(table, "Chan", i);
        if (e == nullptr) continue;
        settings::LogMissingFields(QStringLiteral("%1: %2/SetChanInfo/Chan%3").arg(path, model).arg(i), e,
                                   ChannelInfo::Fields(), QStringLiteral("0 or empty used"));
        ChannelInfo c;
        settings::ClearFields(ChannelInfo::Fields(), c);  // absent means 0 here, not the record defaults
        settings::ReadFields(e, ChannelInfo::Fields(), c);
        m_vecChannels.push_back(c);
    }
    return 0;
}

int ChannelList::SaveChannelSettings(const QString& path) {
    if (!path.isEmpty()) m_strPath = path;
    return 0;
}

int ChannelList::UpdateChannelSettings(const std::vector<ChannelInfo>& records, const QString& path) {
    if (!path.isEmpty()) m_strPath = path;
    if (g_strProject.isEmpty()) return 0;
    XmlFile file;
    if (!file.Load(m_strPath)) return 0;
    int count = 0;
    TiXmlElement* table = ChannelTable(file.Root(), g_strProject, &count);
    if (table == nullptr) return 0;
    const auto& samples = *settings::FindField(ChannelInfo::Fields(), "Samples");
    bool changed = false;
    for (const ChannelInfo& r : records) {
        for (int i = 1; i <= count; ++i) {
            TiXmlElement* e = xml::NumberedChild(table, "Chan", i);
            if (e == nullptr) continue;
            if (!SameChannelName(xml::Text(e, "Name"), r.Name)) continue;
            ChannelInfo stored;
            if (!settings::ReadField(static_cast<const TiXmlElement*>(e), samples, stored) || stored.Samples != r.Samples) {
                settings::WriteField(e, samples, r);
                changed = true;
            }
            break;
        }
    }
    // A file that already holds the rates is left as it is.
    if (changed) file.Save(m_strPath);
    return 0;
}

QStringList ModelsWithChannelSettings(const QString& path) {
    QStringList models;
    XmlFile file;
    if (!file.Load(path)) return models;
    for (TiXmlElement* e = file.Root()->FirstChildElement(); e != nullptr; e = e->NextSiblingElement())
        if (xml::Child(e, "SetChanInfo") != nullptr) models << xml::DecodeText(e->Value());
    return models;
}

QStringList ModelsWithChannels(const QString& path, const QStringList& labels) {
    QStringList wanted;
    for (const QString& label : labels)
        if (IndexOfChannelName(wanted, label) < 0) wanted << label.trimmed();
    QStringList models;
    XmlFile file;
    if (wanted.isEmpty() || !file.Load(path)) return models;
    for (TiXmlElement* model = file.Root()->FirstChildElement(); model != nullptr; model = model->NextSiblingElement()) {
        const TiXmlElement* table = xml::Child(model, "SetChanInfo");
        if (table == nullptr) continue;
        QStringList names;
        for (const TiXmlElement* e = table->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
            const QString name = xml::Text(e, "Name");
            if (IndexOfChannelName(names, name) < 0) names << name;
        }
        bool same = names.size() == wanted.size();
        for (const QString& name : names) same = same && IndexOfChannelName(wanted, name) >= 0;
        if (same) models << xml::DecodeText(model->Value());
    }
    return models;
}

QString CaseModelWord(const QStringList& labels, const QString& path, const QString& current) {
    if (labels.size() == 4) return QStringLiteral("TX41");
    if (labels.size() == 7) return QStringLiteral("TX46");
    const QStringList models = ModelsWithChannels(path, labels);
    return models.size() == 1 ? models.first() : current;
}

QStringList ChannelsWithoutLabel(const std::vector<ChannelInfo>& channels, const QStringList& labels) {
    QStringList missing;
    for (const ChannelInfo& c : channels)
        if (IndexOfChannelName(labels, c.Name) < 0) missing << c.Name;
    return missing;
}

const ChannelInfo* ChannelList::FindChannelInfoById(int id) const { return ::FindChannelInfoById(m_vecChannels, id); }

const ChannelInfo* FindChannelInfoById(const std::vector<ChannelInfo>& channels, int id) {
    for (const ChannelInfo& c : channels)
        if (c.ID == id) return &c;
    return nullptr;
}

bool ContainsChannelId(const std::vector<ChannelInfo>& channels, int id) {
    return FindChannelInfoById(channels, id) != nullptr;
}

bool ContainsId(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
