// vantorix-cli review png: the case window's strips of a case folder drawn
// offscreen into a PNG file.

#include <QDir>
#include <QImage>
#include <QPainter>

#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/settings_set.h"
#include "cases/case_files.h"
#include "platform/gdi/dc.h"
#include "review/review_case.h"
#include "review/wave_layout.h"
#include "review/wave_strips.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] =
    "review png CASE_FOLDER OUT.png [--from SECONDS] [--span SECONDS] [--width W --height H] [--home H] [--model M]";

bool ReadNumber(const QString& text, double minimum, double* out) {
    bool ok = false;
    *out = text.toDouble(&ok);
    return ok && *out >= minimum;
}

int Png(const QStringList& args) {
    QString folder, out, home, model;
    double from = 0, span = -1, width = 1600, height = 900;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--from") && hasValue) {
            ok = ReadNumber(args[++i], 0, &from);
        } else if (a == QLatin1String("--span") && hasValue) {
            ok = ReadNumber(args[++i], 1, &span);
        } else if (a == QLatin1String("--width") && hasValue) {
            ok = ReadNumber(args[++i], 200, &width) && width <= 20000;
        } else if (a == QLatin1String("--height") && hasValue) {
            ok = ReadNumber(args[++i], 100, &height) && height <= 20000;
        } else if (a == QLatin1String("--home") && hasValue) {
            home = args[++i];
        } else if (a == QLatin1String("--model") && hasValue) {
            model = args[++i];
        } else if (a.startsWith(QLatin1String("--"))) {
            return cli::Usage(kUsage);
        } else if (folder.isEmpty()) {
            folder = a;
        } else if (out.isEmpty()) {
            out = a;
        } else {
            return cli::Usage(kUsage);
        }
        if (!ok) {
            cli::Err() << "bad value for " << a << Qt::endl;
            return cli::Usage(kUsage);
        }
    }
    if (folder.isEmpty() || out.isEmpty()) return cli::Usage(kUsage);
    if (!QDir(folder).exists()) {
        cli::Err() << "no such folder: " << folder << Qt::endl;
        return 1;
    }
    if (!home.isEmpty()) qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());

    ReviewCase c;
    QString error;
    if (!OpenReviewCase(folder, model, &c, &error)) {
        cli::Err() << error << Qt::endl;
        return 1;
    }
    for (const QString& note : c.notes) cli::Err() << note << Qt::endl;
    int rc = 0;
    {
        CWaveStrips strips;
        QStringList skipped;
        strips.Build(*g_pSettingsSet, g_caseFiles, c.folder + QStringLiteral("res"), &skipped);
        for (const QString& s : skipped) cli::Err() << s << Qt::endl;
        strips.SetEventStore(&g_eventStore);
        strips.SetShowBreathRate(g_pSettingsSet->m_nShowRR != 0);
        const int64_t recordMs = strips.RecordMs();
        const int64_t lengthMs =
            span > 0 ? static_cast<int64_t>(span * 1000) : wave::ScreenTimeMs(wave::kDefaultScreenTimeIndex, recordMs);
        const int64_t beginMs = static_cast<int64_t>(from * 1000);
        if (strips.Count() == 0) {
            cli::Err() << "no channel of " << c.folder << " can be shown (model "
                       << (c.model.isEmpty() ? QStringLiteral("none") : c.model) << ")" << Qt::endl;
            rc = 1;
        } else {
            QImage image(static_cast<int>(width), static_cast<int>(height), QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                platform::CDC dc(&painter);
                strips.Draw(&dc, image.rect(), beginMs, lengthMs);
            }
            if (!image.save(out, "PNG")) {
                cli::Err() << "cannot write " << out << Qt::endl;
                rc = 1;
            } else {
                cli::Out() << "wrote " << out << ": " << strips.Count() << " channel(s) of " << c.folder << " (model "
                           << c.model << "), " << beginMs / 1000.0 << " s + " << lengthMs / 1000.0 << " s" << Qt::endl;
                for (int i = 0; i < strips.Count(); ++i) cli::Out() << "  " << strips.Strip(i).name << Qt::endl;
            }
        }
    }
    CloseReviewCase();
    return rc;
}

int Run(const QStringList& args) {
    if (!args.isEmpty() && args[0] == QLatin1String("png")) return Png(args);
    return cli::Usage(kUsage);
}

}  // namespace

VANTORIX_CLI_COMMAND(review, "review", kUsage, Run);
