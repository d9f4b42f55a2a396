#pragma once

#include <QByteArray>

namespace platform {

// The deepest element nesting of an XML text, counted in one linear pass
// without parsing (a parser's time can grow with the square of the depth);
// counting stops once past the limit. Comments, CDATA, declarations and
// quoted attribute values are skipped, so their '<' and '>' do not count.
int XmlNestingDepth(const QByteArray& text, int limit);

}  // namespace platform
