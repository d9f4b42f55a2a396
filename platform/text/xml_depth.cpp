#include "platform/text/xml_depth.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace platform {

namespace {

// One pass over the tags: the deepest nesting and the most attributes of a
// start tag, each stopping the pass once past its limit.
struct Shape {
    int depth = 0, attributes = 0;
};

Shape Measure(const QByteArray& text, int depthLimit, int attributeLimit) {
    Shape shape;
    const char* p = text.constData();
    const char* end = p + text.size();
    int depth = 0, deepest = 0, most = 0;
    auto skipTo = [&](const char* q, const char* mark) {
        const size_t n = std::strlen(mark);
        while (q < end && (static_cast<size_t>(end - q) < n || std::memcmp(q, mark, n) != 0)) ++q;
        return q < end ? q + n : end;
    };
    while (p < end) {
        if (*p != '<') {
            ++p;
            continue;
        }
        const size_t rest = static_cast<size_t>(end - p);
        if (rest >= 4 && std::memcmp(p, "<!--", 4) == 0) {
            p = skipTo(p + 4, "-->");
        } else if (rest >= 9 && std::memcmp(p, "<![CDATA[", 9) == 0) {
            p = skipTo(p + 9, "]]>");
        } else if (rest >= 2 && (p[1] == '?' || p[1] == '!')) {
            p = skipTo(p + 2, ">");
        } else if (rest >= 2 && p[1] == '/') {
            if (depth > 0) --depth;
            p = skipTo(p + 2, ">");
        } else {
            ++p;
            char quote = 0;
            char last = 0;
            int attributes = 0;
            while (p < end) {
                const char c = *p++;
                if (quote != 0) {
                    if (c == quote) quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '>') {
                    break;
                } else if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
                    if (c == '=') ++attributes;
                    last = c;
                }
            }
            most = std::max(most, attributes);
            shape.attributes = most;
            if (most > attributeLimit) return shape;
            if (last != '/') {
                deepest = std::max(deepest, ++depth);
                shape.depth = deepest;
                if (deepest > depthLimit) return shape;
            }
        }
    }
    return shape;
}

}  // namespace

int XmlNestingDepth(const QByteArray& text, int limit) { return Measure(text, limit, INT_MAX).depth; }

int XmlMostAttributes(const QByteArray& text, int limit) { return Measure(text, INT_MAX, limit).attributes; }

}  // namespace platform
