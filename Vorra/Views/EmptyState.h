#pragma once

#include <QWidget>

#include <functional>
#include <optional>

class VorraButton;

// What a screen shows in place of a list or an editor with nothing in it: a large faint symbol, a
// title, a message and, when both an action title and a callback are given, one primary button.
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(const QString& symbol, const QString& title, const QString& message,
        const std::optional<QString>& action, std::function<void()> perform, QWidget* parent = nullptr);

    // The button, or null when there is none.
    VorraButton* button() const { return m_button; }
    // Gives the keyboard to what the state says, when the list it stands in for had it and is gone:
    // its words, read as one text with the message, or its button. It is no stop of the Tab key.
    void takeKeyboard();

private:
    VorraButton* m_button = nullptr;
    QWidget* m_words = nullptr;
};
