#pragma once

// An 8-hour QEL310 generator night imported and processed in a program
// folder by the maintainer command, then handed over as the case window's
// report command does it (Rpt.res, the report files and Cnf.start).

#include <QDir>
#include <QRegularExpression>
#include <QString>

#include "tests/support/cli_run.h"
#include "tools/fixtures/fixtures.h"
#include "tools/fixtures/qel310_writer.h"

namespace vtest {

// The case folder, or empty when a step failed (`why` says which).
inline QString HandedOverQel310Night(const QString& home, const QString& cardFolder, int seed, QString* why = nullptr) {
    auto fail = [why](const QString& step, const CliResult& r) {
        if (why != nullptr) *why = step + ": " + r.err;
        return QString();
    };
    decltype(fixtures::Night::plan) plan;
    plan.model = "QEL310";
    plan.layout = fixtures::Qel310Layout();
    plan.hours = 8.0;
    plan.seed = seed;
    const fixtures::Night night = fixtures::Generate(plan);
    QDir().mkpath(cardFolder);
    const QString card = cardFolder + "/" + fixtures::BinFileName(night) + ".BIN";
    if (!fixtures::WriteQel310Bin(night, card)) return fail("card", {});
    CliResult r = RunCli({"case", "import", home, card, "--model", "QEL310"});
    const QRegularExpressionMatch m = QRegularExpression("imported case (\\d+)").match(r.out);
    if (r.code != 0 || !m.hasMatch()) return fail("import", r);
    const QString folder = home + "/Case/" + m.captured(1);
    r = RunCli({"process", folder, "--home", home, "--model", "QEL310"});
    if (r.code != 0) return fail("process", r);
    r = RunCli({"report", "results", folder, "--home", home, "--model", "QEL310"});
    if (r.code != 0) return fail("report results", r);
    return folder;
}

}  // namespace vtest
