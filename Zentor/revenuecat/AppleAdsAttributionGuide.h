#pragma once

#include "Zentor/revenuecat/RevenueCatSheet.h"

#include <string>

class QPushButton;

namespace zentor {

// The help sheet "Connect Apple Ads to RevenueCat": the SDK call to add to the app (with a
// button that copies it), the Apple AdServices integration and its Advanced mode in each
// RevenueCat project, and the wait for the first numbers. It reads no model; it only puts
// the SDK call on the clipboard and opens RevenueCat's pages in the browser.
class AppleAdsAttributionGuide : public RevenueCatSheet {
    Q_OBJECT

public:
    static constexpr const char* sdkCall = "Purchases.shared.attribution.enableAdServicesAttributionTokenCollection()";
    static constexpr int width = 520;
    static constexpr int height = 470;

    explicit AppleAdsAttributionGuide(AppLook look, QWidget* parent = nullptr);

    // "Copy" until the first copy, then "Copied" while the sheet stays open.
    static std::string copyButtonText(bool copied);

    bool copied() const { return copied_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* doneButton() const { return done_; }

private:
    void copy();

    bool copied_ = false;
    QPushButton* copy_ = nullptr;
    QPushButton* done_ = nullptr;
};

}  // namespace zentor
