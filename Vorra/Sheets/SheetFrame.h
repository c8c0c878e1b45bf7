#pragma once

#include <QWidget>

class QVBoxLayout;
class ThemedLabel;

// The layout every sheet draws itself in: the title, an optional subtitle 3 pixels under it, then
// the sheet's own items 16 pixels apart, all inside 24 pixels of padding. The frame holds no state
// and no buttons; the sheet supplies everything it shows.
class SheetFrame : public QWidget {
    Q_OBJECT
public:
    SheetFrame(const QString& title, const QString& subtitle, QWidget* parent = nullptr);

    // The title and subtitle as shown; an empty one takes no line and no gap.
    void setTitle(const QString& title);
    void setSubtitle(const QString& subtitle);

    // An item of the body, below the header and the items added before.
    void addItem(QWidget* item);
    void addItem(QLayout* item);

private:
    QVBoxLayout* m_body;
    ThemedLabel* m_title;
    ThemedLabel* m_subtitle;
};
