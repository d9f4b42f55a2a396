#include <gtest/gtest.h>

#include <vector>

#include "Folvane/src/record_pens.h"

namespace {

using namespace folvane;

TEST(RecordPens, PensFollowTheirRecordAndTheView) {
    struct Case {
        int type;
        int unit;
        double expectedWidth;  // < 0: no pen
    };
    ViewParams view;
    view.PenWidthFactor = 2.5;
    for (const Case& c : std::vector<Case>{{-1, 3, -1}, {3, 3, -1}, {0, 1, 2.0}, {2, 2, 5.0}, {1, 5, 5.0}, {1, 6, 2.0}}) {
        PenRecord record;
        record.Type = c.type;
        record.Width = 2.0;
        view.MeasureUnit = c.unit;
        const std::optional<QPen> pen = PenFromRecord(record, &view);
        EXPECT_EQ(pen.has_value(), c.expectedWidth >= 0) << c.type << "/" << c.unit;
        if (pen) {
            EXPECT_EQ(pen->widthF(), c.expectedWidth) << c.type << "/" << c.unit;
        }
    }
    PenRecord dashed;
    dashed.Type = 0;
    dashed.DashStyle = 2;
    dashed.BgnCaps = 2;
    dashed.PenBrush.Type = 0;
    dashed.PenBrush.ForeColor = 0x80FF0000u;
    const QPen pen = *PenFromRecord(dashed, nullptr);
    EXPECT_EQ(pen.style(), Qt::DotLine);
    EXPECT_EQ(pen.capStyle(), Qt::RoundCap);
    EXPECT_EQ(pen.color(), QColor(255, 0, 0, 128));
    dashed.DashPattern = {3.0, 1.0};
    EXPECT_EQ(PenFromRecord(dashed, nullptr)->dashPattern(), (QList<qreal>{3.0, 1.0}));
    dashed.DashPattern = {4.0, -1.0, 2.0};  // odd and not positive: still a usable pattern
    EXPECT_EQ(PenFromRecord(dashed, nullptr)->dashPattern(), (QList<qreal>{4.0, 1.0, 2.0, 2.0}));
}

TEST(RecordPens, BrushesAreSolidOrHatchedOrNone) {
    BrushRecord record;
    EXPECT_FALSE(BrushFromRecord(record));
    record.Type = 3;  // a gradient is the renderer's
    EXPECT_FALSE(BrushFromRecord(record));
    record.Type = 0;
    record.ForeColor = 0xFF00FF00u;
    EXPECT_EQ(BrushFromRecord(record)->color(), QColor(0, 255, 0));
    EXPECT_EQ(BrushFromRecord(record)->style(), Qt::SolidPattern);
    record.Type = 1;
    record.HatchStyle = 4;
    EXPECT_EQ(BrushFromRecord(record)->style(), Qt::CrossPattern);
    EXPECT_EQ(OutlinePen().color(), QColor(128, 128, 128));
    EXPECT_EQ(OutlinePen().style(), Qt::DotLine);
}

}  // namespace
