#pragma once

#include "Models/Enumerations.h"
#include "Theme/Theme.h"

#include <QWidget>

// A document's status as a small pill: its title in the status's ink on the tint of its family
// (settled in tin, waiting in coin, in trouble in brick, inactive in grey on the wash). 18 pixels
// tall, the text's width plus 14.
class StatusChip : public QWidget {
    Q_OBJECT
public:
    explicit StatusChip(DocStatus status, QWidget* parent = nullptr);

    DocStatus status() const { return m_status; }
    void setStatus(DocStatus status);

    struct Colors {
        Theme::ColorName ink;
        Theme::ColorName tint;
    };
    static Colors colorsOf(DocStatus status);
    static const QFont& font();
    static QSize sizeFor(DocStatus status);
    // The chip drawn with its top-left corner at `origin`, for delegates.
    static void paint(QPainter& painter, QPointF origin, DocStatus status, const QWidget* widget);

    QSize sizeHint() const override { return sizeFor(m_status); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    DocStatus m_status;
};
