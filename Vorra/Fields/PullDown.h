#pragma once

#include <QToolButton>

// A borderless pull-down menu: its face is a text followed by the chevron of every control that opens
// a list (Chevron), it is as wide as that face with the plate's padding either side, and a press opens
// its menu at once. Hovering or pressing washes its ground.
class PullDown : public QToolButton {
    Q_OBJECT
public:
    explicit PullDown(const QFont& font, QWidget* parent = nullptr);

    // The text on the button.
    virtual QString face() const { return text(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};
