#pragma once

#include <QString>

#include "ZentorCore/api/Money.h"

#include <optional>

namespace zentor {

// An API amount that may be missing, as a label or cell shows it: formatMoney of its amount and
// currency, or `missing` (an en dash unless the screen uses another mark) when there is none.
QString moneyText(const std::optional<Money>& money, const QString& missing = QStringLiteral("\u2013"));

}  // namespace zentor
