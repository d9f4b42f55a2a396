#pragma once

// A throw-away program folder with an empty case database, opened on a
// connection of the test's own; running the maintainer command.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>

#include "cases/case_table.h"
#include "cases/db_connection.h"
#include "tests/support/temp_dir.h"
#include "tests/support/cli_run.h"

namespace vtest {

class CaseDbHome {
public:
    CaseDbHome() {
        QString error;
        created = CreateCaseDatabase(CaseDatabasePath(home.path()), &error) == 1;
        EXPECT_TRUE(created) << error.toStdString();
        opened = connection.Open(CaseDatabaseConnectionText(home.path())) == 1;
        EXPECT_TRUE(opened) << connection.GetErrorText().toStdString();
    }
    QString path() const { return home.path(); }
    QString caseRoot() const { return home.path() + QStringLiteral("/Case"); }

    TempDir home;
    CDbConnection connection;
    bool created = false;
    bool opened = false;
};

// One run of the maintainer command.
}  // namespace vtest
