#pragma once

#include "AppModel/Screen.h"
#include "RailBadges.h"

#include <QAbstractButton>

#include <optional>

// One entry of the rail: the screen's symbol, its title and, when there is something to count,
// a badge at the end of the row. The selected entry is drawn solid, with the filled symbol.
class RailItem : public QAbstractButton {
    Q_OBJECT
public:
    explicit RailItem(Screen screen, QWidget* parent = nullptr);

    Screen screen() const { return m_screen; }
    void setSelected(bool selected);
    bool isSelected() const { return isChecked(); }
    void setBadge(std::optional<RailBadge> badge);
    const std::optional<RailBadge>& badge() const { return m_badge; }
    // "archivebox", or "archivebox.fill" while selected.
    QString symbol() const;

    // The symbol's base name of each screen.
    static QString baseSymbol(Screen screen);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateAccessibleName();
    QRectF badgeRect() const;

    Screen m_screen;
    std::optional<RailBadge> m_badge;
    bool m_hover = false;
    bool m_keyboardFocus = false; // the focus came by Tab: draw its ring
};
