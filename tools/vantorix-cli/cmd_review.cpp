// vantorix-cli review png: the case window's strips of a case folder drawn
// offscreen into a PNG file.

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

#include "analysis/case_processor.h"
#include "analysis/edit_history.h"
#include "analysis/event_codes.h"
#include "analysis/event_store.h"
#include "app/app_globals.h"
#include "app/language_texts.h"
#include "app/settings_set.h"
#include "app/utilities.h"
#include "cases/case_files.h"
#include "platform/gdi/dc.h"
#include "review/open_case_context.h"
#include "review/wave_layout.h"
#include "review/wave_strips.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] =
    "review png CASE_FOLDER OUT.png [--from SECONDS] [--span SECONDS] [--width W --height H] [--home H] [--model M]";

// Why the case could not be opened for drawing.
QString StopText(const OpenCaseResult& r) {
    if (r.status == OpenCaseStatus::ProcessingStopped)
        return QStringLiteral("the case has no events yet: process it first (vantorix-cli process)");
    QString text = QStringLiteral("the case cannot be opened (step %1)").arg(static_cast<int>(r.status));
    if (!r.channel.isEmpty()) text += QStringLiteral(", channel ") + r.channel;
    if (!r.file.isEmpty()) text += QStringLiteral(": ") + r.file;
    return text;
}

// Times are held to what milliseconds in 64 bits can take (a recording is
// far shorter): 1e308 and inf overflowed the conversion.
constexpr double kMaxSeconds = 1e9;
// The picture is drawn in memory: 20000 x 20000 took 1.6 GB.
constexpr double kMaxPixels = 25e6;

bool ReadNumber(const QString& text, double minimum, double maximum, double* out) {
    bool ok = false;
    *out = text.toDouble(&ok);
    return ok && std::isfinite(*out) && *out >= minimum && *out <= maximum;
}

int Png(const QStringList& args) {
    QString folder, out, home, model;
    double from = 0, span = -1, width = 1600, height = 900;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        bool ok = true;
        if (a == QLatin1String("--from") && hasValue) {
            ok = ReadNumber(args[++i], 0, kMaxSeconds, &from);
        } else if (a == QLatin1String("--span") && hasValue) {
            ok = ReadNumber(args[++i], 1, kMaxSeconds, &span);
        } else if (a == QLatin1String("--width") && hasValue) {
            ok = ReadNumber(args[++i], 200, 20000, &width);
        } else if (a == QLatin1String("--height") && hasValue) {
            ok = ReadNumber(args[++i], 100, 20000, &height);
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
    if (width * height > kMaxPixels) {
        cli::Err() << "a picture of " << width << " x " << height << " is larger than " << qint64(kMaxPixels)
                   << " pixels" << Qt::endl;
        return 1;
    }
    if (!QDir(folder).exists()) {
        cli::Err() << "no such folder: " << folder << Qt::endl;
        return 1;
    }
    if (!home.isEmpty()) qputenv("VANTORIX_HOME", QDir(home).absolutePath().toUtf8());

    // As the program starts, then the case window's own opening road; a
    // case without events is not processed here.
    g_strProject = model;
    const QString global = GetAppDir() + QStringLiteral("/config/sysconfig.xml");
    LoadLanguageChoice(global);
    CSettingsSet* settings = SetupSettingsSet(global);
    LoadEventMarkCodes();
    g_editHistory.SetEventStore(&g_eventStore);
    g_eventStore.SetEditHistory(&g_editHistory);
    g_eventStore.SetMarkSettings(&settings->m_MarkSettings);
    OpenCaseRequest request;
    request.caseFolder = QDir(folder).absolutePath() + QLatin1Char('/');
    request.timesFromRecording = true;
    OpenCaseHooks hooks;
    hooks.process = [](const QString&) { return kCaseProcessCancelled; };
    hooks.onGlobalConfiguration = [](const QString& caseConfig) {
        cli::Err() << "warning: " << caseConfig << " could not be made; the case is drawn on the global settings"
                   << Qt::endl;
    };
    const OpenCaseResult opened = g_openCaseContext.Open(request, hooks);
    if (!opened.Opened()) {
        cli::Err() << StopText(opened) << Qt::endl;
        g_openCaseContext.Reset();
        DeleteSettingsSet();
        return 1;
    }
    if (opened.eventsUnreadable) cli::Err() << "the event file cannot be read; no events drawn: " << opened.eventFile << Qt::endl;
    int rc = 0;
    {
        CWaveStrips strips;
        QStringList skipped;
        strips.Build(*g_pSettingsSet, g_caseFiles, request.caseFolder + QStringLiteral("res"), &skipped);
        for (const QString& s : skipped) cli::Err() << s << Qt::endl;
        strips.SetEvents(&g_eventStore);
        strips.SetShowBreathRate(g_pSettingsSet->m_nShowRR != 0);
        const int64_t recordMs = strips.RecordMs();
        const int64_t lengthMs =
            span > 0 ? static_cast<int64_t>(span * 1000) : wave::ScreenTimeMs(wave::kDefaultScreenTimeIndex, recordMs);
        // A start past the last screen shows the last screen (the output says which).
        const int64_t beginMs = wave::ClampBegin(static_cast<int64_t>(from * 1000), lengthMs, recordMs);
        if (strips.Count() == 0) {
            cli::Err() << "no channel of " << request.caseFolder << " can be shown (model "
                       << (g_strProject.isEmpty() ? QStringLiteral("none") : g_strProject) << ")" << Qt::endl;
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
                cli::Out() << "wrote " << out << ": " << strips.Count() << " channel(s) of " << request.caseFolder
                           << " (model " << g_strProject << "), " << beginMs / 1000.0 << " s + " << lengthMs / 1000.0 << " s" << Qt::endl;
                for (int i = 0; i < strips.Count(); ++i) cli::Out() << "  " << strips.Strip(i).name << Qt::endl;
            }
        }
    }
    g_openCaseContext.Reset();
    DeleteSettingsSet();
    return rc;
}

int Run(const QStringList& args) {
    if (!args.isEmpty() && args[0] == QLatin1String("png")) return Png(args);
    return cli::Usage(kUsage);
}

}  // namespace

VANTORIX_CLI_COMMAND(review, "review", kUsage, Run);
