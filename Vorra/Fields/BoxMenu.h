#pragma once

#include <functional>

class QContextMenuEvent;
class QLineEdit;

// The menu a one-line box opens (the right button, the Menu key): Qt's own, but for its Paste,
// which pastes as the box's keys do (`paste`): an item of the box's own, with the words, the keys
// and the state of the one it takes the place of.
namespace BoxMenu {

void popUp(QLineEdit* box, const QContextMenuEvent& event, const std::function<void()>& paste);

} // namespace BoxMenu
