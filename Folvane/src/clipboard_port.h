#pragma once

// The system clipboard as the controls see it: data by registered format name.
// The calling program opens, empties and closes the clipboard around cut, copy
// and paste; the controls only put and take data. The default port is a
// process-local store; a host with a window system installs its own.

#include <QByteArray>
#include <QString>

#include <optional>

namespace folvane {

class ClipboardPort {
public:
    virtual ~ClipboardPort() = default;
    // True when the clipboard took the data.
    virtual bool SetData(const QString& format, const QByteArray& data) = 0;
    virtual std::optional<QByteArray> GetData(const QString& format) = 0;
};

ClipboardPort& Clipboard();
// Installs a port (not owned); null puts the default store back.
void SetClipboardPort(ClipboardPort* port);
// Empties the default store.
void ClearDefaultClipboard();

}  // namespace folvane
