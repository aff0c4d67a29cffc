#pragma once

#include <QString>
#include <QStringList>

class QFontMetrics;

namespace zentor {

// `items` joined by `separator` when that fits `width`; otherwise as many whole items as fit,
// followed by the separator and "…" ("ES, IT, …"), and at least the first. A list of codes is
// shortened by whole codes: eliding letters would turn "JP" into something that reads as
// another code.
QString fittedList(const QStringList& items, const QString& separator, const QFontMetrics& metrics, int width);

}  // namespace zentor
