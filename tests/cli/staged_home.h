#pragma once

// A minimal program folder for the maintainer command: the configuration, the
// event-code script, SysSetting.ini, the case database and the language files
// of the shipped folder.

#include <QDir>
#include <QFile>
#include <QString>

#include "tests/support/temp_dir.h"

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
