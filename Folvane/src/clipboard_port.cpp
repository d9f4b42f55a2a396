#include "Folvane/src/clipboard_port.h"

#include <map>

namespace folvane {

namespace {

class LocalClipboard final : public ClipboardPort {
public:
    bool SetData(const QString& format, const QByteArray& data) override {
        m_data[format] = data;
        return true;
    }
    std::optional<QByteArray> GetData(const QString& format) override {
        const auto it = m_data.find(format);
        if (it == m_data.end()) return std::nullopt;
        return it->second;
    }
    void Clear() { m_data.clear(); }

private:
    std::map<QString, QByteArray> m_data;
};

LocalClipboard& Local() {
    static LocalClipboard local;
    return local;
}

ClipboardPort* g_pClipboard = nullptr;

}  // namespace

ClipboardPort& Clipboard() { return g_pClipboard != nullptr ? *g_pClipboard : Local(); }
void SetClipboardPort(ClipboardPort* port) { g_pClipboard = port; }
void ClearDefaultClipboard() { Local().Clear(); }

}  // namespace folvane
