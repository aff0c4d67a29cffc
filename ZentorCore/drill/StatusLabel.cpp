/*
 * Turns a row's status word and state into the label and symbol name of its chip. The word decides
 * whether the label follows the state or is just tidied up, while the symbol follows the state
 * alone.
 */
#include "ZentorCore/drill/StatusLabel.h"

#include "ZentorCore/platform/Unicode.h"
#include "ZentorCore/rank/CountryMatchText.h"

namespace zentor {

std::string statusWords(std::string_view status) {
    std::string spaced(status);
    for (char& c : spaced) {
        if (c == '_') c = ' ';
    }
    std::string text;
    std::size_t start = 0;
    // Splits at each single space, so "ON__HOLD" has an empty middle piece and keeps both spaces.
    // After a trailing "_", start equals the size, where substr still gives an empty piece.
    while (start <= spaced.size()) {
        std::size_t end = spaced.find(' ', start);
        if (end == std::string::npos) end = spaced.size();
        text += capitalizedMatchType(spaced.substr(start, end - start));
        if (end < spaced.size()) text += ' ';
        start = end + 1;
    }
    return text;
}

std::string statusChipLabel(RowState state, std::string_view status) {
    const auto byState = [state](const char* running) -> std::string {
        switch (state) {
            case RowState::running: return running;
            case RowState::paused: return "Paused";
            case RowState::onHold: return "On hold";
        }
        return running;
    };
    if (equalUppercased(status, "ENABLED")) return byState("Enabled");
    // The word only picks the label for the running state: "PAUSED" on a running row reads
    // "Running".
    if (equalUppercased(status, "RUNNING") || equalUppercased(status, "PAUSED") || equalUppercased(status, "ON_HOLD")) {
        return byState("Running");
    }
    return statusWords(status);
}

std::string statusChipSymbol(RowState state) {
    switch (state) {
        case RowState::running: return "play.fill";
        case RowState::paused: return "pause.fill";
        case RowState::onHold: return "exclamationmark.triangle.fill";
    }
    return "play.fill";
}

}  // namespace zentor
