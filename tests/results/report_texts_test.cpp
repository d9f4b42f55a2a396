#include <gtest/gtest.h>

#include "app/language_texts.h"
#include "tests/support/temp_dir.h"

// Every text the report results look up, in both shipped languages.
TEST(ReportTexts, EveryKeyExistsInEnglishAndChinese) {
    const char* const keys[] = {"IDS_HOUR",           "IDS_MINUTE",           "IDS_SECOND",
                                "IDS_SPO2_READ_FAIL", "IDS_FLOW_READ_FAIL",   "IDS_REPORT_WRITTEN",
                                "IDS_REPORT_NOT_WRITTEN", "IDS_REPORT_NO_MODEL", "IDS_REPORT_HOST_MISSING",
                                "IDS_REPORT_HOST_FAILED", "IDS_EVENTS_NOT_SAVED"};
    for (const char* language : {"English", "Chinese"}) {
        const QString file = vtest::SourceHome() + QStringLiteral("/language/") + QLatin1String(language) + QStringLiteral(".lng");
        for (const char* key : keys)
            EXPECT_FALSE(lang::ReadText(file, QStringLiteral("Report"), QLatin1String(key)).isEmpty()) << language << " " << key;
    }
    // The sex texts of the patient file.
    for (const char* language : {"English", "Chinese"}) {
        const QString file = vtest::SourceHome() + QStringLiteral("/language/") + QLatin1String(language) + QStringLiteral(".lng");
        for (const char* key : {"IDS_MALE", "IDS_FEMALE", "IDS_SEX_NULL"})
            EXPECT_FALSE(lang::ReadText(file, QStringLiteral("Case Manage"), QLatin1String(key)).isEmpty()) << key;
    }
}
