#pragma once

class QHBoxLayout;
class QVBoxLayout;
class QWidget;

namespace zentor {

// A row or a column laid out inside `owner`, without margins unless asked for. A negative
// spacing keeps the style's.
QHBoxLayout* rowLayout(QWidget* owner, int spacing = -1);
QVBoxLayout* columnLayout(QWidget* owner, int spacing = -1, int margin = 0);

}  // namespace zentor
