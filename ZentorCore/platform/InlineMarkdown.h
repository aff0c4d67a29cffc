#pragma once

#include <string>
#include <string_view>

namespace zentor {

// The inline styling of the application's own sentences: "**bold**" and, where asked for,
// "`code`". Everything else is text: no links, no HTML, no list markers or headings; a
// backslash before an ASCII punctuation mark stands for that mark. The result is rich text
// for a label, escaped, with spaces and line breaks kept as written. A "**" or "`" without
// its partner is shown as it is.
enum class InlineSpans { bold, boldAndCode };
std::string inlineMarkdownHtml(std::string_view text, InlineSpans spans = InlineSpans::bold);

// Outside text (a bundle id, an API's message) made safe to join such a sentence: every
// character the styling reads is escaped with a backslash, so it shows as typed.
std::string escapeInlineMarkdown(std::string_view text);

}  // namespace zentor
