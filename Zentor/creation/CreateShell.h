#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include "Zentor/creation/model/CreateFlow.h"
#include "Zentor/look/LookWidget.h"
#include "ZentorCore/creation/CreationPlan.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace zentor {

class AppSession;
class BusySpinner;
class CreateCard;
class CreateResultView;
class CreateSymbolLabel;
class NameMask;

// The frame every create sheet shares: a header (title, sentence, test-mode notice), the step
// chips, the scrolling content of the step and a footer with a status and the step's buttons.
// The sheet gives its form, its own review content, the plan its form makes now (none while
// incomplete), the hint for an incomplete form, the create button's text and the account
// currency; the shell adds the spending banners, the review text, the worst-case spend and
// the problems, shows the result, and starts the flow's run. Nothing is sent before the
// create button on the review step.
//
// "Cancel" and "Done" ask the sheet to close (closeRequested). The step's default button takes
// Return inside a dialog; no other button is a default one. Escape cancels on the form only.
class CreateShell : public LookWidget {
    Q_OBJECT

public:
    CreateShell(AppSession* session, CreateFlow* flow, NameMask* mask, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setSentence(const QString& sentence);
    // The sheet's form and its own review content; the shell takes them over.
    void setForm(QWidget* form);
    void setReview(QWidget* review);
    void setPlan(const std::optional<CreationPlan>& plan);
    void setFormHint(const QString& hint);
    void setCreateTitle(const QString& title);
    void setCurrency(const std::optional<std::string>& currency);

    const std::optional<CreationPlan>& plan() const { return plan_; }
    // The validator's problems of the plan and currency; none without a plan.
    std::vector<std::string> problems() const;
    // Escape closes the sheet only on the form step.
    bool escapeCancels() const;
    // The create button: runs the flow with the plan of this moment.
    void create();
    // Gives keyboard focus to the first field of the form that can take it, as the sheet opens.
    void focusFirstField();
    // Everything that takes Tab, in the order Tab visits it.
    QList<QWidget*> tabOrder() const;

    // What shows, for tests and grabs.
    QLabel* titleLabel() const { return title_; }
    CreateSymbolLabel* testModeLabel() const { return testMode_; }
    // The footer's switch of the root model's test mode; none without a model.
    QCheckBox* testModeSwitch() const { return testSwitch_; }
    QStringList chipTexts() const;
    QLabel* statusLabel() const { return status_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* reviewButton() const { return review_; }
    QPushButton* backButton() const { return back_; }
    QPushButton* createButton() const { return create_; }
    QPushButton* copyButton() const { return copy_; }
    QPushButton* doneButton() const { return done_; }
    QWidget* spendBanner() const { return spendBanner_; }
    QWidget* liveBanner() const { return liveBanner_; }
    QStringList reviewLines() const { return reviewLines_; }
    QString worstCaseText() const;
    // The problems card's lines ("• …"), the more line last; empty when it is hidden.
    QStringList problemLines() const { return problemLines_; }
    CreateResultView* resultView() const { return result_; }
    QScrollArea* scrollArea() const { return scroll_; }
    bool createIsDestructive() const;

signals:
    void closeRequested();

protected:
    void lookChangedEvent() override;

private:
    void buildHeader(QVBoxLayout* column);
    void buildFooter();
    void placeFooter();
    void showStep();
    // Scrolls a step just moved to back to its top and gives it the focus.
    void openStep(CreateFlow::Step step);
    void rebuildReview();
    void updateFooter();
    void styleButtons();
    // Tab follows the content top to bottom, then the footer.
    void orderTabs();
    bool testMode() const;
    // The mode of the run once one has started (it keeps it), before that the flag as it is.
    bool shownTestMode() const;

    QPointer<AppSession> session_;
    QPointer<CreateFlow> flow_;
    NameMask* mask_;
    std::optional<CreationPlan> plan_;
    QString formHint_;
    QString createTitle_ = QStringLiteral("Create");
    std::optional<std::string> currency_;

    QLabel* title_ = nullptr;
    QLabel* sentence_ = nullptr;
    CreateSymbolLabel* testMode_ = nullptr;
    QCheckBox* testSwitch_ = nullptr;
    std::vector<QLabel*> chips_;
    QScrollArea* scroll_ = nullptr;
    QWidget* formPage_ = nullptr;
    QWidget* reviewPage_ = nullptr;
    QVBoxLayout* reviewColumn_ = nullptr;
    QWidget* reviewContent_ = nullptr;
    QPointer<QWidget> sheetReview_;
    CreateResultView* result_ = nullptr;
    QWidget* spendBanner_ = nullptr;
    QWidget* liveBanner_ = nullptr;
    CreateCard* summary_ = nullptr;
    CreateCard* problemsCard_ = nullptr;
    QLabel* worstCase_ = nullptr;
    QStringList reviewLines_;
    QStringList problemLines_;

    QVBoxLayout* outer_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* footerStatus_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* buttons_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QPushButton* review_ = nullptr;
    QPushButton* back_ = nullptr;
    QPushButton* create_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* done_ = nullptr;
    BusySpinner* spinner_ = nullptr;
    std::optional<AppLook> footerLook_;
    std::optional<CreateFlow::Step> shownStep_;
};

}  // namespace zentor
