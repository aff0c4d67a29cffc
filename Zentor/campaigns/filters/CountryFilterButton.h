#pragma once

#include <QPointer>
#include <QToolButton>

#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace zentor {

class CampaignsFilters;
class CampaignsTree;

// The country filter of the campaign list: a button naming the selected target countries
// that opens, below itself, a popover with a checkbox per country of the loaded campaigns,
// "All countries", a search field from 13 countries on, and "Select all" and "Clear". It
// writes only the country set of the filters; an empty set means every country.
class CountryFilterButton : public QToolButton {
    Q_OBJECT

public:
    // `localeId` names the countries (ICU; "" for the user's locale).
    CountryFilterButton(CampaignsFilters& filters, const CampaignsTree& tree, QWidget* parent = nullptr,
                        std::string localeId = {});

    // The caption: "All countries", one or two names, or "<count> countries".
    QString title() const;

    // The popover and its parts; null until it first opens. The search field only exists
    // while there are 13 countries or more.
    QFrame* popover() const;
    QLineEdit* searchField() const { return search_; }
    QCheckBox* allBox() const { return all_; }
    const std::vector<QCheckBox*>& countryBoxes() const { return boxes_; }
    QLabel* noMatchLabel() const { return noMatch_; }
    QPushButton* selectAllButton() const { return selectAll_; }
    QPushButton* clearButton() const { return clear_; }

    QSize sizeHint() const override;

private:
    void follow();
    void togglePopover();
    void buildPopover();
    // The search field and the country list for the model's countries and the search.
    void rebuildContent();
    void rebuildList();
    // The checkboxes and "Clear" as the selection stands.
    void syncChecks();
    void select(std::set<std::string> codes);

    CampaignsFilters& filters_;
    const CampaignsTree& tree_;
    std::string localeId_;
    // Kept while the view lives, also while the popover is closed.
    QString searchText_;
    QLabel* glyph_ = nullptr;
    QLabel* caption_ = nullptr;
    QLabel* chevron_ = nullptr;
    QPointer<QFrame> popover_;
    QLineEdit* search_ = nullptr;
    QCheckBox* all_ = nullptr;
    QVBoxLayout* list_ = nullptr;
    std::vector<QCheckBox*> boxes_;
    QLabel* noMatch_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QPushButton* clear_ = nullptr;
    std::vector<std::string> shownCountries_;
};

}  // namespace zentor
