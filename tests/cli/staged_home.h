#pragma once

// A minimal program folder for the maintainer command: the configuration, the
// event-code script, SysSetting.ini, the case database and the language files
// of the shipped folder.

#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include "tests/support/cli_run.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"
#include "tools/fixtures/qel310_writer.h"

inline void StageHome(const QString& home) {
    for (const char* sub : {"/config", "/language", "/Case"}) QDir().mkpath(home + QLatin1String(sub));
    const QString src = vtest::SourceHome();
    QFile::copy(src + "/config/sysconfig.xml", home + "/config/sysconfig.xml");
    QFile::copy(src + "/mark.lua", home + "/mark.lua");
    QFile::copy(src + "/SysSetting.ini", home + "/SysSetting.ini");
    QFile::copy(src + "/PSG.db", home + "/PSG.db");
    for (const char* lng : {"English.lng", "Chinese.lng"}) QFile::copy(src + "/language/" + lng, home + "/language/" + lng);
    for (const QString& f : QDir(home).entryList(QDir::Files)) QFile(home + "/" + f).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

// A recorder card imported into a staged program folder under the model word
// and processed there by the maintainer command; the case folder, or empty
// (with the failure recorded) when a step failed.
inline QString ProcessedCardCase(const QString& home, const QString& card, const QString& model) {
    const vtest::CliResult imported = vtest::RunCli({"case", "import", home, card, "--model", model});
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
    if (imported.code != 0) return QString();
    const QString folder = imported.out.trimmed().section(QLatin1String(": "), 1);
    const vtest::CliResult processed = vtest::RunCli({"process", folder, "--home", home, "--model", model});
    EXPECT_EQ(processed.code, 0) << processed.err.toStdString();
    return processed.code == 0 ? folder : QString();
}

// The night as a QEL310 card in the folder's "card" subfolder; its path, or
// empty when it could not be written.
inline QString WriteQel310Card(const fixtures::Night& night, const vtest::TempDir& dir) {
    QDir().mkpath(dir.file("card"));
    const QString card = dir.file("card/") + fixtures::BinFileName(night) + QStringLiteral(".BIN");
    return fixtures::WriteQel310Bin(night, card) ? card : QString();
}

// A generator night of the model, length and seed, imported into a staged
// program folder and processed there by the maintainer command; the case
// folder, or empty (with the failure recorded) when a step failed.
inline QString ProcessedFixtureCase(const vtest::TempDir& dir, const QString& home, const QString& model, double hours,
                                    int seed) {
    StageHome(home);
    fixtures::NightPlan plan;
    plan.model = model;
    plan.hours = hours;
    plan.seed = seed;
    const QString card = fixtures::WriteCard(fixtures::Generate(plan), dir.file("card"));
    EXPECT_FALSE(card.isEmpty());
    if (card.isEmpty()) return QString();
    return ProcessedCardCase(home, card, model);
}

// A QEL320 generator night of the given length and seed, processed as above.
inline QString ProcessedQel320Case(const vtest::TempDir& dir, const QString& home, double hours, int seed) {
    return ProcessedFixtureCase(dir, home, QStringLiteral("QEL320"), hours, seed);
}
