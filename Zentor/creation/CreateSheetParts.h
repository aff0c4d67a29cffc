#pragma once

#include <QString>
#include <QStringList>

#include "ZentorCore/creation/CreationModel.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

class QPushButton;
class QWidget;

namespace zentor {

class CreateCurrencyField;
class CreatePasteBox;
class CreateTextField;

// Small builders the four sheets' forms share: fields wired to the sheet's state, rows and
// segmented choices.
namespace CreateSheetParts {

using TextEdited = std::function<void(std::string)>;

// The hint under a keyword list.
inline constexpr const char* keywordListHint =
    "One per line (or separated by , or ;). Add \"exact\" or \"broad\" and a bid after a comma or tab: photo "
    "editor, exact, 2.50. [photo editor] means exact.";

CreateTextField* textField(const QString& prompt, int width, const std::string& text, QWidget* parent,
                           TextEdited edited);
CreatePasteBox* pasteBox(int minHeight, const std::string& text, QWidget* parent, TextEdited edited);
CreateCurrencyField* currencyField(const std::string& typed, QWidget* parent, TextEdited edited);

// The widgets side by side, `spacing` apart, at the leading edge.
QWidget* row(std::initializer_list<QWidget*> widgets, QWidget* parent, int spacing = 8,
             Qt::Alignment alignment = Qt::AlignVCenter);
// A switch with its label hidden.
QWidget* toggle(bool on, QWidget* parent, std::function<void(bool)> toggled);

// Segments of exclusive choices at their natural size; `chosen` tells the index picked.
QWidget* segments(const QString& title, const QStringList& labels, int current, QWidget* parent,
                  std::function<void(int)> chosen);
// "Exact" and "Broad", titled "Match".
QWidget* matchPicker(KeywordMatchType current, QWidget* parent, std::function<void(KeywordMatchType)> chosen);
// The segment of a picker made above.
QPushButton* segment(QWidget* picker, int index);

inline std::optional<QString> known(const std::optional<std::string>& currency) {
    if (!currency) return std::nullopt;
    return QString::fromStdString(*currency);
}

}  // namespace CreateSheetParts

}  // namespace zentor
