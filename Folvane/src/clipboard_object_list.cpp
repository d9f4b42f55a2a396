#include "Folvane/src/clipboard_object_list.h"

#include <QRandomGenerator>

#include <cstring>
#include <map>

#include <unistd.h>

#include "Folvane/src/report_control.h"

namespace folvane {

namespace {

struct Payload {
    std::uint32_t Pid;
    std::uint32_t Salt;
    std::uint64_t Serial;
};
static_assert(sizeof(Payload) == kClipPayloadSize);

struct ClipList {
    // A per-process salt so a payload from another process with the same pid
    // and serial is not taken for ours.
    std::uint32_t Salt = QRandomGenerator::system()->generate();
    std::uint64_t NextSerial = 1;
    std::map<std::uint64_t, std::unique_ptr<ReportControl>> Objects;
};

ClipList& List() {
    static ClipList list;
    return list;
}

}  // namespace

QByteArray AddClipObject(std::unique_ptr<ReportControl> copy) {
    ClipList& list = List();
    const Payload p{static_cast<std::uint32_t>(getpid()), list.Salt, list.NextSerial++};
    list.Objects.emplace(p.Serial, std::move(copy));
    return QByteArray(reinterpret_cast<const char*>(&p), sizeof p);
}

const ReportControl* FindClipObject(const QByteArray& payload) {
    if (payload.size() != kClipPayloadSize) return nullptr;
    Payload p;
    std::memcpy(&p, payload.constData(), sizeof p);
    ClipList& list = List();
    if (p.Pid != static_cast<std::uint32_t>(getpid()) || p.Salt != list.Salt) return nullptr;
    const auto it = list.Objects.find(p.Serial);
    return it != list.Objects.end() ? it->second.get() : nullptr;
}

void ReleaseClipObjects() {
    // Moved out first: a copy's destructor must not see a half-cleared list.
    auto objects = std::move(List().Objects);
    List().Objects.clear();
    objects.clear();
}

int ClipObjectCount() { return static_cast<int>(List().Objects.size()); }

}  // namespace folvane
