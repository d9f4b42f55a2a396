#pragma once

#include <QByteArray>

namespace platform {

// The deepest element nesting of an XML text, counted in one linear pass
// without parsing (a parser's time can grow with the square of the depth);
// counting stops once past the limit. Comments, CDATA, declarations and
// quoted attribute values are skipped, so their '<' and '>' do not count.
int XmlNestingDepth(const QByteArray& text, int limit);

// The most attributes one element of the text has, counted the same way; a
// parser that checks each new attribute against those before it takes time
// growing with the square of this number. Counting stops once past the limit.
int XmlMostAttributes(const QByteArray& text, int limit);

}  // namespace platform
