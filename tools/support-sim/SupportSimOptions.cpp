#include "tools/support-sim/SupportSimOptions.h"

#include "ZentorCore/platform/NumberText.h"

namespace zentor::supportsim {

std::optional<ScheduledAnswer> parseAnswerFault(std::string_view text) {
    const auto equals = text.find('=');
    const std::string_view kind = text.substr(0, equals);
    std::optional<std::int64_t> value;
    if (equals != std::string_view::npos) {
        value = parseInt(text.substr(equals + 1));
        if (!value) return std::nullopt;
    }
    if (kind == "late") {
        if (!value || *value < 0 || *value > 600000) return std::nullopt;
        return ScheduledAnswer{AnswerFault::late, static_cast<int>(*value)};
    }
    if (kind == "5xx") {
        const std::int64_t status = value.value_or(500);
        if (status < 500 || status > 599) return std::nullopt;
        return ScheduledAnswer{AnswerFault::serverError, static_cast<int>(status)};
    }
    if (value) return std::nullopt;
    if (kind == "429") return ScheduledAnswer{AnswerFault::tooMany, 0};
    if (kind == "201") return ScheduledAnswer{AnswerFault::created, 0};
    if (kind == "malformed") return ScheduledAnswer{AnswerFault::malformed, 0};
    return std::nullopt;
}

std::string usageText() {
    return "usage: support-sim [--port N] [--always KIND] [--at N:KIND ...]\n"
           "  --port N        port on 127.0.0.1 (0, the default, picks a free one)\n"
           "  --always KIND   every request is answered as KIND\n"
           "  --at N:KIND     request N (counted from 1) is answered as KIND (repeatable)\n"
           "  KIND: late=MS (the normal answer after MS milliseconds), 429, 5xx[=STATUS], 201,\n"
           "        malformed (200 with a body that is not JSON)\n"
           "POST /feedback and /crash answer {\"ok\":true,\"id\":...}; a crash whose reportId was\n"
           "accepted before gets {\"duplicate\":true}; a body that is not UTF-8 JSON gets 400.\n";
}

SupportSimOptions parseOptions(const std::vector<std::string>& arguments) {
    SupportSimOptions options;
    for (std::size_t i = 0; i < arguments.size(); i += 2) {
        const std::string& option = arguments[i];
        if (i + 1 >= arguments.size()) throw OptionError(option + " needs a value");
        const std::string& value = arguments[i + 1];
        if (option == "--port") {
            const auto port = parseInt(value);
            if (!port || *port < 0 || *port > 65535)
                throw OptionError("--port takes a whole number from 0 to 65535, not \"" + value + "\"");
            options.port = static_cast<int>(*port);
        } else if (option == "--always") {
            const auto answer = parseAnswerFault(value);
            if (!answer) throw OptionError("--always: unknown answer \"" + value + "\"");
            options.always = *answer;
        } else if (option == "--at") {
            const auto colon = value.find(':');
            const auto number = parseInt(std::string_view(value).substr(0, colon));
            const auto answer = colon == std::string::npos ? std::nullopt : parseAnswerFault(value.substr(colon + 1));
            if (!number || *number < 1 || !answer) throw OptionError("--at takes N:KIND, not \"" + value + "\"");
            options.scheduled[*number] = *answer;
        } else {
            throw OptionError("unknown option " + option);
        }
    }
    return options;
}

}  // namespace zentor::supportsim
