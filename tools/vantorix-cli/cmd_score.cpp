#include <QDir>
#include <QFileInfo>

#include "analysis/event_codes.h"
#include "analysis/scoring.h"
#include "app/analysis_params.h"
#include "app/utilities.h"
#include "tools/fixtures/fixtures.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "score CASE_FOLDER TRUTH_FILE [--hypopnea-desat 0|1]";

// Sensitivity, PPV, apnea type agreement, AHI and ODI of a processed case
// against a ground-truth file, how its exception events cover the truth's
// unusable stretches and clean signal, and its highest heart rate beside the
// highest pulse. Whether a hypopnea needs a desaturation follows
// the program folder's airflow parameters unless the option says.
int Score(const QStringList& args) {
    QStringList rest = args;
    int relate = -1;
    const int opt = rest.indexOf(QStringLiteral("--hypopnea-desat"));
    if (opt >= 0) {
        if (opt + 1 >= rest.size()) return cli::Usage(kUsage);
        relate = rest.at(opt + 1) == QLatin1String("0") ? 0 : 1;
        rest.remove(opt, 2);
    }
    if (rest.size() != 2) return cli::Usage(kUsage);
    fixtures::GroundTruth truth;
    QString error;
    if (!fixtures::ReadGroundTruth(rest.at(1), &truth, &error)) {
        cli::Err() << "score: " << error << Qt::endl;
        return 1;
    }
    if (relate < 0) {
        FlowParams p;
        const QString config = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
        relate = QFileInfo::exists(config) && p.LoadParams(config) ? (p.RelateSpO2 != 0) : 1;
    }
    LoadEventMarkCodes();
    std::vector<scoring::TruthRow> rows;
    for (const fixtures::Event& e : truth.events)
        rows.push_back({QString::fromLatin1(fixtures::TypeName(e.type)), e.beginMs, e.endMs, e.ref});
    scoring::CaseScore score;
    if (!scoring::ScoreCase(rest.at(0), rows, truth.seconds / 3600.0, relate != 0, &score, &error)) {
        cli::Err() << "score: " << error << Qt::endl;
        return 1;
    }
    cli::Out() << "hypopnea needs desaturation " << relate << Qt::endl << scoring::FormatCaseScore(score);
    return 0;
}

}  // namespace

VANTORIX_CLI_COMMAND(score, "score", kUsage, Score);
