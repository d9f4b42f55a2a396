#pragma once

// What PDF draw items write into: the document's PDF object and the handles
// of the two default fonts it loaded ("Times New Roman" and "宋体"), which
// every text falls back on. One context per exported document, so two exports
// never share font handles.

#include <QString>
#include <QStringList>

namespace pdf {
class PdfLib;
}

namespace folvane {

// The default font names, in fallback order.
inline const QString& DefaultPdfFontName(int i) {
    static const QString names[2] = {QStringLiteral("Times New Roman"), QString::fromUtf8("宋体")};
    return names[i == 1 ? 1 : 0];
}

class PdfContext {
public:
    explicit PdfContext(pdf::PdfLib* lib) : m_pLib(lib) {}
    pdf::PdfLib* Lib() const { return m_pLib; }
    // -1 when not loaded.
    int DefaultFont(int i) const { return i >= 0 && i < 2 ? m_fonts[i] : -1; }
    void SetDefaultFont(int i, int handle) {
        if (i >= 0 && i < 2) m_fonts[i] = handle;
    }
    // Figures left out of the document because they cannot be drawn, each
    // named, so that the rest of the document is still written.
    void NoteSkipped(const QString& what) { m_skipped << what; }
    const QStringList& Skipped() const { return m_skipped; }

private:
    pdf::PdfLib* m_pLib;
    int m_fonts[2] = {-1, -1};
    QStringList m_skipped;
};

}  // namespace folvane
