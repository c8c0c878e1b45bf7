// Every shared view and input control of the application on one page, drawn in the light and the
// dark appearance and saved as PNG files, for looking at the look: WidgetGallery <folder>.

#include "../support/ViewsApplication.h"
#include "Fields/CountryPicker.h"
#include "Fields/CurrencyPicker.h"
#include "Fields/DayPicker.h"
#include "Fields/KField.h"
#include "Fields/KTextArea.h"
#include "Fields/MoneyField.h"
#include "Fields/QuantityField.h"
#include "Fields/RateField.h"
#include "Fields/RateMenu.h"
#include "Fields/SearchField.h"
#include "Fields/SegmentPicker.h"
#include "Fields/StatePicker.h"
#include "Fields/TaxIDField.h"
#include "Models/Category.h"
#include "Pieces/Card.h"
#include "Pieces/CategoryMark.h"
#include "Pieces/Kicker.h"
#include "Pieces/Leader.h"
#include "Pieces/Slip.h"
#include "Pieces/StatusChip.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/Appearance.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"
#include "Views/EmptyState.h"
#include "Views/PageHeader.h"
#include "Views/Row.h"
#include "Views/ToastView.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The background behind the whole gallery. The colour is looked up for this widget at each paint
// and not kept from construction, because main forces the appearance only after the page is built.
class Page : public QWidget {
protected:
    // The painter is a temporary, destroyed at the end of this statement, so painting has ended
    // before the event returns, as Qt requires.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::color(Theme::paper, this)); }
};

// Like the other builders below, this returns a widget without a parent. The layout it is added to
// gives it one, and the buttons made here get theirs from the row in the same way.
QWidget* buttons()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new VorraButton(VorraButton::Kind::primary, u"Issue Invoice"_s));
    row->addWidget(new VorraButton(VorraButton::Kind::secondary, u"Save PDF…"_s));
    row->addWidget(new VorraButton(VorraButton::Kind::quiet, u"Cancel"_s));
    row->addWidget(new VorraButton(VorraButton::Kind::danger, u"Delete Expense"_s));
    auto* plus = new VorraButton(VorraButton::Kind::secondary, u"Expense"_s);
    plus->setSymbol(u"plus"_s);
    row->addWidget(plus);
    auto* off = new VorraButton(VorraButton::Kind::primary, u"Disabled"_s);
    off->setEnabled(false);
    row->addWidget(off);
    // A symbol with no title, unlike the plus button, which has both.
    auto* chevron = new VorraButton(VorraButton::Kind::quiet, {});
    chevron->setSymbol(u"chevron.left"_s);
    row->addWidget(chevron);
    // Qt takes a single ampersand in button text as the mark of a shortcut key and does not draw
    // it, so the title goes through escapeMnemonic first. The picture shows whether the ampersand
    // survives.
    auto* escaped = new VorraButton(VorraButton::Kind::secondary, escapeMnemonic(u"Rent & utilities"_s));
    row->addWidget(escaped);
    // Takes up the spare width, so that the buttons stay together at the left.
    row->addStretch(1);
    return box;
}

// Status chips in row 0 and category marks in row 1 of one grid. The rows share their columns, so
// a wide chip also spaces out the marks beneath it.
QWidget* chipsAndMarks()
{
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    int column = 0;
    for (DocStatus s : allCases<DocStatus>())
        grid->addWidget(new StatusChip(s), 0, column++, Qt::AlignLeft);
    column = 0;
    for (const Category& c : Category::defaults())
        grid->addWidget(new CategoryMark(c.symbol, c.colorHex, 26), 1, column++, Qt::AlignLeft);
    // A made-up symbol name and a colour that is not hexadecimal, to show what the mark draws when
    // it can use neither.
    grid->addWidget(new CategoryMark(u"no.such.symbol"_s, u"zz"_s, 26), 1, column++, Qt::AlignLeft);
    // By now column is one past the last mark. With ten marks in columns 0 to 9 it is 10, and the
    // stretch goes to the empty column 11. It is counted from the marks alone, so the row of chips
    // must not reach that far.
    grid->setColumnStretch(column + 1, 1);
    return box;
}

QWidget* formCard()
{
    auto* card = new Card(14);
    auto* kicker = new Kicker(u"Money and tax"_s, Theme::ink3);
    card->contentLayout()->addWidget(kicker);
    card->contentLayout()->addSpacing(8);
    auto* amount = new MoneyField(u"INR"_s, u"0.00"_s);
    amount->setValue(12345678);
    card->contentLayout()->addWidget(new Row(u"Amount"_s, 110, amount));
    auto* quantity = new QuantityField;
    quantity->setValue(1500);
    card->contentLayout()->addWidget(new Row(u"Quantity"_s, 110, quantity));
    card->contentLayout()->addWidget(new Row(u"Exchange rate"_s, 110, new RateField));
    auto* vendor = new KField(u"Vendor"_s);
    // If the field read its text as markup, the picture would show a bold name instead of the
    // tags.
    vendor->setText(u"<b>Blue Tokai</b> & Co"_s);
    card->contentLayout()->addWidget(new Row(u"Vendor"_s, 110, vendor));
    auto* gstin = new TaxIDField(TaxIDField::Check::gstin, TextRule::code, u"GSTIN"_s);
    gstin->setText(u"27AAPFU0939F1ZV"_s);
    card->contentLayout()->addWidget(new Row(u"GSTIN"_s, 110, gstin));
    // Differs from the number above only in its last character, which in a GSTIN is a checksum of
    // the fourteen before it. For these fourteen the weighted sum is 221, which leaves 5 when
    // divided by 36, and 36 - 5 = 31 stands for V. The X here therefore fails.
    auto* wrong = new TaxIDField(TaxIDField::Check::gstin, TextRule::code, u"GSTIN"_s);
    wrong->setText(u"27AAPFU0939F1ZX"_s);
    // The label does not fit the 110 given to labels on one line, so this row shows how a wrapped
    // label sits beside its field.
    card->contentLayout()->addWidget(new Row(u"A label long enough to wrap"_s, 110, wrong));
    auto* rate = new RateMenu(RateMenu::Rates::gst, u"GST"_s);
    rate->setRate(1800);
    card->contentLayout()->addWidget(new Row(u"Tax rate"_s, 110, rate));
    auto* state = new StatePicker(StatePicker::NoState::offered);
    // The same state as in the GSTINs above, whose first two digits are the state code.
    state->setCode(u"27"_s);
    card->contentLayout()->addWidget(new Row(u"State"_s, 110, state));
    auto* currency = new CurrencyPicker;
    // Lower case, where the money fields are given INR in capitals, to show how the picker takes
    // such a code.
    currency->setCode(u"inr"_s);
    card->contentLayout()->addWidget(new Row(u"Currency"_s, 110, currency));
    auto* country = new CountryPicker;
    country->setCode(u"IN"_s);
    card->contentLayout()->addWidget(new Row(u"Country"_s, 110, country));
    auto* day = new DayPicker;
    // A fixed day and not today, so that pictures made on different days can be compared.
    day->setDay(Day(2025, 9, 3));
    card->contentLayout()->addWidget(new Row(u"Date"_s, 110, day));
    card->contentLayout()->addWidget(new Row(u"Notes"_s, 110, new KTextArea(u"Anything to remember"_s, 64)));
    return card;
}

QWidget* slips()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(new Kicker(u"June 2025"_s, Theme::ink3));
    // Only what differs between the slips is listed: the middle one is selected and the last has
    // the torn edge. The amount and the line under it are the same for all three.
    const struct {
        bool selected;
        Slip::Edge edge;
        QString vendor;
    } rows[] = { { false, Slip::Edge::straight, u"Blue Tokai Coffee"_s },
        { true, Slip::Edge::straight, u"Amazon Web Services"_s }, { false, Slip::Edge::torn, u"Uber"_s } };
    for (const auto& r : rows) {
        auto* slip = new Slip(r.edge);
        slip->setSelected(r.selected);
        // Made without a parent. The labels and the leader get theirs when addLayout below puts
        // this line into the slip's layout.
        auto* line = new QHBoxLayout;
        line->addWidget(new ThemedLabel(r.vendor, Theme::Typo::bodyStrong(), Theme::ink));
        // The only stretch in the line, so the leader fills the gap and pushes the amount to the
        // right edge.
        line->addWidget(new Leader, 1);
        line->addWidget(new ThemedLabel(u"₹1,180.00"_s, Theme::Typo::amount(), Theme::ink));
        slip->contentLayout()->addLayout(line);
        slip->contentLayout()->addWidget(new ThemedLabel(u"3 Jun · Meals"_s, Theme::Typo::small(), Theme::ink2));
        column->addWidget(slip);
    }
    auto* sunk = new Card(12, Card::Surface::sunk);
    sunk->contentLayout()->addWidget(new ThemedLabel(u"A sunk card"_s, Theme::Typo::body(), Theme::ink2));
    column->addWidget(sunk);
    return box;
}

QWidget* controls()
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* search = new SearchField(u"Search vendors, notes, amounts"_s);
    search->setText(u"coffee"_s);
    column->addWidget(search);
    column->addWidget(new SearchField(u"Search clients"_s));
    auto* segments = new SegmentPicker;
    segments->setItems({ u"All"_s, u"Needs review"_s, u"Billable"_s, u"Mileage"_s });
    // Counted from 0, so this selects "Needs review".
    segments->setSelection(1);
    column->addWidget(segments, 0, Qt::AlignLeft);
    auto* large = new MoneyField(u"USD"_s, u"0.00"_s, MoneyField::Option::large);
    large->setValue(123456);
    column->addWidget(large);
    auto* empty = new MoneyField(u"INR"_s, u"Amount"_s);
    column->addWidget(empty);
    auto* toast = new ToastView;
    toast->setMessage(u"Deleted Blue Tokai <b>& Co</b>"_s, u"trash"_s, u"Undo"_s);
    // The alignment keeps the toast at its own width; without it the column would stretch it from
    // side to side.
    column->addWidget(toast, 0, Qt::AlignHCenter);
    auto* error = new ToastView;
    // The three toasts differ in their actions: one above, none here and two below.
    error->setMessage(
        u"The library couldn’t be saved: the disk is full."_s, u"exclamationmark.triangle"_s, std::nullopt);
    column->addWidget(error, 0, Qt::AlignHCenter);
    auto* mail = new ToastView;
    mail->setMessage(u"Couldn’t open your mail app: no mail program is set up."_s, u"exclamationmark.triangle"_s,
        u"Copy Text"_s, u"Show PDF"_s);
    column->addWidget(mail, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return box;
}

// Builds the whole page afresh at each call. Through the layouts everything ends up a child of the
// page, so the caller frees it all by deleting the page.
QWidget* gallery()
{
    auto* page = new Page;
    auto* outer = new QVBoxLayout(page);
    // No side margins here, so that the header runs the full width; the body below sets its own 24
    // on each side.
    outer->setContentsMargins(0, 0, 0, 16);
    auto* trailing = new VorraButton(VorraButton::Kind::primary, u"Import Statement…"_s);
    outer->addWidget(new PageHeader(u"Bank"_s, u"Match each line to an expense or a payment."_s, trailing));
    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 0, 24, 0);
    body->setSpacing(Theme::Space::l);
    body->addWidget(buttons());
    body->addWidget(chipsAndMarks());
    auto* columns = new QHBoxLayout;
    columns->setSpacing(Theme::Space::l);
    // Equal stretch factors share the width evenly as far as the contents' minimum widths allow:
    // 1320 less the two margins of 24 leaves 1272, less the two gaps, for three columns.
    columns->addWidget(formCard(), 3);
    columns->addWidget(slips(), 3);
    columns->addWidget(controls(), 3);
    body->addLayout(columns);
    auto* empty = new Card(0);
    empty->contentLayout()->addWidget(new EmptyState(u"scroll"_s, u"No expenses yet"_s,
        u"Drop receipts on the window, or add an expense by hand. Vorra reads each receipt and files it for you."_s,
        u"New Expense"_s, [] {}));
    body->addWidget(empty);
    outer->addLayout(body);
    return page;
}

} // namespace

int main(int argc, char** argv)
{
    ViewsApplication app(argc, argv);
    // The folder must already exist, as nothing here creates it.
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    for (Theme::Appearance a : { Theme::Appearance::light, Theme::Appearance::dark }) {
        // A new page for each appearance, so that nothing from the light one is carried into the
        // dark.
        QWidget* page = gallery();
        Theme::forceAppearance(page, a);
        page->resize(1320, 980);
        page->show();
        // Lets the events posted by showing the page, its layout among them, run before the
        // picture is taken.
        QApplication::processEvents();
        const QString name = a == Theme::Appearance::light ? u"gallery-light.png"_s : u"gallery-dark.png"_s;
        page->grab().save(QDir(folder).filePath(name));
        // The page has no parent to free it, and no widget may outlive the application object.
        delete page;
    }
    return 0;
}
