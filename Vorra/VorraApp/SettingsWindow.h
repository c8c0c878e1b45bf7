#pragma once

#include <QWidget>

#include <functional>

// The settings window until its sections exist: a title, a line saying the business, tax,
// invoice, category and library settings are still to come, and the Updates section of the kit.
// One window, brought to the front when asked for again.
class SettingsWindow : public QWidget {
    Q_OBJECT
public:
    // Makes the window on first use (with the section `updates` makes, if any), centred over
    // `over` when given, and shows it.
    static SettingsWindow* showShared(const std::function<QWidget*()>& updates, QWidget* over = nullptr);

private:
    explicit SettingsWindow(QWidget* updates);
};
