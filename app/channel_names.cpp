#include "app/channel_names.h"

namespace {

// First entry: the spelling of the shipped channel lists.
const char* const kAliasGroups[][4] = {
    {"Abdom", "Abdomen", "Abd", nullptr},
    {"Pos", "Position", "BodyPos", nullptr},
    {"ECG", "EKG", nullptr, nullptr},
    {"Pulse", "PR", "HR", nullptr},
};

}  // namespace

QString CanonicalChannelName(const QString& name) {
    const QString n = name.trimmed();
    for (const auto& group : kAliasGroups) {
        for (const char* alias : group) {
            if (alias == nullptr) break;
            if (n.compare(QLatin1String(alias), Qt::CaseInsensitive) == 0) return QString::fromLatin1(group[0]);
        }
    }
    return n;
}

bool SameChannelName(const QString& a, const QString& b) {
    return CanonicalChannelName(a).compare(CanonicalChannelName(b), Qt::CaseInsensitive) == 0;
}

int IndexOfChannelName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (SameChannelName(names[i], name)) return i;
    return -1;
}
