/*
 * Builds the window's left column once and afterwards only updates it. The constructor creates the
 * widgets and ties the model's signals to a deferred refresh, which reads the current state back
 * into the entries, the name, the scanning line and the slot. A click goes the other way: it sets
 * the screen on the model, and the other entries lose their selection when the resulting refresh
 * runs. Badge counts come through a cache the rail owns, so a refresh that finds the books
 * unchanged counts nothing.
 */
#include "Rail.h"

#include "Coin.h"
#include "CoinSlot.h"
#include "RailItem.h"
#include "Spinner.h"
#include "Views/DeferredRefresh.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ReceiptIntake.h"
#include "AppModel/ScreenState.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRailPadX = 18;
constexpr int kEdge = 3; // the dark rule along the rail's right edge
// Below the window's own title bar the brand needs less room above it than under a hidden one.
constexpr int kBrandTop = 20;

// The box's layout becomes responsible for the content, which is reparented to the box. The caller
// must place the returned box in a layout of its own, or nothing owns the pair.
QWidget* padded(QWidget* content, int left, int top, int right, int bottom)
{
    auto* box = new QWidget;
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(left, top, right, bottom);
    layout->setSpacing(0);
    layout->addWidget(content);
    return box;
}
} // namespace

// The widgets made in the initialiser list have no parent yet; they get one when they are added to
// a layout below, and from then on are deleted with the rail.
Rail::Rail(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_business(new ThemedLabel({}, Theme::Typo::small(), Theme::onTin2))
    , m_scanning(new QWidget)
    , m_scanningText(new ThemedLabel({}, Theme::Typo::small(), Theme::onTin))
    , m_slot(new CoinSlot)
{
    setObjectName(u"rail"_s);
    setFixedWidth(Theme::railWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, kEdge, 0);
    column->setSpacing(0);

    auto* brand = new QWidget;
    auto* brandRow = new QHBoxLayout(brand);
    brandRow->setContentsMargins(kRailPadX, kBrandTop, kRailPadX, 0);
    brandRow->setSpacing(8);
    brandRow->addWidget(new Coin(16), 0, Qt::AlignVCenter);
    auto* name = new ThemedLabel(u"Vorra"_s, Theme::font(21, QFont::DemiBold, Theme::Design::serif), Theme::onTin);
    brandRow->addWidget(name, 0, Qt::AlignVCenter);
    brandRow->addStretch();
    column->addWidget(brand);

    m_business->setObjectName(u"rail.business"_s);
    // The label's own width hint is ignored, so a long name cannot ask for more room than the
    // fixed rail has. showBusinessName cuts the text to fit instead.
    m_business->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(padded(m_business, kRailPadX, 3, kRailPadX, 0));
    column->addSpacing(14);
    column->addWidget(new RimLine);
    column->addSpacing(14);

    // The entries are read as one list of tabs.
    auto* tabs = new QWidget;
    tabs->setObjectName(u"rail.screens"_s);
    tabs->setAccessibleName(u"Screens"_s);
    Accessible::setRole(tabs, QAccessible::PageTabList);
    auto* entries = new QVBoxLayout(tabs);
    entries->setContentsMargins(10, 0, 10, 0);
    entries->setSpacing(2);
    // Entries are appended in the order of Screens::all(), and item() relies on it: the index of a
    // screen there is its index in m_items.
    for (Screen screen : Screens::all()) {
        auto* item = new RailItem(screen);
        // A checkable button has already flipped its check mark when clicked arrives, so clicking
        // the selected entry leaves it unchecked for a moment. Setting the screen it already shows
        // may bring no refresh to put that right, hence the explicit selection first.
        connect(item, &RailItem::clicked, this, [this, item, screen] {
            item->setSelected(true); // a click never unchecks the selected entry
            ScreenState::of(m_model).setScreen(screen);
        });
        m_items.append(item);
        entries->addWidget(item);
    }
    column->addWidget(tabs);
    // The stretch takes the spare height, which keeps the scanning line and the slot at the bottom
    // and the entries at the top.
    column->addStretch(1);
    column->addSpacing(12);

    m_scanning->setObjectName(u"rail.scanning"_s);
    auto* scanningRow = new QHBoxLayout(m_scanning);
    scanningRow->setContentsMargins(kRailPadX, 0, kRailPadX, 10);
    scanningRow->setSpacing(8);
    scanningRow->addWidget(new Spinner(14, Theme::coin), 0, Qt::AlignVCenter);
    scanningRow->addWidget(m_scanningText, 1, Qt::AlignVCenter);
    m_scanning->hide();
    column->addWidget(m_scanning);

    m_slot->setObjectName(u"rail.slot"_s);
    m_slot->setToolTip(u"Drop receipts here, or click to choose files (Ctrl+I)"_s);
    m_slot->setAccessibleName(u"Add receipts"_s);
    connect(m_slot, &CoinSlot::clicked, this, [this] { ReceiptIntake::chooseReceipts(m_model, std::nullopt); });
    column->addWidget(padded(m_slot, 14, 0, 14, 14));

    // The connections only mark the rail as out of date. Whatever refresh() comes to read from the
    // model needs its change signal watched here, or the rail shows the old value until something
    // else changes.
    m_refresh = new DeferredRefresh(this, [this] { refresh(); });
    m_refresh->watch(&OpenBooks::of(model), &OpenBooks::libChanged);
    m_refresh->watch(&ScreenState::of(model), &ScreenState::screenChanged);
    m_refresh->watch(&ScreenState::of(model), &ScreenState::scanningChanged);
    m_refresh->watch(&ScreenState::of(model), &ScreenState::dropTargetedChanged);
    m_refresh->watch(&OpenBooks::of(model), &OpenBooks::readOnlyChanged);
    m_refresh->watch(&OpenBooks::of(model), &OpenBooks::waitingForBooksChanged);
    // The first fill. No signal has come yet, so without it the name, the selection and the badges
    // would stay empty until the first change.
    m_refresh->request();
}

std::optional<RailBadge> Rail::badge(Screen screen)
{
    return m_badges.badge(m_model, screen);
}

// Gives null for a screen that is not in the list, so callers must check the result.
RailItem* Rail::item(Screen screen) const
{
    const auto index = Screens::all().indexOf(screen);
    return index < 0 ? nullptr : m_items.value(index);
}

// A count of 1 gives "Reading 1 receipt…", and 2 gives "Reading 2 receipts…".
QString Rail::scanningText(int count)
{
    return u"Reading "_s + QString::number(count) + u" receipt"_s + (count == 1 ? u""_s : u"s"_s) + u"…"_s;
}

QString Rail::scanningText() const
{
    return ScreenState::of(m_model).scanning() > 0 ? scanningText(ScreenState::of(m_model).scanning()) : QString();
}

// Reads everything again whichever signal asked for it. That stays cheap because setSelected and
// setBadge return early when nothing changed.
void Rail::refresh()
{
    for (RailItem* item : std::as_const(m_items)) {
        item->setSelected(item->screen() == ScreenState::of(m_model).screen());
        item->setBadge(badge(item->screen()));
    }
    const QString name = OpenBooks::of(m_model).lib().business.name;
    // Books still to come (being read, or open in another program) have no name yet, not the name
    // of books without one.
    m_businessName = OpenBooks::of(m_model).waitingForBooks() ? QString() : name.isEmpty() ? u"Your books"_s : name;
    showBusinessName();
    m_scanning->setVisible(ScreenState::of(m_model).scanning() > 0);
    m_scanningText->setTextIfChanged(scanningText());
    m_slot->setActive(ScreenState::of(m_model).dropTargeted());
}

// The width is worked out from the constants, not asked of the label: the rail's width less the 3
// px edge and 18 px on each side, so 39 px less than the rail.
void Rail::showBusinessName()
{
    // One line; a longer name is cut short with an ellipsis.
    const int width = Theme::railWidth - kEdge - 2 * kRailPadX;
    m_business->setTextIfChanged(QFontMetrics(m_business->font()).elidedText(m_businessName, Qt::ElideRight, width));
    // Shown and full text differ only when the name was cut, and only then does a tooltip give the
    // whole of it.
    m_business->setToolTip(m_business->text() == m_businessName ? QString() : m_businessName);
}

void Rail::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    showBusinessName();
}

void Rail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Theme::color(Theme::tinBody, this));
    // Painted over the body colour. The column's right margin is the same kEdge, which keeps the
    // child widgets off this strip.
    p.fillRect(QRect(width() - kEdge, 0, kEdge, height()), Theme::color(Theme::tinDeep, this));
}
