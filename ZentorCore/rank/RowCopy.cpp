#include "ZentorCore/rank/RowCopy.h"

#include "ZentorCore/platform/Unicode.h"

#include <set>

namespace zentor::RowCopy {

std::string clean(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            out += ' ';
            ++i;
        } else if (c == '\t' || c == '\n' || c == '\r') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string tsv(const std::vector<std::string>& cells) {
    std::string out;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) out += '\t';
        out += clean(cells[i]);
    }
    return out;
}

std::string table(const std::optional<std::vector<std::string>>& header,
                  const std::vector<std::vector<std::string>>& rows) {
    std::vector<std::string> out;
    if (header) out.push_back(tsv(*header));
    for (const auto& row : rows) out.push_back(tsv(row));
    std::string text;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i > 0) text += '\n';
        text += out[i];
    }
    return text;
}

std::string lines(const std::vector<std::string>& texts) {
    std::string out;
    bool first = true;
    for (const auto& text : texts) {
        std::string cleaned = clean(text);
        if (cleaned.empty()) continue;
        if (!first) out += '\n';
        out += cleaned;
        first = false;
    }
    return out;
}

std::string uniqueLines(const std::vector<std::string>& texts) {
    std::set<std::string> seen;
    std::vector<std::string> kept;
    for (const auto& text : texts) {
        if (seen.insert(composedText(text)).second) kept.push_back(text);
    }
    return lines(kept);
}

}  // namespace zentor::RowCopy
