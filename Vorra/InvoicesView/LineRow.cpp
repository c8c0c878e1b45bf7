/*
 * Shows one line of a draft as editable fields and reports each edit as a small function that
 * changes a Line. The row does not store edits itself: it hands them to m_edit, and the owner
 * calls refresh() with the resulting line and totals. refresh() also keeps the line and supply
 * type that the quantity and price limits are checked against, so those checks are only as current
 * as the last refresh. HSNField is a framed text box for the code, made only for Indian books.
 */
#include "LineRow.h"

#include "DocTexts.h"
#include "Fields/ThemedLineEdit.h"
#include "Pieces/SymbolButton.h"
#include "Views/FlowRow.h"
#include "Views/Stacks.h"
#include "Views/TabOrder.h"

#include "Accessibility/Accessible.h"
#include "Fields/MoneyField.h"
#include "Fields/PullDown.h"
#include "Fields/QuantityField.h"
#include "Fields/RateMenu.h"
#include "Money/MoneyFormat.h"
#include "Pieces/SymbolView.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Icons.h"
#include "Theme/Shapes.h"
#include "Theme/Typo.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
// Why a quantity or price that would make the line's total overflow is refused.
const QString kTooLarge = QStringLiteral("Too large: the line's total could not hold it.");

// The menu's entries, in order and in the unit of Line::discountBP. They limit only what the menu
// offers: a line with another discount still shows it through discountLabel().
const QList<qint64>& discountSteps()
{
    static const QList<qint64> steps { 0, 500, 1000, 1500, 2000, 2500, 5000 };
    return steps;
}
} // namespace

QString LineRow::discountLabel(qint64 discountBP)
{
    // Zero and negative values both count as no discount and show the plain word.
    return discountBP > 0 ? u"−"_s + MoneyFormat::rate(discountBP) : u"Discount"_s;
}

// The india flag is not stored; it fixes the set of rates and whether there is an HSN box when the
// row is made, so another value needs a new row.
LineRow::LineRow(bool india, Edit edit, std::function<void()> remove, QWidget* parent)
    : QWidget(parent)
    , m_edit(std::move(edit))
    , m_name(new ThemedLineEdit(u"Item or service"_s, Theme::Typo::bodyStrong(), Theme::ink))
    , m_amount(new ThemedLabel(QString(), Theme::Typo::amountStrong(), Theme::ink))
    , m_remove(new SymbolButton(u"minus.circle"_s, 15, Theme::ink3))
    , m_detail(new ThemedLineEdit(u"Description (optional)"_s, Theme::Typo::small(), Theme::ink2))
    , m_quantity(new QuantityField)
    , m_unit(new ThemedLineEdit(u"unit"_s, Theme::Typo::small(), Theme::ink2))
    , m_price(new MoneyField(u"INR"_s, u"0.00"_s))
    , m_rate(new RateMenu(india ? RateMenu::Rates::gst : RateMenu::Rates::common, india ? u"GST"_s : QString()))
    , m_discount(new PullDown(Theme::Typo::small()))
{
    setObjectName(u"lineRow"_s);
    bindText(m_name, u"lineName"_s, u"Item or service"_s, &Line::name);
    m_amount->setObjectName(u"lineAmount"_s);
    m_remove->setObjectName(u"removeLine"_s);
    m_remove->setToolTip(u"Remove line"_s);
    m_remove->setAccessibleName(u"Remove line"_s);
    // The row doesn't take itself away; it calls the function it was given and leaves the removal
    // to that.
    connect(m_remove, &QToolButton::clicked, this, [remove] { remove(); });

    bindText(m_detail, u"lineDetail"_s, u"Description"_s, &Line::detail);

    m_quantity->setObjectName(u"lineQuantity"_s);
    Accessible::setName(m_quantity, u"Quantity"_s);
    m_quantity->setFixedWidth(QuantityField::narrowest);
    connect(m_quantity, &QuantityField::valueEdited, this,
        [this](qint64 milli) { m_edit([milli](Line& line) { line.qtyMilli = milli; }); });
    bindText(m_unit, u"lineUnit"_s, u"Unit"_s, &Line::unit);
    m_unit->setFixedWidth(36);
    auto* times = new ThemedLabel(u"×"_s, Theme::Typo::body(), Theme::ink3);
    m_price->setObjectName(u"linePrice"_s);
    Accessible::setName(m_price, u"Price"_s);
    m_price->setFixedWidth(MoneyField::narrowest);
    connect(m_price, &MoneyField::valueEdited, this,
        [this](qint64 minor) { m_edit([minor](Line& line) { line.priceMinor = minor; }); });
    // A quantity or price that would make the line too large for its total, with the tax on it, to
    // be kept is refused in the box that makes it so.
    const auto fitsWith = [this](qint64 Line::*field) {
        // Tries the number in a copy of the current line, leaving m_line alone. The check reads
        // m_line and m_supply when it is called, not when it is made, so a new quantity is judged
        // against the price last shown, and a new price against the quantity. The member pointer
        // lets one function serve both fields.
        return [this, field](qint64 number) {
            Line line = m_line;
            line.*field = number;
            return DocMath::fits(line, m_supply);
        };
    };
    m_quantity->setLimit(fitsWith(&Line::qtyMilli), kTooLarge);
    m_price->setLimit(fitsWith(&Line::priceMinor), kTooLarge);

    // Without this box m_hsn stays null, which the layout below and refresh() both test.
    if (india) {
        m_hsn = new HSNField;
        connect(m_hsn, &HSNField::textEdited, this,
            [this](const QString& text) { m_edit([&text](Line& line) { line.hsn = text; }); });
    }
    m_rate->setObjectName(u"lineRate"_s);
    connect(m_rate, &RateMenu::rateChosen, this, [this](qint64 bp) { m_edit([bp](Line& line) { line.taxBP = bp; }); });
    buildDiscountMenu();

    auto* amounts = sideBySide(8, { m_quantity, m_unit, times, m_price }, false);
    QWidget* taxes
        = m_hsn ? sideBySide(8, { m_hsn, m_rate, m_discount }, false) : sideBySide(8, { m_rate, m_discount }, false);
    // On one line when both fit side by side, else the tax controls under the amounts.
    auto* controls = new QWidget;
    m_controls = new FlowRow(8, 6, controls);
    m_controls->setObjectName(u"lineControls"_s);
    // The amounts and the tax controls are added as two whole groups, so wrapping never parts the
    // quantity from its price.
    m_controls->addWidget(amounts);
    m_controls->addWidget(taxes);

    m_rebilled = sideBySide(4,
        { new SymbolView(u"arrow.uturn.forward"_s, Icons::sizeFor(11.5), Theme::ink3),
            new ThemedLabel(u"Re-billed expense"_s, Theme::Typo::small(), Theme::ink3) });
    m_rebilled->setObjectName(u"rebilledMark"_s);

    auto* nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(8);
    nameRow->addWidget(m_name, 1);
    nameRow->addSpacing(4);
    nameRow->addWidget(m_amount);
    nameRow->addWidget(m_remove);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(14, 10, 14, 10);
    column->setSpacing(6);
    column->addLayout(nameRow);
    column->addWidget(m_detail);
    column->addWidget(controls);
    column->addWidget(m_rebilled);
    // The line's fields first; the button that removes it after them, past the discount.
    TabOrder::placeAfter(m_discount, m_remove);
}

// Names a text box and ties it to one text member of Line; the member pointer saves a separate
// handler for each field.
void LineRow::bindText(ThemedLineEdit* box, const QString& name, const QString& accessible, QString Line::*field)
{
    box->setObjectName(name);
    box->setAccessibleName(accessible);
    // The inner function holds the text and the member pointer by reference, so m_edit must run it
    // before returning and must not keep it for later.
    connect(box, &TextBox::edited, this,
        [this, field](const QString& text) { m_edit([&](Line& line) { line.*field = text; }); });
}

void LineRow::buildDiscountMenu()
{
    m_discount->setObjectName(u"lineDiscount"_s);
    auto* discounts = new QMenu(m_discount);
    for (qint64 step : discountSteps()) {
        const QString text = step == 0 ? u"No discount"_s : MoneyFormat::rate(step) + u" off"_s;
        // The step is captured by value because the action fires long after the loop has ended.
        connect(discounts->addAction(text), &QAction::triggered, this,
            [this, step] { m_edit([step](Line& line) { line.discountBP = step; }); });
    }
    m_discount->setMenu(discounts);
}

void LineRow::refresh(
    const Line& line, SupplyType supply, const QString& currency, bool taxes, const LineTotals& totals)
{
    // Kept before any field is set, so that a limit consulted from here on sees the new line and
    // not the previous one.
    m_line = line;
    m_supply = supply;
    m_name->setTextIfChanged(line.name);
    const QString amount = DocTexts::money(totals.taxable, currency);
    // A total that changes under the user's keys is said; one that changes from elsewhere is not.
    if (m_amount->text() != amount && isAncestorOf(QApplication::focusWidget()))
        Accessible::sayPolitely(m_amount, u"Line total "_s + amount);
    // Must follow the comparison above: once the label holds the new amount, there is no
    // difference left to announce.
    m_amount->setTextIfChanged(amount);
    m_detail->setTextIfChanged(line.detail);
    m_quantity->setUnit(line.unit);
    m_quantity->setValue(line.qtyMilli);
    m_unit->setTextIfChanged(line.unit);
    // The box is made with INR, so a line in another currency switches it here, before the price
    // is set.
    if (m_price->currency() != currency)
        m_price->setCurrency(currency);
    m_price->setValue(line.priceMinor);
    if (m_hsn)
        m_hsn->setTextIfChanged(line.hsn);
    // Hiding the menu leaves the line's taxBP as it is, and the rate is still kept up to date
    // below, ready for when the menu shows again.
    m_rate->setVisible(taxes);
    if (m_rate->rate() != line.taxBP)
        m_rate->setRate(line.taxBP);
    const QString discount = discountLabel(line.discountBP);
    if (m_discount->text() != discount)
        m_discount->setText(discount);
    // The mark shows only for a line that carries an expense id.
    m_rebilled->setVisible(line.expenseID.has_value());
}

HSNField::HSNField(QWidget* parent)
    : QWidget(parent)
    , m_edit(new ThemedLineEdit(u"HSN/SAC"_s, Theme::font(11.5, QFont::Normal, Theme::Design::mono), Theme::ink))
{
    setObjectName(u"lineHSN"_s);
    setToolTip(u"HSN code for goods, SAC code for services"_s);
    m_edit->setAccessibleName(u"HSN/SAC"_s);
    // The width is 70 for the text plus the 6 of margin on each side set below, 82 in all.
    setFixedSize(70 + 12, 26);
    m_edit->keepAs(TextRules::ruleOf(&Line::hsn));
    // Focus given to the frame goes on to the text box inside it.
    setFocusProxy(m_edit);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 0, 6, 0);
    layout->addWidget(m_edit);
    connect(m_edit, &TextBox::edited, this, [this](const QString& text) {
        // The outline depends on whether the box is empty, so typing the first character or
        // deleting the last one needs a repaint.
        update();
        emit textEdited(text);
    });
}

void HSNField::setTextIfChanged(const QString& text)
{
    // When a refresh brings back what the user has just typed, the texts are equal and the box is
    // left alone, cursor included.
    if (m_edit->text() != text) {
        m_edit->showText(text);
        update();
    }
}

// An empty box gets an amber outline to draw the eye; any text at all, valid code or not, gives
// the ordinary one.
QColor HSNField::outline() const
{
    if (!m_edit->text().isEmpty())
        return Theme::color(Theme::ruleStrong, this);
    QColor amber = Theme::color(Theme::coin, this);
    // Scales the colour's own alpha instead of replacing it: 1.0 becomes 0.6, and 0.5 becomes 0.3.
    amber.setAlphaF(amber.alphaF() * 0.6f);
    return amber;
}

void HSNField::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Drawn within the widget's bounds, since a stroke centred on the edge would lose its outer
    // half to clipping.
    Shapes::strokeInside(p, QRectF(rect()), Theme::Radius::control, outline(), 1);
}
