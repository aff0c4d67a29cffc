/*
 * Turns an optional amount into Qt text, with the caller's mark for an absent one.
 */
#include "Zentor/look/MoneyText.h"

#include "ZentorCore/platform/MoneyFormat.h"

namespace zentor {

QString moneyText(const std::optional<Money>& money, const QString& missing) {
    return money ? QString::fromStdString(formatMoney(money->amount, money->currency)) : missing;
}

}  // namespace zentor
