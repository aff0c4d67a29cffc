#pragma once

namespace zentor::SupportConfig {

// The support e-mail address: the mail link's recipient, shown in the settings window.
inline constexpr const char* email = "support@vantiro.app";

}  // namespace zentor::SupportConfig
