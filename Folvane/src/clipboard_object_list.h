#pragma once

// The process-wide list of control copies that stand behind the clipboard.
// The clipboard carries a token, never a pointer: a token is honoured only
// when it names a copy in this process's list, so data from another process
// (or a forged block) is refused. The list lives until ReleaseClipObjects.

#include <QByteArray>

#include <cstdint>
#include <memory>

namespace folvane {

class ReportControl;

// Takes ownership of a copy and returns the clipboard payload that names it.
QByteArray AddClipObject(std::unique_ptr<ReportControl> copy);

// The copy a payload names, or null when the payload did not come from this
// process's list.
const ReportControl* FindClipObject(const QByteArray& payload);

// Destroys every copy and empties the list.
void ReleaseClipObjects();

int ClipObjectCount();

// Size of the clipboard payload.
constexpr int kClipPayloadSize = 16;

}  // namespace folvane
