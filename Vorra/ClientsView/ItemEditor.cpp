/*
 * Edits one catalogue item in place, holding only its id and no copy of its values. An edit in a
 * field goes through write(), which passes ClientActions::changeItem a small function that sets
 * one member. refresh() runs the other way: it finds the item in the open books by id and puts its
 * values into the fields. The constructor ends with refresh(), so every field must be made before
 * that call.
 */
#include "ItemEditor.h"
#include "EditorColumn.h"

#include "AppModel/ClientActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/Question.h"
#include "Fields/KField.h"
#include "Fields/MoneyField.h"
#include "Fields/RateMenu.h"
#include "Fields/TextBox.h"
#include "Pieces/Card.h"
#include "Pieces/VorraButton.h"
#include "Presses/ButtonKeys.h"
#include "Tax/TaxRegime.h"
#include "Views/RecordEditor.h"
#include "Views/Row.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// A control of fixed width at the left of its row.
QWidget* leftAligned(QWidget* control, int width)
{
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    // A width of 0 or less leaves the control at its own size; the stretch after it takes the rest
    // of the row.
    if (width > 0)
        control->setFixedWidth(width);
    line->addWidget(control);
    line->addStretch(1);
    return box;
}

} // namespace

ItemEditor::ItemEditor(AppModel& model, const QUuid& id, QWidget* parent)
    : EditorColumn(640, parent)
    , m_model(model)
    , m_id(id)
{
    setObjectName(u"itemEditor"_s);
    RecordEditor::mark(this, RecordEditor::Edits::item);
    QVBoxLayout* col = column();
    m_name = makeTitleField(u"Item name"_s, this);
    m_name->setObjectName(u"itemName"_s);
    connect(m_name, &TextBox::edited, this,
        [this](const QString& text) { write([&](CatalogItem& it) { it.name = text; }); });
    col->addWidget(m_name);

    auto* card = new Card(16);
    QVBoxLayout* rows = card->contentLayout();
    rows->setSpacing(10);
    // `field` points to a QString member of CatalogItem, so one helper serves the description, the
    // unit and the code: the pointer picks both the text rule and the member an edit writes. The
    // connection captures it by value because it outlives the constructor's locals.
    const auto textField = [&](const QString& placeholder, KField::Font font, QString CatalogItem::*field) {
        auto* edit = new KField(placeholder, font);
        edit->keepAs(TextRules::ruleOf(field));
        connect(edit, &KField::textEdited, this,
            [this, field](const QString& text) { write([&](CatalogItem& it) { it.*field = text; }); });
        return edit;
    };
    m_detail = textField(u"Printed under the name"_s, KField::Font::body, &CatalogItem::detail);
    rows->addWidget(new Row(u"Description"_s, editorLabelWidth, m_detail));
    m_price = new MoneyField(OpenBooks::of(m_model).lib().business.homeCurrency, u"0.00"_s);
    m_price->setObjectName(u"itemPrice"_s);
    connect(m_price, &MoneyField::valueEdited, this,
        [this](qint64 value) { write([&](CatalogItem& it) { it.priceMinor = value; }); });
    rows->addWidget(new Row(u"Price"_s, editorLabelWidth, leftAligned(m_price, 160)));
    m_unit = textField(u"hrs, nos, kg"_s, KField::Font::body, &CatalogItem::unit);
    rows->addWidget(new Row(u"Unit"_s, editorLabelWidth, leftAligned(m_unit, 100)));
    m_hsn = textField(u"e.g. 998314"_s, KField::Font::mono, &CatalogItem::hsn);
    m_hsnRow = new Row(u"HSN / SAC"_s, editorLabelWidth, leftAligned(m_hsn, 120));
    m_hsnRow->setObjectName(u"hsnRow"_s);
    rows->addWidget(m_hsnRow);
    m_rateHolder = new QWidget;
    auto* rateLine = new QHBoxLayout(m_rateHolder);
    rateLine->setContentsMargins(0, 0, 0, 0);
    rateLine->addStretch(1);
    // The menu first: the row sets its label on the baseline of what it holds.
    remakeRateMenu(OpenBooks::of(m_model).lib().business.isIndia());
    m_rateRow = new Row(u"Tax rate"_s, editorLabelWidth, m_rateHolder);
    m_rateRow->setObjectName(u"rateRow"_s);
    rows->addWidget(m_rateRow);
    col->addWidget(card);

    auto* closing = new QHBoxLayout;
    closing->addStretch(1);
    m_delete = new VorraButton(VorraButton::Kind::danger, u"Delete Item"_s);
    m_delete->setObjectName(u"deleteItem"_s);
    connect(m_delete, &VorraButton::clicked, this, [this] { ClientActions::deleteItem(m_model, m_id); });
    // The name is looked up each time this function runs, not captured, so a rename made after the
    // editor was built shows in the question. An item with an empty name, or one no longer in the
    // books, gets the wording without a name.
    ButtonKeys::askFirst(m_delete, confirming(m_model, [this] {
        QString name;
        for (const CatalogItem& item : OpenBooks::of(m_model).lib().items) {
            if (item.id == m_id)
                name = item.name;
        }
        return Question { name.isEmpty() ? u"Delete this item?"_s : u"Delete the item \u201c"_s + name + u"\u201d?"_s,
            u"Invoices that bill it keep their lines."_s, u"Delete Item"_s };
    }));
    closing->addWidget(m_delete);
    col->addLayout(closing);
    col->addStretch(1);

    refresh();
}

// Deletes the present menu and puts one with the other set of rates in its place. On the first
// call m_rate is null, and deleting null does nothing. The new menu goes in at index 0, ahead of
// the stretch, which keeps it at the left. It does not take over the rate of the old menu, so
// setRate must follow, as it does in refresh().
void ItemEditor::remakeRateMenu(bool india)
{
    delete m_rate;
    m_rate = new RateMenu(india ? RateMenu::Rates::gst : RateMenu::Rates::common, QString());
    m_rateIndia = india;
    connect(m_rate, &RateMenu::rateChosen, this, [this](qint64 bp) { write([&](CatalogItem& it) { it.taxBP = bp; }); });
    static_cast<QHBoxLayout*>(m_rateHolder->layout())->insertWidget(0, m_rate);
}

QLineEdit* ItemEditor::nameField() const
{
    return m_name;
}

// Returns a copy, so changing it does not touch the books; changes go through write(). When no
// item has the id, a newly made one is returned, and refresh() needs no case of its own for that.
CatalogItem ItemEditor::item() const
{
    for (const CatalogItem& it : OpenBooks::of(m_model).lib().items) {
        if (it.id == m_id)
            return it;
    }
    return CatalogItem(QString());
}

void ItemEditor::write(const std::function<void(CatalogItem&)>& change)
{
    ClientActions::changeItem(m_model, m_id, change);
}

// Hiding the code or rate row leaves the item's own value alone, so it is there again when the row
// returns. The menu is remade only when the business moves into or out of India, and before
// setRate, since a menu made afterwards would lack the item's rate.
void ItemEditor::refresh()
{
    const Business& business = OpenBooks::of(m_model).lib().business;
    const CatalogItem it = item();
    m_name->showText(it.name);
    m_detail->setText(it.detail);
    m_price->setCurrency(business.homeCurrency);
    m_price->setValue(it.priceMinor);
    m_unit->setText(it.unit);
    m_hsn->setText(it.hsn);
    m_hsnRow->setVisible(business.isIndia());
    if (business.isIndia() != m_rateIndia)
        remakeRateMenu(business.isIndia());
    m_rateRow->setVisible(chargesTax(business.regime));
    m_rate->setRate(it.taxBP);
}
