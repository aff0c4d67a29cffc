#include "ZentorCore/platform/BundleInfo.h"

#include "ZentorCore/platform/BundleInfoValues.h"

namespace zentor {

BundleInfo BundleInfo::current() {
    return BundleInfo{bundle_values::identifier, bundle_values::displayName, bundle_values::version,
                      bundle_values::build};
}

}  // namespace zentor
