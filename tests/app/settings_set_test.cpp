#include "tests/app/settings_set_fixture.h"

#include "app/error_log.h"
#include "app/ini_profile_file.h"
#include "app/read_once.h"
#include "app/xml_file.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <memory>

using SettingsSetTest = ProgramFolderTest;

TEST_F(SettingsSetTest, StartUpGivesTheTx41SetWithEverythingButChannels) {
    CSettingsSet* set = SetupSettingsSet(Config());
    ASSERT_EQ(set, g_pSettingsSet);
    EXPECT_NE(dynamic_cast<CGlobalTX41Set*>(set), nullptr);
    EXPECT_EQ(g_strConfigPath, Config());
    EXPECT_TRUE(set->m_ChannelList.m_vecChannels.empty());  // empty model word
    EXPECT_EQ(set->m_MarkSettings.GetMarks().size(), 22u);
    EXPECT_EQ(set->m_ShowChanStyle.GetStyles().size(), 11u);
    EXPECT_EQ(set->m_FlowParams.ApneaThres, 90);
    EXPECT_EQ(set->m_SpO2Params.Desaturation, 3);
    EXPECT_EQ(set->m_LanguageTexts.m_strLanguage, QStringLiteral("English"));
    EXPECT_EQ(set->m_LanguageTexts.FindText(QStringLiteral("IDS_MARK_APNEA")), QStringLiteral("Apnea"));
    EXPECT_EQ(set->m_strCaseRoot, Home() + QStringLiteral("/Case"));
    EXPECT_TRUE(QDir(set->m_strTempFolder).exists());
    EXPECT_EQ(QFile::permissions(set->m_strTempFolder) & (QFile::ReadOther | QFile::WriteOther), 0);
    EXPECT_EQ(set->m_ShowChanStyle.Find(1)->BkColor, CShowChanStyle::kButtonFaceColor);
    EXPECT_EQ(set->m_nTestMode, 0);
    EXPECT_EQ(set->GetSnoreParams(), nullptr);
}

// Anyone may create names in the temporary folder: a link or another user's
// folder standing under the set's name must never receive this user's files.
TEST_F(SettingsSetTest, TemporaryFolderIsAlwaysThisUsersOwn) {
    vtest::TempDir tmp;
    const QByteArray oldTmp = qgetenv("TMPDIR");
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    qputenv("TMPDIR", tmp.path().toUtf8());
    const QString name = tmp.file(QStringLiteral("QuilletTemp-") + QString::number(::getuid()));
    auto expectPrivate = [&](const QString& folder) {
        const QFileInfo info(folder);
        EXPECT_TRUE(info.isDir() && !info.isSymLink()) << folder.toStdString();
        EXPECT_EQ(info.ownerId(), ::getuid());
        EXPECT_EQ(QFile::permissions(folder) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  0);
    };
    {
        std::unique_ptr<CSettingsSet> set(CreateSettingsSet(QString()));
        EXPECT_EQ(set->m_strTempFolder, name);
        expectPrivate(set->m_strTempFolder);
    }
    // A link put there beforehand.
    QDir(tmp.path()).rmdir(name);
    QDir().mkpath(tmp.file(QStringLiteral("elsewhere")));
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("elsewhere")), name));
    {
        std::unique_ptr<CSettingsSet> set(CreateSettingsSet(QString()));
        EXPECT_NE(set->m_strTempFolder, name);
        EXPECT_FALSE(set->m_strTempFolder.startsWith(tmp.file(QStringLiteral("elsewhere"))));
        expectPrivate(set->m_strTempFolder);
    }
    // Another user's folder (only root can make one here).
    if (::getuid() == 0) {
        QFile::remove(name);
        QDir().mkpath(name);
        ASSERT_EQ(::chown(QFile::encodeName(name).constData(), 1, 1), 0);
        std::unique_ptr<CSettingsSet> set(CreateSettingsSet(QString()));
        EXPECT_NE(set->m_strTempFolder, name);
        expectPrivate(set->m_strTempFolder);
    }
    if (hadTmp)
        qputenv("TMPDIR", oldTmp);
    else
        qunsetenv("TMPDIR");
}

TEST_F(SettingsSetTest, ModelWordPicksTheClassAtCreationOnly) {
    struct Case {
        const char* word;
        const char* model;
    } cases[] = {{"", "TX41"},         {"tx41", "TX41"},   {"TX46", "TX41"}, {"psg", "PSG"},
                 {"QEL310", "QEL310"}, {"qEl320", "QEL320"}, {"QEL3200", "TX41"}};
    for (const Case& c : cases) {
        std::unique_ptr<CSettingsSet> set(CreateSettingsSet(QString::fromLatin1(c.word)));
        EXPECT_EQ(set->ModelName(), QString::fromLatin1(c.model)) << c.word;
    }
    SetProjectWord(QStringLiteral("QEL320"));
    CSettingsSet* set = SetupSettingsSet(Config());
    ASSERT_NE(set->GetHrParams(), nullptr);
    EXPECT_EQ(set->GetSnoreParams()->Ratio, 3);
    EXPECT_EQ(set->GetHrParams()->MinChange, 10);
}

TEST_F(SettingsSetTest, ReloadWithAModelWordFillsThatModelsChannels) {
    CSettingsSet* set = SetupSettingsSet(Config());
    SetProjectWord(QStringLiteral("TX46"));
    ReloadSettingsSet(Config());
    ASSERT_EQ(g_pSettingsSet, set);  // reloaded in place, class kept
    const auto& channels = set->m_ChannelList.m_vecChannels;
    ASSERT_EQ(channels.size(), 7u);
    for (int id = 1; id <= 7; ++id) {
        const ChannelInfo* c = FindChannelInfoById(channels, id);
        ASSERT_NE(c, nullptr) << id;
        EXPECT_EQ(set->GetChannelNameById(id), c->Name);
    }
    SetProjectWord(QStringLiteral("TX41"));
    ReloadSettingsSet(Config());
    ASSERT_EQ(channels.size(), 4u);
    int samples = 0;
    for (const ChannelInfo& c : channels) samples += c.Samples;
    EXPECT_EQ(samples, 112);  // one TX41 card block is one second of 112 samples
    EXPECT_EQ(channels[0].Name, QStringLiteral("Flow"));
}

TEST_F(SettingsSetTest, NameAndIdLookups) {
    CSettingsSet* set = SetupSettingsSet(Config());
    EXPECT_EQ(set->GetChannelNameById(0), QStringLiteral("All"));
    EXPECT_EQ(set->GetChannelNameById(4), QStringLiteral("SpO2"));
    EXPECT_EQ(set->GetChannelNameById(99), QString());
    EXPECT_EQ(set->GetChannelIdByName(QStringLiteral("All")), 0);
    EXPECT_EQ(set->GetChannelIdByName(QStringLiteral("all")), -1);
    EXPECT_EQ(set->GetChannelIdByName(QStringLiteral("spo2")), 4);
    EXPECT_EQ(set->GetChannelIdByName(QStringLiteral("Ecg")), 8);

    SetProjectWord(QStringLiteral("TX41"));
    ReloadSettingsSet(Config());
    ChannelInfo c;
    c.ID = -5;
    set->GetChannelInfoByName(c, QStringLiteral("PULSE"));
    EXPECT_EQ(c.ID, 5);
    EXPECT_EQ(c.Name, QStringLiteral("Pulse"));
    ChannelInfo untouched;
    untouched.ID = -5;
    set->GetChannelInfoByName(untouched, QStringLiteral("Thorax"));
    EXPECT_EQ(untouched.ID, -5);
}

TEST_F(SettingsSetTest, FiltersAndMarkLinksOfTheModel) {
    CSettingsSet* set = SetupSettingsSet(Config());
    std::vector<double> num{7}, den{7};
    int count = -1;
    EXPECT_FALSE(set->ReadChannelFilter(QStringLiteral("Flow"), num, den, count));  // no model word
    EXPECT_EQ(count, -1);

    SetProjectWord(QStringLiteral("TX46"));
    ASSERT_TRUE(set->ReadChannelFilter(QStringLiteral("Thorax"), num, den, count));
    ASSERT_EQ(count, 5);
    ASSERT_EQ(num.size(), 5u);
    EXPECT_EQ(den[0], 1.0);
    double dc = 0;  // a band-pass passes no DC
    for (double b : num) dc += b;
    EXPECT_NEAR(dc, 0.0, 1e-12);
    // Never for code and trend channels; names follow the channel-name rule.
    for (const char* name : {"SpO2", "Pulse", "Pos", "Nothing"}) {
        count = -1;
        EXPECT_FALSE(set->ReadChannelFilter(QString::fromLatin1(name), num, den, count)) << name;
        EXPECT_EQ(count, -1);
    }
    for (const char* name : {"thorax", " Abdomen ", "ABDOM"}) {
        count = -1;
        EXPECT_TRUE(set->ReadChannelFilter(QString::fromLatin1(name), num, den, count)) << name;
        EXPECT_EQ(count, 5) << name;
    }

    std::vector<int> links;
    set->ReadMarkChannelLinks(QStringLiteral("TX41"), links);
    EXPECT_TRUE(ContainsId(links, 4));    // Apnea
    EXPECT_TRUE(ContainsId(links, 6));    // Desaturation
    EXPECT_FALSE(ContainsId(links, 13));  // ThoraxApnea: no effort belts on a TX41
    links.clear();
    set->ReadMarkChannelLinks(QStringLiteral("TX46"), links);
    EXPECT_TRUE(ContainsId(links, 13));
    EXPECT_TRUE(ContainsId(links, 9));
    EXPECT_FALSE(ContainsId(links, 15));
}

TEST_F(SettingsSetTest, MarkLinksAddUserTypesAndSkipMinusOne) {
    WriteAll(Config(),
             "<r><M ><ConnectMarkID NUM=\"4\" CID0=\"3\" CID1=\"-1\" CID3=\"8\" /></M>"
             "<Mark><a><MarkID value=\"30\" /><NameType ReadOnly=\"0\" /></a>"
             "<b><MarkID value=\"31\" /><NameType ReadOnly=\"1\" /></b></Mark></r>");
    SetupSettingsSet(Config());
    std::vector<int> links{99};
    g_pSettingsSet->ReadMarkChannelLinks(QStringLiteral("M"), links);
    EXPECT_EQ(links, (std::vector<int>{99, 3, 0, 8, 30}));  // CID2 missing reads 0
    links.clear();
    g_pSettingsSet->ReadMarkChannelLinks(QStringLiteral("Other"), links);
    EXPECT_EQ(links, (std::vector<int>{30}));
}

TEST_F(SettingsSetTest, MissingConfigurationGivesEmptyMembersAndALogLine) {
    QFile::remove(Config());
    QFile::remove(Home() + QStringLiteral("/SysSetting.ini"));
    CSettingsSet* set = SetupSettingsSet(Config());
    ASSERT_NE(set, nullptr);
    EXPECT_TRUE(set->m_MarkSettings.GetMarks().empty());
    EXPECT_TRUE(set->m_ShowChanStyle.GetStyles().empty());
    EXPECT_EQ(set->m_FlowParams.ApneaThres, 0);
    EXPECT_EQ(set->m_MarkSettings.m_strPath, Config());
    EXPECT_TRUE(QFile::exists(Home() + QStringLiteral("/SysSetting.ini")));
    EXPECT_TRUE(ErrorLog().contains("sysconfig.xml")) << ErrorLog().toStdString();

    WriteAll(Config(), "<SysConfig><Language ID=\"Chinese\"");
    g_pSettingsSet->m_LanguageTexts.m_strLanguage = QStringLiteral("Chinese");
    SetProjectWord(QStringLiteral("TX41"));
    ReloadSettingsSet(Config());
    EXPECT_EQ(set->m_LanguageTexts.m_strLanguage, QStringLiteral("Chinese"));  // the name stays
    EXPECT_TRUE(set->m_ChannelList.m_vecChannels.empty());
}

TEST_F(SettingsSetTest, SaveCommonWritesEveryPartBack) {
    SetProjectWord(QStringLiteral("TX41"));
    CSettingsSet* set = SetupSettingsSet(Config());
    const QByteArray before = ReadAll(Config());
    ASSERT_EQ(set->save(QString()), 1);
    EXPECT_EQ(ReadAll(Config()), before);

    set->m_HospitalInfo.Department = QStringLiteral("Sleep lab");
    set->m_FlowParams.Delay = 20;
    set->m_ShowChanStyle.Find(4)->IsVisible = 0;
    set->m_MarkSettings.Find(5)->Color = 0x00010203;
    set->m_LanguageTexts.m_strLanguage = QStringLiteral("Chinese");
    set->m_nShowRR = 1;
    ASSERT_EQ(set->save(QString()), 1);
    ReloadSettingsSet(Config());
    EXPECT_EQ(set->m_HospitalInfo.Department, QStringLiteral("Sleep lab"));
    EXPECT_EQ(set->m_FlowParams.Delay, 20);
    EXPECT_EQ(set->m_ShowChanStyle.Find(4)->IsVisible, 0);
    EXPECT_EQ(set->m_MarkSettings.Find(5)->Color, 0x00010203u);
    EXPECT_EQ(set->m_nShowRR, 1);
    EXPECT_EQ(set->m_LanguageTexts.FindText(QStringLiteral("IDS_MARK_APNEA")), QString::fromUtf8("呼吸暂停"));
}

TEST_F(SettingsSetTest, HugeMarkLinkCountStopsAtTheLastLink) {
    WriteAll(Config(), "<r><M ><ConnectMarkID NUM=\"2147483647\" CID0=\"3\" CID2=\"8\" /></M></r>");
    SetupSettingsSet(Config());
    std::vector<int> links;
    g_pSettingsSet->ReadMarkChannelLinks(QStringLiteral("M"), links);
    EXPECT_EQ(links, (std::vector<int>{3, 0, 8}));
}

namespace {

// Counts the opens of one file from outside (inotify), so the test holds
// whatever the code does inside. Opens and closes alternate in the queue, so
// no open is folded into the one before it.
class FileOpens {
public:
    explicit FileOpens(const QString& path) : m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (m_fd >= 0)
            ::inotify_add_watch(m_fd, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE_WRITE | IN_CLOSE_NOWRITE);
    }
    ~FileOpens() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileOpens(const FileOpens&) = delete;
    FileOpens& operator=(const FileOpens&) = delete;

    // Opens since the last call.
    int Take() {
        int opens = 0;
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n <= 0) return opens;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((e->mask & IN_OPEN) != 0) ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    int m_fd;
};

// What the error log receives while the call runs.
template <class F>
QStringList LoggedBy(F&& call) {
    QStringList lines;
    const auto old = SetErrorLogEcho([&lines](const QString& text) { lines << text; });
    call();
    SetErrorLogEcho(old);
    return lines;
}

}  // namespace

// Start-up, the reload and the case opening read the configuration and the
// language file once each, for every model's set; the texts follow the language.
TEST_F(SettingsSetTest, ALoadReadsTheConfigurationAndTheLanguageFileOnce) {
    const QString english = Home() + QStringLiteral("/language/English.lng");
    const QString chinese = Home() + QStringLiteral("/language/Chinese.lng");
    for (const char* model : {"TX41", "PSG", "QEL310", "QEL320"}) {
        SCOPED_TRACE(model);
        SetProjectWord(QString::fromLatin1(model));
        FileOpens config(Config()), englishOpens(english), chineseOpens(chinese);
        CSettingsSet* set = SetupSettingsSet(Config());
        EXPECT_EQ(config.Take(), 1);
        EXPECT_EQ(englishOpens.Take(), 1);
        EXPECT_FALSE(set->m_ChannelList.m_vecChannels.empty());
        EXPECT_EQ(set->m_LanguageTexts.FindText(QStringLiteral("IDS_MARK_APNEA")), QStringLiteral("Apnea"));

        set->m_LanguageTexts.m_strLanguage = QStringLiteral("Chinese");
        set->m_LanguageTexts.Load();
        EXPECT_EQ(chineseOpens.Take(), 1);
        EXPECT_EQ(englishOpens.Take(), 0);
        EXPECT_EQ(set->m_LanguageTexts.FindText(QStringLiteral("IDS_MARK_APNEA")), QString::fromUtf8("呼吸暂停"));

        // A changed file shows on the next load, not before.
        const QByteArray shipped = ReadAll(chinese);
        QByteArray changed = shipped;
        changed.replace(QByteArray("呼吸暂停"), QByteArray("APNEA-CHANGED"));
        WriteAll(chinese, changed);
        chineseOpens.Take();
        EXPECT_EQ(set->m_LanguageTexts.FindText(QStringLiteral("IDS_MARK_APNEA")), QString::fromUtf8("呼吸暂停"));
        set->m_LanguageTexts.Load();
        EXPECT_EQ(set->m_LanguageTexts.FindText(QStringLiteral("IDS_MARK_APNEA")), QStringLiteral("APNEA-CHANGED"));
        WriteAll(chinese, shipped);

        ReloadSettingsSet(Config());
        EXPECT_EQ(config.Take(), 1);
        EXPECT_EQ(englishOpens.Take(), 1);  // the configuration names English again
        DeleteSettingsSet();
    }
}

// The switches of SysSetting.ini: one read for the loads of a run (the global
// and the case's settings), read again once written, and read at every load
// outside a run.
TEST_F(SettingsSetTest, TheSwitchFileIsReadOncePerRunAndAgainWhenWritten) {
    const QString ini = Home() + QStringLiteral("/SysSetting.ini");
    ASSERT_TRUE(QFile::exists(ini));
    std::unique_ptr<FileOpens> opens = std::make_unique<FileOpens>(ini);
    {
        const ReadOnceScope run;
        SetupSettingsSet(Config());
        ReloadSettingsSet(Config());
        EXPECT_EQ(opens->Take(), 1);
        EXPECT_EQ(g_pSettingsSet->m_nTestMode, 0);
        // The write puts a new file in place: watched from now on.
        IniProfileFile(ini).WriteInt(QStringLiteral("Globalset"), QStringLiteral("testmode"), 1);
        opens = std::make_unique<FileOpens>(ini);
        ReloadSettingsSet(Config());
        ReloadSettingsSet(Config());
        EXPECT_EQ(opens->Take(), 1);
        EXPECT_EQ(g_pSettingsSet->m_nTestMode, 1);
    }
    ReloadSettingsSet(Config());
    ReloadSettingsSet(Config());
    EXPECT_EQ(opens->Take(), 2);
    EXPECT_EQ(g_pSettingsSet->m_nTestMode, 1);
    DeleteSettingsSet();
}

// The set read from one parse holds what each record reads from the file by
// itself, and the error log gets the same lines, whatever the file's state.
TEST_F(SettingsSetTest, OneParseGivesWhatEachReaderGivesAlone) {
    SetProjectWord(QStringLiteral("QEL320"));
    const QByteArray shipped = ReadAll(Config());
    QByteArray sparse = shipped;
    sparse.replace(QByteArray("<HospitalInf"), QByteArray("<HospitalGone"));
    sparse.replace(QByteArray("CHRPropertyPage"), QByteArray("CHRGone"));
    sparse.replace(QByteArray("ShowChanStyle"), QByteArray("ShowGone"));
    struct Case {
        const char* what;
        QByteArray content;  // empty: no file
    } cases[] = {{"shipped", shipped},
                 {"parts missing", sparse},
                 {"does not parse", "<SysConfig><Language ID=\"Chinese\""},
                 {"no file", QByteArray()}};
    CSettingsSet* set = SetupSettingsSet(Config());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Config());
        if (!c.content.isEmpty()) WriteAll(Config(), c.content);
        // Reading any member leaves the others as they were: start each from a fresh record.
        CGlobalQEL320Set whole;
        const QStringList logged = LoggedBy([&] { whole.load(Config()); });

        LanguageTexts language;
        HospitalInfo hospital;
        ChannelList channels;
        MarkSettings marks;
        CShowChanStyle styles;
        SpO2Params spo2;
        FlowParams flow;
        SnoreParams snore;
        HrParams hr;
        const QStringList alone = LoggedBy([&] {
            language.ReadLanguageSetting(Config());
            hospital.ReadHospitalInfo(Config());
            channels.ReadChannelSettings(Config());
            marks.Load(Config());
            styles.Load(Config());
            spo2.LoadParams(Config());
            flow.LoadParams(Config());
            snore.LoadParams(Config());
            hr.LoadParams(Config());
        });
        EXPECT_EQ(logged, alone);
        EXPECT_EQ(whole.m_LanguageTexts.m_strLanguage, language.m_strLanguage);
        EXPECT_EQ(whole.m_HospitalInfo.Name, hospital.Name);
        EXPECT_EQ(whole.m_HospitalInfo.ConfigPath, hospital.ConfigPath);
        ASSERT_EQ(whole.m_ChannelList.m_vecChannels.size(), channels.m_vecChannels.size());
        for (size_t i = 0; i < channels.m_vecChannels.size(); ++i)
            EXPECT_EQ(whole.m_ChannelList.m_vecChannels[i].Name, channels.m_vecChannels[i].Name);
        EXPECT_EQ(whole.m_MarkSettings.GetMarks(), marks.GetMarks());
        EXPECT_EQ(whole.m_MarkSettings.m_strPath, marks.m_strPath);
        ASSERT_EQ(whole.m_ShowChanStyle.GetStyles().size(), styles.GetStyles().size());
        for (size_t i = 0; i < styles.GetStyles().size(); ++i)
            EXPECT_EQ(whole.m_ShowChanStyle.GetStyles()[i].Color, styles.GetStyles()[i].Color);
        EXPECT_TRUE(whole.m_SpO2Params.SameValues(spo2));
        EXPECT_TRUE(whole.m_FlowParams.SameValues(flow));
        EXPECT_TRUE(whole.m_SnoreParams.SameValues(snore));
        EXPECT_TRUE(whole.m_HrParams.SameValues(hr));
        EXPECT_EQ(whole.m_HrParams.Path, hr.Path);
    }
    (void)set;
}
