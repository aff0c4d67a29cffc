#pragma once

#include <string_view>

namespace zentor {

// How far the bytes a loopback client has sent make an HTTP request head.
enum class RequestHeadProgress {
    // No blank line yet, and every byte so far could still belong to a head.
    incomplete,
    // A head ended by a blank line ("\r\n\r\n"), all of it printable ASCII, tabs and CR LF.
    complete,
    // No valid head can follow: a byte outside printable ASCII, tab and CR LF (TLS, another
    // protocol), or a line end other than CR LF.
    malformed,
};

// Looks only at the head: what follows its blank line is not checked.
RequestHeadProgress requestHeadProgress(std::string_view received);

}  // namespace zentor
