/*
 * Encodes table cells as CSV text and builds the name of the exported file. Every value, header
 * names included, passes through field(), which first defuses formulas in text cells and then
 * quotes. Number cells skip the defusing, so a negative amount keeps its minus sign and stays a
 * number.
 */
#include "ZentorCore/drill/CSV.h"

#include "ZentorCore/platform/NumberText.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace zentor::CSV {

namespace {

bool startsLikeAFormula(std::string_view text) {
    if (text.empty()) return false;
    switch (text.front()) {
        case '=':
        case '+':
        case '-':
        case '@':
        case '\t':
        case '\r': return true;
        default: return false;
    }
}

// Collects runs of letters and numbers and joins them with a hyphen: "Foo & Bar 2" becomes
// "Foo-Bar-2". Runs are joined only when non-empty, so there are no leading, trailing or doubled
// hyphens.
std::string slug(std::string_view text) {
    std::string result;
    std::string piece;
    auto flush = [&] {
        if (piece.empty()) return;
        if (!result.empty()) result += '-';
        result += piece;
        piece.clear();
    };
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    auto length = static_cast<std::int32_t>(text.size());
    std::int32_t offset = 0;
    while (offset < length) {
        std::int32_t start = offset;
        UChar32 c = 0;
        U8_NEXT(bytes, offset, length, c);
        // U8_NEXT gives a negative code point for ill-formed UTF-8, which therefore ends a run
        // like punctuation does.
        bool keep = c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
        if (keep) {
            piece.append(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(offset - start)));
        } else {
            flush();
        }
    }
    flush();
    return result.empty() ? "app" : result;
}

}  // namespace

std::string field(const Cell& cell) {
    std::string value = cell.value;
    // Comes before quoting so that the apostrophe lands inside the quotes: =A,B becomes "'=A,B".
    if (!cell.isNumber && startsLikeAFormula(value)) value.insert(value.begin(), '\'');
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string quoted = "\"";
    for (char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string encode(const std::vector<std::string>& header, const std::vector<std::vector<Cell>>& rows) {
    std::string out = "\xEF\xBB\xBF";
    // Generic because header names are plain strings; they convert implicitly to text cells on the
    // way into field().
    auto writeLine = [&](const auto& values) {
        bool first = true;
        for (const auto& value : values) {
            if (!first) out += ',';
            first = false;
            out += field(value);
        }
        out += "\r\n";
    };
    writeLine(header);
    for (const auto& row : rows) writeLine(row);
    return out;
}

Cell number(const Decimal& value, int places) { return number(value.toDouble(), places); }

Cell number(double value, int places) { return Cell(formatFixed(value, places), true); }

std::string fileName(std::string_view appName, std::string_view screenName, std::string_view start,
                     std::string_view end) {
    std::string name = "Vantiro-" + slug(appName) + "-" + slug(screenName) + "-";
    name.append(start).append("_").append(end).append(".csv");
    return name;
}

}  // namespace zentor::CSV
