#pragma once

#include "AppModel/Screen.h"
#include "RailBadges.h"

#include <QList>
#include <QWidget>

class AppModel;
class CoinSlot;
class DeferredRefresh;
class RailItem;
class Spinner;
class ThemedLabel;

// The column on the left of the window: the brand, the business's name, one entry per screen with
// its badge, a line while receipts are read, and the receipt slot. It reads the screen, the books,
// the number of receipts being read and the drop state from the model, sets the screen, and
// chooses receipts; it refreshes once per turn of the event loop after any of them changed.
class Rail : public QWidget {
    Q_OBJECT
public:
    explicit Rail(AppModel& model, QWidget* parent = nullptr);

    // The badge of a screen for the model's books today (worked out once per state of the books).
    std::optional<RailBadge> badge(Screen screen);
    RailItem* item(Screen screen) const;
    // "Reading 2 receipts…", empty when nothing is being read.
    QString scanningText() const;
    const RailBadgeCache& badgeCache() const { return m_badges; }

    static QString scanningText(int count);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void showBusinessName();

    AppModel& m_model;
    RailBadgeCache m_badges;
    QList<RailItem*> m_items;
    ThemedLabel* m_business;
    QString m_businessName;
    QWidget* m_scanning;
    ThemedLabel* m_scanningText;
    CoinSlot* m_slot;
    DeferredRefresh* m_refresh;
};
