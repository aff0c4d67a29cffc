#pragma once

#include <QString>

#include <string>

namespace zentor {

// A menu or button title shown as it is. Qt reads a single "&" in such a title as the mark
// of a keyboard mnemonic and hides it ("Apple & tax" would show as "Apple _tax"), so every
// "&" is doubled. For titles made from text: column names, campaign and app names, sentences.
QString literalTitle(const QString& text);
QString literalTitle(const std::string& text);

}  // namespace zentor
