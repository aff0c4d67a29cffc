#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace zentor {

class AppSession;
class CreateCampaignPicker;
class CreateCard;
class CreateFlow;
class CreateKeywordPreview;
class CreateListStats;
class CreatePasteBox;
class CreateSheetModel;
class CreateShell;
class NameMask;

// What the four create sheets share: a shell around the sheet's form and review, a flow the
// session keeps until its run has ended, and the model whose derivation the shell shows. The
// sheet itself only lays out its form and refills it from the model.
class CreateSheet : public QWidget {
    Q_OBJECT

public:
    ~CreateSheet() override;

    CreateShell* shell() const { return shell_; }
    CreateFlow* flow() const;
    CreateSheetModel* sheetModel() const;

signals:
    // "Cancel" or "Done".
    void closeRequested();

protected:
    CreateSheet(AppSession* session, NameMask* mask, QWidget* parent);

    // Puts the form and review into the shell and follows `model` from now on.
    void attach(CreateSheetModel* model, const QString& title, const QString& sentence, QWidget* form, QWidget* review);
    // Shows the model's derivation in the sheet's own parts.
    virtual void refill() = 0;

    // The error of a load that failed, with its "Try Again" button; hidden until shown.
    struct LoadFailure {
        QWidget* row = nullptr;
        QLabel* text = nullptr;
        QPushButton* retry = nullptr;
    };
    LoadFailure makeLoadFailure(QWidget* parent);

    // The "Campaign" row of the sheets that add to an existing campaign, into `card`; a pick
    // goes to `chosen`.
    CreateCampaignPicker* addCampaignRow(CreateCard* card, std::function<void(std::optional<std::int64_t>)> chosen);

    // A pasted list's column: the box, then its statistics.
    static QVBoxLayout* listColumn(QWidget* holder, CreatePasteBox* box, CreateListStats* stats);

    // The review of a pasted list: the preview, then a card with the statistics, after `first`.
    struct ListReview {
        QWidget* widget = nullptr;
        CreateKeywordPreview* preview = nullptr;
        CreateCard* statsCard = nullptr;
        CreateListStats* stats = nullptr;
    };
    ListReview makeListReview(QWidget* first = nullptr);

    AppSession* session_;
    NameMask* mask_;

private:
    void apply();

    CreateShell* shell_ = nullptr;
    QPointer<CreateFlow> flow_;
    QPointer<CreateSheetModel> model_;
};

}  // namespace zentor
