#pragma once

#include <QPointer>
#include <QWidget>

class ThemedLabel;

// A form row: the label right-aligned in a column `width` wide (wrapping inside it, never pushing
// the content aside), then 10 pixels, then the content filling the rest; the label's first line
// sits on the content's first baseline. The label names the content's input (Accessible::labelTargets).
class Row : public QWidget {
    Q_OBJECT
public:
    Row(const QString& label, int width, QWidget* content, QWidget* parent = nullptr);

    ThemedLabel* label() const { return m_label; }
    // Shows another label, which names the input too.
    void setLabel(const QString& text);

private:
    ThemedLabel* m_label;
    QList<QPointer<QWidget>> m_named;
};
