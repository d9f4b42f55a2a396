// vantorix-cli edf-info FILE: every field of a recording's header, raw as the
// file holds it, then whether the layout is sound.

#include "cases/edf_file.h"
#include "tools/vantorix-cli/cli.h"

namespace {

const char kUsage[] = "edf-info FILE";

QString Quoted(const QString& text) { return QLatin1Char('"') + text + QLatin1Char('"'); }

int RunEdfInfo(const QStringList& args) {
    if (args.size() != 1) return cli::Usage(kUsage);
    CEdfFile edf;
    if (!edf.Open(args[0])) {
        cli::Err() << "cannot read the header of " << args[0] << Qt::endl;
        return 1;
    }
    const EDF_HEAD& h = edf.Header();
    QTextStream& out = cli::Out();
    struct Named {
        const char* name;
        edf::Field field;
    };
    const Named fixed[] = {
        {"version", edf::kVersion},
        {"local patient identification", edf::kPatientId},
        {"  patient name", edf::kPatientName},
        {"  birth year", edf::kBirthYear},
        {"  birth month", edf::kBirthMonth},
        {"  birth day", edf::kBirthDay},
        {"  age", edf::kAge},
        {"  sex", edf::kSex},
        {"  patient ID", edf::kPatientCode},
        {"  height cm", edf::kHeight},
        {"  weight kg", edf::kWeight},
        {"  blank", edf::kPatientBlank},
        {"local recording identification", edf::kRecordingId},
        {"start date", edf::kStartDate},
        {"start time", edf::kStartTime},
        {"number of bytes in header", edf::kHeaderBytes},
        {"reserved", edf::kReserved},
        {"number of data records", edf::kRecordCount},
        {"duration of a data record", edf::kRecordDuration},
        {"number of signals", edf::kSignalCount},
    };
    out << "file: " << args[0] << " (" << edf.FileSize() << " bytes)" << Qt::endl;
    for (const Named& n : fixed)
        out << n.name << " [" << n.field.offset << ", " << n.field.width << "]: " << Quoted(h.Field(n.field)) << Qt::endl;
    out << "needs no filtering (\"X\" at byte 88): " << (h.IsUnfilteredMark() ? "yes" : "no") << Qt::endl;
    const int ns = h.SignalCount();
    for (int s = 0; s < ns && s < h.AllocatedSignals(); ++s) {
        out << "signal " << s << ':' << Qt::endl;
        for (int a = 0; a < edf::kSignalArrayCount; ++a) {
            const auto array = static_cast<edf::SignalArray>(a);
            out << "  " << edf::SignalArrayName(array) << ": " << Quoted(h.SignalField(array, s)) << Qt::endl;
        }
    }
    out << "data record size: " << edf.GetRecordSize() << " bytes" << Qt::endl;
    const QString fault = edf.CheckLayout();
    out << "layout: " << (fault.isEmpty() ? QStringLiteral("sound") : fault) << Qt::endl;
    return fault.isEmpty() ? 0 : 1;
}

}  // namespace

VANTORIX_CLI_COMMAND(edf_info, "edf-info", kUsage, RunEdfInfo);
