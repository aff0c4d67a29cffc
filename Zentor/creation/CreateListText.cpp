#include "Zentor/creation/CreateListText.h"

#include <QLabel>
#include <QVBoxLayout>

#include "Zentor/look/PlainColors.h"
#include "Zentor/look/ViewParts.h"

namespace zentor::CreateListText {

QLabel* line(const QString& text, double size, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setFont(pixelFont(size));
    label->setWordWrap(false);
    label->setObjectName(QStringLiteral("createListLine"));
    return label;
}

QLabel* moreLine(const QString& text, QWidget* parent) {
    QLabel* label = plainLabel(text, parent);
    label->setObjectName(QStringLiteral("createMoreLine"));
    label->setFont(pixelFont(11));
    setTextColor(label, PlainColors::secondary(parent));
    return label;
}

QList<QLabel*> addShown(QVBoxLayout* column, const CreateSheetText::Shown& shown, double size, QWidget* parent,
                        QStringList& texts) {
    QList<QLabel*> labels;
    for (const std::string& text : shown.lines) {
        texts << QString::fromStdString(text);
        labels << line(texts.back(), size, parent);
        column->addWidget(labels.back());
    }
    if (shown.more) {
        texts << QString::fromStdString(*shown.more);
        column->addWidget(moreLine(texts.back(), parent));
    }
    return labels;
}

void clear(QLayout* layout) {
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

}  // namespace zentor::CreateListText
