#include "Zentor/revenuecat/model/RevenueCatModel.h"

#include "ZentorCore/platform/ErrorPtr.h"

namespace zentor {

namespace {

// No key and no sign-in are kept yet: the campaigns see RevenueCat as not connected and never
// ask for more.
class NoConnection : public RevenueCatConnection {
public:
    bool connected() override { return false; }
    RevenueCatChoice choice(const std::string&) override { return RevenueCatChoice::none(); }
    RevenueCatDirectory directory(std::stop_token) override { throw Error("RevenueCat is not connected."); }
    RevenueCatAttribution attribution(const RevenueCatTarget&, const std::string&, const std::string&,
                                      std::stop_token) override {
        throw Error("RevenueCat is not connected.");
    }
    std::map<RevenueCatKeywordKey, AttributedMetrics> campaignKeywords(const RevenueCatTarget&, const std::string&,
                                                                       const std::string&, const std::string&,
                                                                       const std::vector<std::string>&,
                                                                       std::stop_token) override {
        throw Error("RevenueCat is not connected.");
    }
    std::string message(const std::exception_ptr& error) override {
        return errorDescription(error, "RevenueCat could not be read.");
    }
    std::string details(const std::exception_ptr&) override { return {}; }
};

}  // namespace

RevenueCatModel::RevenueCatModel(QObject* parent)
    : QObject(parent), connection_(std::make_shared<NoConnection>()) {}

}  // namespace zentor
