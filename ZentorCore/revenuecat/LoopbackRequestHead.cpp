#include "ZentorCore/revenuecat/LoopbackRequestHead.h"

namespace zentor {

RequestHeadProgress requestHeadProgress(std::string_view received) {
    for (std::size_t i = 0; i < received.size(); ++i) {
        const auto byte = static_cast<unsigned char>(received[i]);
        if (byte == '\r') {
            // A CR begins a line end; the LF may still be on its way.
            if (i + 1 == received.size()) return RequestHeadProgress::incomplete;
            if (received[i + 1] != '\n') return RequestHeadProgress::malformed;
            if (received.substr(i, 4) == "\r\n\r\n") return RequestHeadProgress::complete;
            ++i;  // the LF of this line end
            continue;
        }
        const bool printable = byte >= 0x20 && byte < 0x7f;
        if (!printable && byte != '\t') return RequestHeadProgress::malformed;  // a bare LF among them
    }
    return RequestHeadProgress::incomplete;
}

}  // namespace zentor
