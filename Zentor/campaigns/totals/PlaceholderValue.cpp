#include "Zentor/campaigns/totals/PlaceholderValue.h"

#include <QGridLayout>

#include "Zentor/campaigns/totals/LoadingValue.h"

namespace zentor {

PlaceholderValue::PlaceholderValue(QWidget* value, bool placeholder, QWidget* parent)
    : QWidget(parent), value_(value), loading_(new LoadingValue(this)), placeholder_(placeholder) {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Both in one cell: the cell is as large as the larger of the two.
    layout->addWidget(value_, 0, 0);
    layout->addWidget(loading_, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    QSizePolicy policy = value_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    value_->setSizePolicy(policy);
    value_->setVisible(!placeholder);
    loading_->setVisible(placeholder);
}

}  // namespace zentor
