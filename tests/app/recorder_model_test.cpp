#include <gtest/gtest.h>

#include <memory>

#include "app/recorder_model.h"
#include "app/settings_set.h"

TEST(RecorderModel, WordsAreFoundWithoutRegardToCaseAndUnknownOnesGiveTheDefault) {
    struct Case {
        const char* word;
        const char* found;  // null: not a model
    } cases[] = {{"TX41", "TX41"}, {"tx46", "TX46"}, {"Psg", "PSG"}, {"QEL310", "QEL310"},
                 {"qel320", "QEL320"}, {"", nullptr}, {"TX4", nullptr}, {"QEL3200", nullptr}};
    for (const Case& c : cases) {
        const RecorderModel* m = FindRecorderModel(QString::fromLatin1(c.word));
        if (c.found) {
            ASSERT_NE(m, nullptr) << c.word;
            EXPECT_STREQ(m->word, c.found);
            EXPECT_EQ(&RecorderModelOrDefault(QString::fromLatin1(c.word)), m);
        } else {
            EXPECT_EQ(m, nullptr) << c.word;
            EXPECT_STREQ(RecorderModelOrDefault(QString::fromLatin1(c.word)).word, "TX41") << c.word;
        }
    }
}

TEST(RecorderModel, OnlyFourAndSevenSignalsNameAModel) {
    for (int n = -1; n <= 12; ++n) {
        const RecorderModel* m = RecorderModelBySignalCount(n);
        if (n == 4) {
            ASSERT_NE(m, nullptr);
            EXPECT_STREQ(m->word, "TX41");
        } else if (n == 7) {
            ASSERT_NE(m, nullptr);
            EXPECT_STREQ(m->word, "TX46");
        } else {
            EXPECT_EQ(m, nullptr) << n;
        }
    }
}

// Each row's settings set class is the one its word creates; TX46 has none of
// its own and shares the default model's.
TEST(RecorderModel, EveryRowsSettingsSetIsTheOneItsWordCreates) {
    for (const RecorderModel& m : RecorderModels()) {
        std::unique_ptr<CSettingsSet> set(CreateSettingsSet(QString::fromLatin1(m.word)));
        ASSERT_NE(set, nullptr) << m.word;
        const QString expected = QString::fromLatin1(m.settingsSetClass).mid(int(sizeof("CGlobal")) - 1).chopped(3);
        EXPECT_EQ(set->ModelName(), expected) << m.word;
    }
    EXPECT_STREQ(FindRecorderModel(QStringLiteral("TX46"))->settingsSetClass, "CGlobalTX41Set");
}
