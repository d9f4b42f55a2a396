#include <QProcess>

#include "app/analysis_params.h"
#include "app/mark_settings.h"
#include "tests/app/settings_set_fixture.h"

class ConfigDump : public ProgramFolderTest {
protected:
    // The command on a staged copy of the default program folder.
    QString RunDump(const QStringList& extra, int* exitCode) {
        QProcess p;
        p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"),
                QStringList{QStringLiteral("config-dump"), Home()} + extra);
        EXPECT_TRUE(p.waitForFinished(30000));
        *exitCode = p.exitCode();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(ConfigDump, PrintsEveryChannelMarkAndParameter) {
    int rc = -1;
    const QString out = RunDump({}, &rc);
    ASSERT_EQ(rc, 0) << out.toStdString();
    EXPECT_TRUE(out.contains("channels of TX41 (4):"));
    EXPECT_TRUE(out.contains("channels of TX46 (7):"));
    for (const char* name : {"Flow", "Thorax", "Abdom", "SpO2", "Pulse", "Pos", "Snore"})
        EXPECT_TRUE(out.contains(QStringLiteral(" %1: transducer").arg(QLatin1String(name)))) << name;
    EXPECT_TRUE(out.contains("language: English"));
    MarkSettings marks;
    marks.Load(vtest::SourceHome() + "/config/sysconfig.xml");
    ASSERT_EQ(marks.GetMarks().size(), 22u);
    for (const MarkRecord& m : marks.GetMarks())
        EXPECT_TRUE(out.contains(QStringLiteral("  %1 %2 \"").arg(m.MarkID).arg(m.NameType))) << m.MarkID;
    SpO2Params spo2;
    FlowParams flow;
    SnoreParams snore;
    HrParams hr;
    QList<std::vector<std::pair<const char*, int32_t>>> all{spo2.NamedValues(), flow.NamedValues(),
                                                            snore.NamedValues(), hr.NamedValues()};
    for (const auto& fields : all)
        for (const auto& [name, value] : fields)
            EXPECT_TRUE(out.contains(QStringLiteral(" %1=").arg(QLatin1String(name)))) << name;
    EXPECT_TRUE(out.contains(" ApneaThres=90 "));
    EXPECT_TRUE(out.contains(" HypopneanThres=30 "));
    EXPECT_TRUE(out.contains(" Desaturation=3 "));
}

TEST_F(ConfigDump, ModelOptionAndErrors) {
    int rc = -1;
    QString out = RunDump({QStringLiteral("--model"), QStringLiteral("TX46")}, &rc);
    ASSERT_EQ(rc, 0);
    EXPECT_TRUE(out.contains("channels of TX46 (7):"));
    EXPECT_FALSE(out.contains("channels of TX41"));
    out = RunDump({QStringLiteral("--model"), QStringLiteral("qel320")}, &rc);
    EXPECT_TRUE(out.contains("settings set QEL320"));
    EXPECT_TRUE(out.contains("channels of qel320 (0):"));

    QProcess p;
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"),
            {QStringLiteral("config-dump"), QStringLiteral("/nonexistent/folder")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_NE(p.exitCode(), 0);
}

// A configuration the reader refuses (here nested past its depth bound) is
// said so with exit status 1, not dumped as all zeros.
TEST_F(ConfigDump, ARefusedConfigurationFails) {
    QByteArray deep = "<?xml version=\"1.0\"?><root>";
    for (int i = 0; i < 300; ++i) deep += "<a>";
    for (int i = 0; i < 300; ++i) deep += "</a>";
    deep += "</root>";
    QFile f(Config());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(deep);
    f.close();
    QProcess p;
    p.start(QStringLiteral(VANTORIX_TOOLS_DIR "/vantorix-cli"), {QStringLiteral("config-dump"), Home()});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains("deeper than 256"));
    EXPECT_TRUE(p.readAllStandardOutput().isEmpty());
}
