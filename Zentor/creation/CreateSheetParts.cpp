#include "Zentor/creation/CreateSheetParts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "Zentor/creation/CreateCurrencyField.h"
#include "Zentor/creation/CreatePasteBox.h"
#include "Zentor/creation/CreateTextField.h"

namespace zentor::CreateSheetParts {

CreateTextField* textField(const QString& prompt, int width, const std::string& text, QWidget* parent,
                           TextEdited edited) {
    auto* field = new CreateTextField(prompt, width, parent);
    field->setText(QString::fromStdString(text));
    QObject::connect(field, &CreateTextField::textEdited, parent,
                     [edited = std::move(edited)](const QString& now) { edited(now.toStdString()); });
    return field;
}

CreatePasteBox* pasteBox(int minHeight, const std::string& text, QWidget* parent, TextEdited edited) {
    auto* box = new CreatePasteBox(minHeight, parent);
    box->setText(QString::fromStdString(text));
    QObject::connect(box, &CreatePasteBox::textEdited, parent,
                     [edited = std::move(edited)](const QString& now) { edited(now.toStdString()); });
    return box;
}

CreateCurrencyField* currencyField(const std::string& typed, QWidget* parent, TextEdited edited) {
    auto* field = new CreateCurrencyField(parent);
    field->setTyped(QString::fromStdString(typed));
    QObject::connect(field, &CreateCurrencyField::typedEdited, parent,
                     [edited = std::move(edited)](const QString& now) { edited(now.toStdString()); });
    return field;
}

QWidget* row(std::initializer_list<QWidget*> widgets, QWidget* parent, int spacing, Qt::Alignment alignment) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget* widget : widgets) layout->addWidget(widget, 0, alignment);
    layout->addStretch(1);
    return holder;
}

QWidget* toggle(bool on, QWidget* parent, std::function<void(bool)> toggled) {
    auto* box = new QCheckBox(parent);
    box->setChecked(on);
    QObject::connect(box, &QCheckBox::toggled, parent, std::move(toggled));
    return box;
}

QWidget* segments(const QString& title, const QStringList& labels, int current, QWidget* parent,
                  std::function<void(int)> chosen) {
    auto* holder = new QWidget(parent);
    holder->setAccessibleName(title);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(holder);
    group->setExclusive(true);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(labels[i], holder);
        button->setObjectName(QStringLiteral("segment%1").arg(i));
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setChecked(i == current);
        group->addButton(button, i);
        layout->addWidget(button);
    }
    holder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    QObject::connect(group, &QButtonGroup::idClicked, holder, std::move(chosen));
    return holder;
}

QWidget* matchPicker(KeywordMatchType current, QWidget* parent, std::function<void(KeywordMatchType)> chosen) {
    return segments(QStringLiteral("Match"), {QStringLiteral("Exact"), QStringLiteral("Broad")},
                    current == KeywordMatchType::exact ? 0 : 1, parent, [chosen = std::move(chosen)](int index) {
                        chosen(index == 0 ? KeywordMatchType::exact : KeywordMatchType::broad);
                    });
}

QPushButton* segment(QWidget* picker, int index) {
    return picker->findChild<QPushButton*>(QStringLiteral("segment%1").arg(index));
}

}  // namespace zentor::CreateSheetParts
