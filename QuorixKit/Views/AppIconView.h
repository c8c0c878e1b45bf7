#pragma once

#include <QWidget>

// The application's icon in a square of `side` pixels with a soft shadow below; an application
// without an icon leaves the square empty.
class AppIconView : public QWidget {
    Q_OBJECT
public:
    explicit AppIconView(int side, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
