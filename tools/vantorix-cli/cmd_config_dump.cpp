#include <QDir>

#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "app/xml_file.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "config-dump HOME [--model M]";

QString Num(double v) { return QString::fromStdString(xml::FormatDouble(v)); }

QString Color(uint32_t c) {
    return QStringLiteral("%1,%2,%3").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF);
}

QString Ids(const int32_t* ids, int n) {
    QStringList out;
    for (int i = 0; i < n && ids[i] != -1; ++i) out << QString::number(ids[i]);
    return out.isEmpty() ? QStringLiteral("-") : out.join(' ');
}

template <class P>
void PrintParams(QTextStream& out, const char* page, const P& p) {
    out << "  " << page << ":";
    for (const auto& [name, value] : p.NamedValues()) out << ' ' << name << '=' << value;
    out << Qt::endl;
}

void PrintChannels(QTextStream& out, CSettingsSet& set, const QString& model) {
    const QString saved = g_strProject;
    g_strProject = model;
    ChannelList list;
    list.ReadChannelSettings(g_strConfigPath);
    out << "channels of " << model << " (" << list.m_vecChannels.size() << "):" << Qt::endl;
    for (const ChannelInfo& c : list.m_vecChannels) {
        out << "  ID " << c.ID << ' ' << c.Name << ": transducer \"" << c.TransducerType << "\", unit \""
            << c.PysiDim << "\", physical " << Num(c.PhysiMin) << ".." << Num(c.PhysiMax) << ", digital "
            << c.DigiMin << ".." << c.DigiMax << ", " << c.Samples << " samples/s, LF " << Num(c.LFCutoff)
            << " Hz, HF " << Num(c.HFCutoff) << " Hz, notch " << (c.IsNotch ? "on" : "off") << " at "
            << Num(c.Notch) << " Hz" << Qt::endl;
        std::vector<double> num, den;
        int count = 0;
        if (set.ReadChannelFilter(c.Name, num, den, count)) {
            QStringList b, a;
            for (double v : num) b << Num(v);
            for (double v : den) a << Num(v);
            out << "    filter " << c.Filter << ", " << count << " coefficients" << Qt::endl;
            out << "      NUM " << b.join(' ') << Qt::endl;
            out << "      DEN " << a.join(' ') << Qt::endl;
        } else {
            out << "    filter: none" << Qt::endl;
        }
    }
    std::vector<int> links;
    set.ReadMarkChannelLinks(model, links);
    QStringList ids;
    for (int id : links) ids << QString::number(id);
    out << "  event types shown: " << (ids.isEmpty() ? QStringLiteral("-") : ids.join(' ')) << Qt::endl;
    g_strProject = saved;
}

int RunConfigDump(const QStringList& args) {
    QString home, model;
    bool haveModel = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--model") && i + 1 < args.size()) {
            model = args[++i];
            haveModel = true;
        } else if (home.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            home = args[i];
        } else {
            return cli::Usage(kUsage);
        }
    }
    if (home.isEmpty()) return cli::Usage(kUsage);
    if (!QDir(home).exists()) {
        cli::Err() << "no such folder: " << home << Qt::endl;
        return 1;
    }
    qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());
    const QString config = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    if (!QFile::exists(config)) {
        cli::Err() << "no configuration file: " << config << Qt::endl;
        return 1;
    }
    // A configuration the reader refuses would dump as all zeros: it fails
    // here as processing fails on it.
    if (XmlFile check; !check.Load(config, true)) {
        cli::Err() << "the configuration cannot be read: " << check.LastError() << Qt::endl;
        return 1;
    }
    LoadLanguageChoice(config);
    g_strProject = model;
    CSettingsSet* set = SetupSettingsSet(config);
    QTextStream& out = cli::Out();

    out << "program folder: " << GetAppDir() << Qt::endl;
    out << "configuration: " << g_strConfigPath << Qt::endl;
    out << "model word: " << (model.isEmpty() ? QStringLiteral("(none)") : model) << ", settings set "
        << set->ModelName() << Qt::endl;
    out << "language: " << g_strLanguage << " (event-type texts: " << set->m_LanguageTexts.m_strLanguage << ", "
        << set->m_LanguageTexts.m_vecTexts.size() << " texts)" << Qt::endl;
    out << "temporary folder: " << set->m_strTempFolder << Qt::endl;
    out << "case root: " << set->m_strCaseRoot << Qt::endl;
    out << "testmode: " << set->m_nTestMode << ", showRR: " << set->m_nShowRR << Qt::endl;
    const HospitalInfo& h = set->m_HospitalInfo;
    out << "hospital: Name \"" << h.Name << "\", Department \"" << h.Department << "\", Operator \"" << h.Operator
        << "\", Physician \"" << h.Physician << "\", Phone \"" << h.Phone << "\", EMail \"" << h.EMail
        << "\", Address \"" << QString(h.Address).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")) << "\""
        << Qt::endl;

    const QStringList models = haveModel ? QStringList{model} : ModelsWithChannelSettings(config);
    for (const QString& m : models) PrintChannels(out, *set, m);

    const MarkSettings& marks = set->m_MarkSettings;
    out << "event types (" << marks.GetMarks().size() << "; value " << marks.m_nValue << ", showtip "
        << marks.m_nShowTip << ", showtext " << marks.m_nShowText << "):" << Qt::endl;
    for (const MarkRecord& m : marks.GetMarks()) {
        out << "  " << m.MarkID << ' ' << m.NameType << " \"" << set->m_LanguageTexts.FindText(m.MarkName)
            << "\" (key " << m.MarkName << "), colour " << Color(m.Color) << ", channels "
            << Ids(m.ChanID, MarkRecord::kMaxLinks) << ", conflicts " << Ids(m.ConflictID, MarkRecord::kMaxLinks)
            << ", read-only colour/name/type " << m.ColorReadOnly << '/' << m.MarkNameReadOnly << '/'
            << m.NameTypeReadOnly << Qt::endl;
    }

    const CShowChanStyle& styles = set->m_ShowChanStyle;
    out << "display styles (" << styles.GetStyles().size() << "; screen-time index " << styles.m_nScreenTimeIndex
        << "):" << Qt::endl;
    for (const tCHAN_STYLE& s : styles.GetStyles()) {
        out << "  ID " << s.ID << ' ' << s.Name << ": colour " << Color(s.Color) << ", visible " << s.IsVisible
            << ", range " << Num(s.DispMin) << ".." << Num(s.DispMax) << ", scale " << s.YScaleSegNum << " x "
            << s.YScaleScaleSpan << " from " << s.YShowScaleStartIndex << Qt::endl;
    }

    out << "parameters:" << Qt::endl;
    PrintParams(out, "CSpO2PropertyPage", set->m_SpO2Params);
    PrintParams(out, "CFlowPropertyPage", set->m_FlowParams);
    // Snore and heart-rate parameters belong to some models' sets only; shown from the file for all.
    SnoreParams snore;
    snore.LoadParams(config);
    HrParams hr;
    hr.LoadParams(config);
    PrintParams(out, "CSnorePropertyPage", set->GetSnoreParams() ? *set->GetSnoreParams() : snore);
    PrintParams(out, "CHRPropertyPage", set->GetHrParams() ? *set->GetHrParams() : hr);
    DeleteSettingsSet();
    return 0;
}

}  // namespace

VANTORIX_CLI_COMMAND(config_dump, "config-dump", kUsage, RunConfigDump);
