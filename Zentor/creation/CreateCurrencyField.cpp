#include "Zentor/creation/CreateCurrencyField.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Zentor/creation/CreateTextField.h"
#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"

namespace zentor {

CreateCurrencyField::CreateCurrencyField(QWidget* parent)
    : LookWidget(parent),
      known_(plainLabel(QString(), this)),
      field_(new CreateTextField(QStringLiteral("USD"), 60, this)) {
    setObjectName(QStringLiteral("createCurrencyField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(known_);
    row->addWidget(field_);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(field_, &CreateTextField::textEdited, this, &CreateCurrencyField::typedEdited);
    setKnown(std::nullopt);
    lookChangedEvent();
}

void CreateCurrencyField::setKnown(const std::optional<QString>& known) {
    known_->setText(known.value_or(QString()));
    known_->setVisible(known.has_value());
    field_->setVisible(!known.has_value());
}

QString CreateCurrencyField::typed() const { return field_->text(); }

void CreateCurrencyField::setTyped(const QString& typed) { field_->setText(typed); }

void CreateCurrencyField::lookChangedEvent() { setTextColor(known_, PlainColors::secondary(this)); }

}  // namespace zentor
