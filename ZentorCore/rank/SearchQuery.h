#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentor {

// The one search rule of the application: the typed text becomes folded terms, and a row
// matches when every term occurs somewhere in its text. Matching ignores case, diacritics
// and character width, reads the Turkish İ and ı as i, and keeps a quoted phrase together.
class SearchQuery {
public:
    SearchQuery() = default;
    explicit SearchQuery(std::string_view text);

    // Each term already folded, in the order typed; none is empty or holds a line feed.
    const std::vector<std::string>& terms() const { return terms_; }

    // Lower case, no diacritics, ordinary widths. Pure ASCII only lower-cases A to Z.
    static std::string fold(std::string_view text);

    // `foldedText` went through fold(); true when every term occurs in it (true with no terms).
    bool matchesFolded(std::string_view foldedText) const;

    // Folds the six texts joined by line feeds (the empty ones after the first skipped), so a
    // term has to occur inside one of them.
    bool matches(std::string_view a, std::string_view b, std::string_view c, std::string_view d, std::string_view e,
                 std::string_view f) const;
    // The folded text matches() searches, for callers that search the same texts many times.
    static std::string foldedSearchText(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                                        std::string_view e, std::string_view f);

private:
    std::vector<std::string> terms_;
};

}  // namespace zentor
