#include <QDateTime>

#include "cases/recorder_serial_link.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] =
    "recorder set-clock [--port DEVICE] [--time \"YYYY-MM-DD hh:mm:ss\"] | recorder wake [--port DEVICE] | "
    "recorder bb [--port DEVICE]   (without --port: the recorder's cp210x bridge)";

const char* ResultText(int result) {
    switch (result) {
    case kRecorderOk: return "sent";
    case kRecorderPortNotOpened: return "the recorder's port could not be opened";
    case kRecorderWriteFailed: return "writing to the recorder failed";
    default: return "failed";
    }
}

int RunRecorder(const QStringList& args) {
    if (args.isEmpty()) return cli::Usage(kUsage);
    const QString what = args[0];
    SerialLinkOptions options;
    bool haveTime = false;
    QDateTime time;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == "--port" && i + 1 < args.size()) {
            options.device = args[++i];
        } else if (args[i] == "--time" && i + 1 < args.size() && what == "set-clock") {
            time = QDateTime::fromString(args[++i], QStringLiteral("yyyy-MM-dd HH:mm:ss"));
            if (!time.isValid()) {
                cli::Err() << "not a time of the form YYYY-MM-DD hh:mm:ss: " << args[i] << Qt::endl;
                return 2;
            }
            haveTime = true;
        } else {
            return cli::Usage(kUsage);
        }
    }
    if (haveTime) options.timing.now = [time] { return time; };

    int result;
    if (what == "set-clock")
        result = SetRecorderClock(options);
    else if (what == "wake")
        result = SendRecorderCommandCC(options);
    else if (what == "bb")
        result = SendRecorderCommandBB(options);
    else
        return cli::Usage(kUsage);
    if (result != kRecorderOk) {
        cli::Err() << "recorder " << what << ": " << ResultText(result) << Qt::endl;
        return 1;
    }
    cli::Out() << "recorder " << what << ": " << ResultText(result) << Qt::endl;
    return 0;
}

}  // namespace

VANTORIX_CLI_COMMAND(recorder, "recorder", kUsage, RunRecorder);
