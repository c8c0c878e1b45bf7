#pragma once

#include "Theme/Appearance.h"
#include "Theme/Theme.h"
#include "support/Patience.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A top-level window on the paper colour of one appearance, shown and active, so focus moves and
// grabs show what a user would see.
class TestWindow : public QWidget {
public:
    explicit TestWindow(Theme::Appearance appearance = Theme::Appearance::light)
    {
        Theme::forceAppearance(this, appearance);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(10, 10, 10, 10);
        resize(420, 300);
    }

    template <typename W>
    W* add(W* widget)
    {
        layout()->addWidget(widget);
        return widget;
    }

    void open()
    {
        show();
        QApplication::setActiveWindow(this);
        (void)QTest::qWaitForWindowActive(this, kPatientMs);
        QApplication::processEvents();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::color(Theme::paper, this)); }
};

// The colour a widget shows at a point of its own, as the window draws it.
inline QColor pixelAt(QWidget* widget, QPoint point)
{
    QWidget* window = widget->window();
    const QImage image = window->grab().toImage();
    const QPoint at = widget->mapTo(window, point) * image.devicePixelRatio();
    return image.pixelColor(at);
}

// A translucent colour laid over an opaque one.
inline QColor over(const QColor& top, const QColor& below)
{
    const qreal a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
        float(top.greenF() * a + below.greenF() * (1 - a)), float(top.blueF() * a + below.blueF() * (1 - a)));
}

inline bool sameColor(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

#define EXPECT_COLOR(actual, expected)                                                                                 \
    EXPECT_TRUE(sameColor((actual), (expected)))                                                                       \
        << "got " << qPrintable((actual).name()) << ", expected " << qPrintable((expected).name())
