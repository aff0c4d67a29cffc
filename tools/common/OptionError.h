#pragma once

#include "ZentorCore/platform/Error.h"

namespace zentor::tools {

// A command line a stand-in server cannot run with; the text says which option and why.
class OptionError : public Error {
public:
    using Error::Error;
};

}  // namespace zentor::tools
