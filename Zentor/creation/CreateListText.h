#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "ZentorCore/creation/CreateSheetText.h"

class QLabel;
class QLayout;
class QVBoxLayout;
class QWidget;

namespace zentor {

class LookWidget;

namespace CreateListText {

// A plain label at `size` points that never wraps (names and keywords are shown literally).
QLabel* line(const QString& text, double size, QWidget* parent);
// "… and N more" in the caption font and the secondary colour.
QLabel* moreLine(const QString& text, QWidget* parent);
// Adds a line for each shown entry and the more line, records their texts in `texts`, and
// gives the entries' labels (not the more line's).
QList<QLabel*> addShown(QVBoxLayout* column, const CreateSheetText::Shown& shown, double size, QWidget* parent,
                        QStringList& texts);
// Removes and deletes everything a layout holds, so that it can be filled anew.
void clear(QLayout* layout);

}  // namespace CreateListText

}  // namespace zentor
