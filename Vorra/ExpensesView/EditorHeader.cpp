/*
 * Wires the expense's vendor, amount and date to fields that each write their own change through
 * the binding as it is made, while display() carries the stored expense back into them. The amount
 * has two widgets in the same row, and display() shows one of them according to the kind. Colours
 * for the vendor's text are set by hand in tint(), at construction and on each palette change.
 */
#include "EditorHeader.h"

#include "CategoryMenu.h"
#include "ExpenseBinding.h"

#include "Accessibility/Accessible.h"
#include "Fields/DayPicker.h"
#include "Fields/FieldFrame.h"
#include "Fields/MoneyField.h"
#include "Fields/TextBox.h"
#include "Models/Library.h"
#include "Money/MoneyFormat.h"
#include "Pieces/Kicker.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Typo.h"
#include "Views/FlowRow.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

EditorHeader::EditorHeader(const ExpenseBinding& binding, QWidget* parent)
    : QWidget(parent)
    , m_kicker(new Kicker(QString(), Theme::ink3))
    , m_vendor(plainLineEdit(Theme::Typo::display()))
    , m_amount(new MoneyField(u"INR"_s, u"0.00"_s, MoneyField::Option::large))
    , m_tripAmount(new ThemedLabel(QString(), Theme::font(24, QFont::DemiBold, Theme::Design::serif), Theme::ink))
    , m_day(new DayPicker)
    , m_category(new CategoryMenu(binding))
{
    m_kicker->setObjectName(u"editorKicker"_s);
    m_vendor->setObjectName(u"vendorField"_s);
    m_vendor->setAccessibleName(u"Vendor"_s);
    // The handlers keep a reference to the binding, which must outlive them. The text can be
    // captured by reference because write() runs the change before it returns.
    connect(m_vendor, &TextBox::edited, this,
        [&binding](const QString& text) { binding.write([&text](Expense& e) { e.vendor = text; }); });
    m_amount->setObjectName(u"amountField"_s);
    Accessible::setName(m_amount, u"Amount"_s);
    m_amount->setFixedWidth(220);
    connect(m_amount, &MoneyField::valueEdited, this,
        [&binding](qint64 value) { binding.write([value](Expense& e) { e.amount = value; }); });
    m_tripAmount->setObjectName(u"tripAmount"_s);
    m_day->setObjectName(u"dayPicker"_s);
    m_day->setAccessibleName(u"Date"_s);
    connect(m_day, &DayPicker::dayChosen, this,
        [&binding](const Day& day) { binding.write([day](Expense& e) { e.date = day; }); });

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_kicker);
    column->addWidget(m_vendor);
    // On one line while the column is wide enough, the category under the amount when it is not
    // (a long category name in the narrowest window).
    auto* line = new QWidget;
    auto* row = new FlowRow(12, 8, line);
    row->addWidget(m_amount);
    row->addWidget(m_tripAmount);
    row->addWidget(m_day);
    row->addWidget(m_category);
    column->addWidget(line);
    // changeEvent() only hears of later palette changes, so the first colours are set here.
    tint();
}

// Defined here because turning a TextBox into a QLineEdit needs the full type, which the header
// only declares.
QLineEdit* EditorHeader::vendor() const
{
    return m_vendor;
}

void EditorHeader::display(const Expense& expense, const Library& library)
{
    const bool trip = expense.kind == ExpenseKind::mileage;
    m_kicker->setText(trip ? u"Mileage trip"_s : u"Expense"_s);
    m_vendor->setPlaceholderText(trip ? u"Where to?"_s : u"Vendor"_s);
    m_vendor->showText(expense.vendor);
    m_amount->setVisible(!trip);
    m_tripAmount->setVisible(trip);
    // Only the visible widget is brought up to date: on a trip m_amount keeps whatever it held
    // before, so its value says nothing about the expense.
    if (trip) {
        m_tripAmount->setTextIfChanged(MoneyFormat::string(expense.amount, Currency::of(expense.currency)));
    } else {
        // Replaces the INR the field was constructed with.
        m_amount->setCurrency(expense.currency);
        m_amount->setValue(expense.amount);
    }
    m_day->setDay(expense.date);
    m_category->display(expense, library);
}

void EditorHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // tint() sets the palette of the vendor field, not of this widget, so it does not lead back
    // here.
    if (event->type() == QEvent::PaletteChange)
        tint();
}

void EditorHeader::tint()
{
    // Starts from the field's own palette to keep its other roles. Colours set this way stay as
    // they are when the theme changes, which is why they are worked out again each time.
    QPalette palette = m_vendor->palette();
    palette.setColor(QPalette::Text, Theme::color(Theme::ink, this));
    QColor placeholder = Theme::color(Theme::ink3, this);
    palette.setColor(QPalette::PlaceholderText, placeholder);
    m_vendor->setPalette(palette);
}
