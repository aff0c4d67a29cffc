/*
 * Turns a sentence with light markup into escaped HTML in one pass from left to right. The text
 * from plainStart to the scan position is pending: it is written only once a complete span is
 * found or the text ends, so a marker without a partner stays in it as plain text. The scan, the
 * search for a closing marker and appendText use the same test for a backslash escape and must
 * keep agreeing, or a mark skipped by one would be read as markup by another.
 */
#include "ZentorCore/platform/InlineMarkdown.h"

namespace zentor {

namespace {

bool isAsciiPunctuation(char c) {
    return (c >= '!' && c <= '/') || (c >= ':' && c <= '@') || (c >= '[' && c <= '`') || (c >= '{' && c <= '~');
}

void appendEscaped(std::string& out, char c) {
    switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "<br/>"; break;
        default: out += c;
    }
}

// The position of the closing `marker` after `from`, skipping escaped characters; npos when
// there is none.
std::size_t closing(std::string_view text, std::size_t from, std::string_view marker) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && isAsciiPunctuation(text[i + 1])) {
            ++i;
            continue;
        }
        if (text.substr(i, marker.size()) == marker) return i;
    }
    return std::string_view::npos;
}

// Plain text with its backslash escapes taken as the marks they stand for.
void appendText(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && isAsciiPunctuation(text[i + 1])) ++i;
        appendEscaped(out, text[i]);
    }
}

}  // namespace

std::string inlineMarkdownHtml(std::string_view text, InlineSpans spans) {
    // HTML folds runs of spaces into one; pre-wrap keeps them as written.
    std::string out = "<span style=\"white-space:pre-wrap\">";
    std::size_t plainStart = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\\' && i + 1 < text.size() && isAsciiPunctuation(text[i + 1])) {
            i += 2;
            continue;
        }
        const bool bold = text.substr(i, 2) == "**";
        const bool code = !bold && spans == InlineSpans::boldAndCode && text[i] == '`';
        if (!bold && !code) {
            ++i;
            continue;
        }
        const std::string_view marker = bold ? "**" : "`";
        const std::size_t end = closing(text, i + marker.size(), marker);
        // An empty span is passed over like a missing partner. In "****a**" the first pair closes
        // at once, so the scan moves to the second pair, which gives "**" as text and then a bold
        // "a".
        if (end == std::string_view::npos || end == i + marker.size()) {
            i += marker.size();
            continue;
        }
        appendText(out, text.substr(plainStart, i - plainStart));
        const std::string_view inner = text.substr(i + marker.size(), end - i - marker.size());
        if (bold) {
            out += "<b>";
            appendText(out, inner);
            out += "</b>";
        } else {
            // Code keeps its backslashes, as code spans do.
            out += "<code>";
            for (const char c : inner) appendEscaped(out, c);
            out += "</code>";
        }
        i = end + marker.size();
        plainStart = i;
    }
    appendText(out, text.substr(plainStart));
    out += "</span>";
    return out;
}

std::string escapeInlineMarkdown(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The backslash itself is escaped too, or one already in the text would join with the next
        // mark and vanish. HTML characters are left for inlineMarkdownHtml to escape.
        if (c == '\\' || c == '*' || c == '`') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace zentor
