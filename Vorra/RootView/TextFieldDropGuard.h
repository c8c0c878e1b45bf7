#pragma once

#include <QObject>

// Keeps text fields from taking a dragged file as its path: a drag of local files over a line edit
// or a text editor goes on to the window's drop target instead (in a window without one, such as a
// sheet, it is refused). Installed on the application while its parent lives.
class TextFieldDropGuard : public QObject {
    Q_OBJECT
public:
    explicit TextFieldDropGuard(QObject* parent);
    ~TextFieldDropGuard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
