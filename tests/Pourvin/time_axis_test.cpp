// The trend charts' time axis: tick steps, anchors and label formats.

#include <gtest/gtest.h>

#include "Pourvin/src/time_axis.h"

using pourvin::BuildTimeAxis;
using pourvin::TimeAxis;

namespace {

QDateTime At(int day, int h, int m, int s = 0) { return QDateTime(QDate(2026, 3, day), QTime(h, m, s)); }

}  // namespace

TEST(TimeAxis, NightAcrossMidnightIsHourly) {
    const TimeAxis a = BuildTimeAxis(At(14, 22, 10), At(15, 6, 20));
    EXPECT_EQ(a.step, 3600.0);
    EXPECT_EQ(a.firstTick, 50 * 60.0);  // 23:00
    EXPECT_FALSE(a.twoLabels);
    EXPECT_EQ(a.labels, (QStringList{"23:00", "00:00", "01:00", "02:00", "03:00", "04:00", "05:00", "06:00"}));
    EXPECT_EQ(a.tickCount, 8);
}

TEST(TimeAxis, StepsAnchorsAndFormats) {
    struct Case {
        const char* what;
        QDateTime begin, end;
        double step, firstTick;
        QStringList labels;
    };
    const Case cases[] = {
        {"same day, other hours: minutes", At(14, 10, 5), At(14, 11, 35), 600, 300,
         {"10:10", "10:20", "10:30", "10:40", "10:50", "11:00", "11:10", "11:20", "11:30"}},
        {"the same hour across its half: seconds", At(14, 10, 28), At(14, 10, 33), 30, 30,
         {"28:30", "29:00", "29:30", "30:00", "30:30", "31:00", "31:30", "32:00", "32:30"}},
        {"ending exactly at the half hour", At(14, 10, 2), At(14, 10, 30), 180, 60,
         {"10:03", "10:06", "10:09", "10:12", "10:15", "10:18", "10:21", "10:24", "10:27", "10:30"}},
        {"the same hour not across its half", At(14, 10, 5), At(14, 10, 25), 1200, 0,
         {"2026/3/14 10:05:00", "10:25:00"}},
        {"too short for any step, across an hour", At(14, 10, 59, 30), At(14, 11, 0, 30), 60, 0,
         {"2026/3/14 10:59:30", "11:00:30"}},
    };
    for (const Case& c : cases) {
        const TimeAxis a = BuildTimeAxis(c.begin, c.end);
        EXPECT_EQ(a.step, c.step) << c.what;
        EXPECT_EQ(a.firstTick, c.firstTick) << c.what;
        EXPECT_EQ(a.labels, c.labels) << c.what;
        EXPECT_EQ(a.tickCount, static_cast<int>(c.labels.size())) << c.what;
    }
}

TEST(TimeAxis, NoAxisWithoutAValidSpan) {
    for (const auto& [b, e] : {std::pair{QDateTime(), At(14, 1, 0)}, std::pair{At(14, 1, 0), QDateTime()},
                               std::pair{At(14, 2, 0), At(14, 1, 0)}, std::pair{At(14, 1, 0), At(14, 1, 0)}}) {
        const TimeAxis a = BuildTimeAxis(b, e);
        EXPECT_EQ(a.step, 0.0);
        EXPECT_TRUE(a.labels.isEmpty());
        EXPECT_EQ(a.tickCount, 0);
    }
}
