#include "app/settings_set.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <algorithm>
#include <memory>
#include <string>

#include "app/app_globals.h"
#include "app/channel_names.h"
#include "app/error_log.h"
#include "app/ini_profile_file.h"
#include "app/read_once.h"
#include "app/recorder_model.h"
#include "app/utilities.h"
#include "app/xml_file.h"

namespace {

QString SysSettingPath() { return GetAppDir() + QStringLiteral("/SysSetting.ini"); }

// A real folder (not a link) that belongs to the user running the program.
bool IsOwnFolder(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
}

// Reads a channel's filter coefficients; a channel may hold at most this many
// (a broken count must not allocate without bound).
constexpr int kMaxFilterCoefficients = 1024;

const QString kSwitchSection = QStringLiteral("Globalset");

constexpr settings::Field<CSettingsSet> kIniSwitches[] = {
    settings::IntField("testmode", &CSettingsSet::m_nTestMode, 0, 0, 1),
    settings::IntField("showRR", &CSettingsSet::m_nShowRR, 0, 0, 1),
};

// The switches' file, read once in a ReadOnceScope (the global and the
// case's settings both load it) and at every load outside one.
std::shared_ptr<const IniProfileSnapshot> SwitchFile(const QString& path) {
    static read_once::KeptParses<IniProfileSnapshot> kept;
    read_once::Ticket ticket;
    if (std::shared_ptr<const IniProfileSnapshot> file = kept.Find(path, &ticket)) return file;
    auto file = std::make_shared<const IniProfileSnapshot>(path);
    kept.Keep(ticket, path, file);
    return file;
}

}  // namespace

settings::FieldTable<CSettingsSet> CSettingsSet::IniSwitches() { return kIniSwitches; }

const QString g_strConfigFile = QStringLiteral("/config/sysconfig.xml");

CSettingsSet::CSettingsSet() {
    // The drive root of the program has no writable counterpart here: the
    // temporary pictures go to the system's temporary folder, in a folder of
    // this user's own that others can neither read nor fill.
    m_strTempFolder = QDir::tempPath() + QStringLiteral("/QuilletTemp-") + QString::number(::getuid());
    QDir().mkpath(m_strTempFolder);
    if (!IsOwnFolder(m_strTempFolder)) {
        // Anyone may put a name there first: a link or another user's folder
        // under ours is never used; a fresh folder of our own takes its place.
        QByteArray name = QFile::encodeName(m_strTempFolder + QStringLiteral("-XXXXXX"));
        if (::mkdtemp(name.data()) != nullptr) m_strTempFolder = QFile::decodeName(name);
    }
    QFile::setPermissions(m_strTempFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_strCaseRoot = GetCaseRoot();
}

namespace {

// The configuration parsed once for all the readers of a load. A file that
// cannot be read gives null: each reader then tries the path itself and reports
// what it always reported.
const TiXmlDocument* ParseOnce(XmlFile& file, const QString& path) {
    return file.Load(path, /*quiet=*/true) ? &file.Doc() : nullptr;
}

}  // namespace

int CSettingsSet::load(const QString& path) {
    XmlFile file;
    const TiXmlDocument* config = ParseOnce(file, path);
    LoadCommon(path, config);
    LoadOwn(path, config);
    return 1;
}

int CSettingsSet::LoadCommon(const QString& path) {
    XmlFile file;
    return LoadCommon(path, ParseOnce(file, path));
}

int CSettingsSet::LoadCommon(const QString& path, const TiXmlDocument* config) {
    g_strConfigPath = path;
    m_LanguageTexts.ReadLanguageSetting(path, config);
    m_HospitalInfo.ReadHospitalInfo(path, config);
    m_ChannelList.ReadChannelSettings(path, config);
    m_MarkSettings.Load(path, config);
    m_ShowChanStyle.Load(path, config);
    m_ShowChanStyle.DefaultColor();
    m_SpO2Params.LoadParams(path, config);
    m_FlowParams.LoadParams(path, config);
    IniProfileFile::CreateIfMissing(SysSettingPath());
    const std::shared_ptr<const IniProfileSnapshot> ini = SwitchFile(SysSettingPath());
    for (const auto& f : IniSwitches())
        this->*f.intMember = ini->GetInt(kSwitchSection, QString::fromLatin1(f.attribute), static_cast<int>(f.shipped));
    return 1;
}

int CSettingsSet::SaveCommon(const QString& path) {
    const QString target = path.isEmpty() ? g_strConfigPath : path;
    m_HospitalInfo.SaveHospitalInfo(QString());
    m_ChannelList.SaveChannelSettings(QString());
    m_MarkSettings.Save(QString());
    m_LanguageTexts.SaveLanguageSetting(QString());
    m_ShowChanStyle.Save(QString());
    m_SpO2Params.SaveParams(target);
    m_FlowParams.SaveParams(target);
    IniProfileFile ini(SysSettingPath());
    for (const auto& f : IniSwitches()) ini.WriteInt(kSwitchSection, QString::fromLatin1(f.attribute), this->*f.intMember);
    return 1;
}

void CSettingsSet::GetChannelInfoByName(ChannelInfo& out, const QString& name) const {
    for (const ChannelInfo& c : m_ChannelList.m_vecChannels) {
        if (SameChannelName(c.Name, name)) {
            out = c;
            return;
        }
    }
}

QString CSettingsSet::GetChannelNameById(int id) const {
    if (id == 0) return QStringLiteral("All");
    const tCHAN_STYLE* s = m_ShowChanStyle.Find(id);
    return s ? s->Name : QString();
}

int CSettingsSet::GetChannelIdByName(const QString& name) const {
    if (name == QLatin1String("All")) return 0;
    for (const tCHAN_STYLE& s : m_ShowChanStyle.GetStyles())
        if (SameChannelName(s.Name, name)) return s.ID;
    return -1;
}

bool CSettingsSet::ReadChannelFilter(const QString& name, std::vector<double>& numerator,
                                     std::vector<double>& denominator, int& count, int* designRate) const {
    if (g_strProject.isEmpty()) return false;
    XmlFile file;
    if (!file.Load(g_strConfigPath)) return false;
    return ReadChannelFilter(file.Doc(), name, numerator, denominator, count, designRate);
}

bool CSettingsSet::ReadChannelFilter(const TiXmlDocument& config, const QString& name, std::vector<double>& numerator,
                                     std::vector<double>& denominator, int& count, int* designRate) const {
    if (g_strProject.isEmpty()) return false;
    const TiXmlElement* table =
        xml::Child(xml::Child(config.RootElement(), g_strProject.toUtf8().constData()), "SetChanInfo");
    if (table == nullptr) return false;
    for (const TiXmlElement* e = table->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        if (!SameChannelName(xml::Text(e, "Name"), name)) continue;
        const std::string filterName = xml::EncodeText(xml::Text(e, "Filter"));
        const TiXmlElement* filter = xml::Child(e, filterName.c_str());
        if (filter == nullptr) return false;
        int n = 0;
        xml::GetInt(filter, "NUM", &n);
        if (n < 0 || n > kMaxFilterCoefficients) {
            WriteErrorLog(QStringLiteral("%1: filter of channel %2 has %3 coefficients; not used")
                              .arg(g_strConfigPath, name)
                              .arg(n));
            return false;
        }
        numerator.assign(static_cast<size_t>(n), 0.0);
        denominator.assign(static_cast<size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) {
            xml::GetDouble(filter, xml::NumberedName("NUM", i).c_str(), &numerator[static_cast<size_t>(i)]);
            xml::GetDouble(filter, xml::NumberedName("DEN", i).c_str(), &denominator[static_cast<size_t>(i)]);
        }
        count = n;
        if (designRate != nullptr) {
            *designRate = 0;
            xml::GetInt(filter, "Samples", designRate);
        }
        return true;
    }
    return false;
}

void CSettingsSet::ReadMarkChannelLinks(const QString& model, std::vector<int>& ids) const {
    XmlFile file;
    if (!file.Load(g_strConfigPath)) return;
    const TiXmlElement* links = xml::Child(xml::Child(file.Root(), model.toUtf8().constData()), "ConnectMarkID");
    if (links != nullptr) {
        int m = 0;
        xml::GetInt(links, "NUM", &m);
        // Never past the last link the element holds.
        m = xml::BoundedCount(m, xml::HighestNumberedAttribute(links, "CID") + 1);
        for (int i = 0; i < m; ++i) {
            int id = 0;  // a missing attribute reads 0
            xml::GetInt(links, xml::NumberedName("CID", i).c_str(), &id);
            if (id != -1) ids.push_back(id);
        }
    }
    const TiXmlElement* marks = xml::Child(file.Root(), "Mark");
    if (marks == nullptr) return;
    for (const TiXmlElement* e = marks->FirstChildElement(); e != nullptr; e = e->NextSiblingElement()) {
        int readOnly = 0;
        xml::GetInt(xml::Child(e, "NameType"), "ReadOnly", &readOnly);
        if (readOnly != 0) continue;
        int id = 0;
        xml::GetInt(xml::Child(e, "MarkID"), "value", &id);
        ids.push_back(id);
    }
}

int CGlobalTX41Set::save(const QString& path) { return SaveCommon(path); }

void CGlobalPSGSet::LoadOwn(const QString& path, const TiXmlDocument* config) { m_SnoreParams.LoadParams(path, config); }
int CGlobalPSGSet::save(const QString& path) {
    SaveCommon(path);
    m_SnoreParams.SaveParams(path.isEmpty() ? g_strConfigPath : path);
    return 1;
}

void CGlobalQEL310Set::LoadOwn(const QString& path, const TiXmlDocument* config) {
    m_SnoreParams.LoadParams(path, config);
}
int CGlobalQEL310Set::save(const QString& path) {
    SaveCommon(path);
    m_SnoreParams.SaveParams(path.isEmpty() ? g_strConfigPath : path);
    return 1;
}

void CGlobalQEL320Set::LoadOwn(const QString& path, const TiXmlDocument* config) {
    m_SnoreParams.LoadParams(path, config);
    m_HrParams.LoadParams(path, config);
}
int CGlobalQEL320Set::save(const QString& path) {
    SaveCommon(path);
    const QString target = path.isEmpty() ? g_strConfigPath : path;
    m_SnoreParams.SaveParams(target);
    m_HrParams.SaveParams(target);
    return 1;
}

CSettingsSet* CreateSettingsSet(const QString& model) {
    const QLatin1String cls(RecorderModelOrDefault(model).settingsSetClass);
    if (cls == QLatin1String("CGlobalPSGSet")) return new CGlobalPSGSet;
    if (cls == QLatin1String("CGlobalQEL310Set")) return new CGlobalQEL310Set;
    if (cls == QLatin1String("CGlobalQEL320Set")) return new CGlobalQEL320Set;
    return new CGlobalTX41Set;
}

CSettingsSet* SetupSettingsSet(const QString& configPath) {
    DeleteSettingsSet();
    g_pSettingsSet = CreateSettingsSet(g_strProject);
    ReloadSettingsSet(configPath);
    return g_pSettingsSet;
}

void ReloadSettingsSet(const QString& configPath) {
    if (g_pSettingsSet == nullptr) return;
    g_pSettingsSet->load(configPath);
    g_pSettingsSet->m_LanguageTexts.Load();
}

void DeleteSettingsSet() {
    delete g_pSettingsSet;
    g_pSettingsSet = nullptr;
}
