#pragma once

#include <QWidget>

namespace zentor {

// The settings window's RevenueCat tab. Its content comes with the RevenueCat connection.
class RevenueCatSettingsView : public QWidget {
    Q_OBJECT

public:
    explicit RevenueCatSettingsView(QWidget* parent = nullptr);
};

}  // namespace zentor
