#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "analysis/scoring.h"
#include "tests/support/temp_dir.h"
#include "tools/fixtures/fixtures.h"

namespace {

TEST(Scoring, MatchesOneToOneByOverlap) {
    using scoring::Item;
    const std::vector<Item> truth = {{0, 100}, {200, 300}, {400, 500}};
    // One detection spans two true events; one overlaps nothing.
    const std::vector<Item> detected = {{50, 250}, {420, 430}, {600, 700}};
    const scoring::Match m = scoring::MatchEvents(truth, detected);
    EXPECT_EQ(m.matched, 2);
    EXPECT_DOUBLE_EQ(m.Sensitivity(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(m.Ppv(), 2.0 / 3);
    EXPECT_DOUBLE_EQ(scoring::MatchEvents({}, {}).Sensitivity(), 1.0);

    std::vector<scoring::TruthRow> rows = {{"obstructive_apnea", 0, 10, -1}, {"hypopnea", 20, 30, -1},
                                           {"hypopnea", 40, 50, -1},         {"desaturation", 45, 60, 2},
                                           {"snore", 1, 2, -1}};
    EXPECT_EQ(scoring::FromTruth(rows, true).hypopneas.size(), 1u);
    EXPECT_EQ(scoring::FromTruth(rows, false).hypopneas.size(), 2u);
    EXPECT_EQ(scoring::FromTruth(rows, false).apneas[0].kind, scoring::ApneaKind::Obstructive);
}

}  // namespace
