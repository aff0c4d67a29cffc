#pragma once

#include <QString>

#include "Zentor/look/LookWidget.h"

#include <optional>

class QLabel;

namespace zentor {

class CreateTextField;

// The currency of budgets and bids: the account's currency as plain secondary text when it is
// known, else a 60-point field (prompt "USD") for the user to type one. What is typed is the
// sheet's to read.
class CreateCurrencyField : public LookWidget {
    Q_OBJECT

public:
    explicit CreateCurrencyField(QWidget* parent = nullptr);

    // Shows the known currency, or the field when there is none; the typed text is kept.
    void setKnown(const std::optional<QString>& known);
    QString typed() const;
    void setTyped(const QString& typed);
    QLabel* knownLabel() const { return known_; }
    CreateTextField* field() const { return field_; }

signals:
    void typedEdited(const QString& typed);

protected:
    void lookChangedEvent() override;

private:
    QLabel* known_;
    CreateTextField* field_;
};

}  // namespace zentor
