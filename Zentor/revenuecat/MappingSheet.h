#pragma once

#include <QPointer>

#include "Zentor/revenuecat/MappingChoices.h"
#include "Zentor/revenuecat/PromotedApp.h"
#include "Zentor/revenuecat/RevenueCatSheet.h"

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zentor {

class AppIconSource;
class RevenueCatCatalog;

// The sheet in which the user maps one promoted app: automatic matching, one of the App Store
// apps the connection reaches, or no RevenueCat. Nothing is stored before Save, which saves
// the marked row in the catalog and closes the sheet; Cancel closes it. The list follows
// the directory and Hide Names while the sheet is open.
class MappingSheet : public RevenueCatSheet {
    Q_OBJECT

public:
    MappingSheet(PromotedApp app, RevenueCatCatalog* catalog, NameMask* mask, AppIconSource* icons, AppLook look,
                 QWidget* parent = nullptr);

    const PromotedApp& app() const { return app_; }
    // The value of the marked row: "auto", "none" or project id "/" app id.
    const std::string& selection() const { return selection_; }
    // The values of the rows shown, in order.
    std::vector<std::string> rowValues() const;
    // The button of the row with this value; null when it is not shown.
    QPushButton* rowButton(const std::string& value) const;

    QLabel* nameLabel() const { return name_; }
    QLabel* bundleLabel() const { return bundle_; }
    QLineEdit* searchField() const { return search_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* saveButton() const { return save_; }

    void save();

private:
    void refresh();
    void rebuildRows();

    PromotedApp app_;
    QPointer<RevenueCatCatalog> catalog_;
    QPointer<NameMask> mask_;
    std::string selection_;
    std::vector<MappingChoices::Row> rows_;

    QLabel* name_ = nullptr;
    QLabel* bundle_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* list_ = nullptr;
    QVBoxLayout* listColumn_ = nullptr;
    std::vector<QPushButton*> rowButtons_;
    QPushButton* cancel_ = nullptr;
    QPushButton* save_ = nullptr;
};

}  // namespace zentor
