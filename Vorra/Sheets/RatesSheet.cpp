/*
 * Lists the stored rates as RateRow widgets and offers the remaining currencies in a picker beside
 * the "Add Rate" button. The books hold the rates and the sheet keeps only m_newCode, the currency
 * to add next; refresh() brings rows and picker into line with both. Rows are rebuilt only when
 * the listed currencies change, otherwise they are updated in place. addRate() writes first, then
 * chooses the next currency, redraws and moves the keyboard to the new row, and each of these
 * steps needs the one before it.
 */
#include "RatesSheet.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "RateRow.h"
#include "SheetFrame.h"
#include "SheetList.h"

#include "Books/Expenses.h"
#include "Fields/PopUpPicker.h"
#include "Fields/RateField.h"
#include "Views/PaneFocus.h"
#include "Views/TabOrder.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr int kRatesWidth = 520;
constexpr int kCurrencyPickerWidth = 100;
} // namespace

RatesSheet::RatesSheet(AppModel& model, const Sheet& sheet, QWidget* parent)
    : SheetDialog(model, sheet, kRatesWidth, u"Exchange rates"_s,
        u"Vorra never goes online for rates. Type the rate your bank gave you; each record keeps the rate it was "
        u"made with."_s,
        parent)
    , m_list(new SheetList(kMaxListHeight))
{
    m_list->setObjectName(u"rates"_s);
    frame()->addItem(m_list);

    m_picker = new PopUpPicker(kCurrencyPickerWidth);
    m_picker->setObjectName(u"newCode"_s);
    m_picker->setAccessibleName(u"Currency"_s);
    m_picker->setFixedWidth(kCurrencyPickerWidth);
    // activated comes only from a choice the person makes, so refreshPicker() can refill and
    // select without running this. m_add is still null when the connection is made; the lambda
    // reads it later, once the constructor has set it.
    connect(m_picker, &QComboBox::activated, this, [this] {
        m_newCode = m_picker->currentTag();
        m_add->setEnabled(!m_newCode.isEmpty());
    });
    m_add = makeButton(VorraButton::Kind::secondary, u"Add Rate"_s);
    m_add->setObjectName(u"addRate"_s);
    connect(m_add, &QAbstractButton::clicked, this, &RatesSheet::addRate);
    VorraButton* done = makePrimaryButton(u"Done"_s);
    connect(done, &QAbstractButton::clicked, this, &QDialog::accept);
    QHBoxLayout* row = buttonRow({ done });
    row->insertWidget(0, m_picker);
    row->insertWidget(1, m_add);
    frame()->addItem(row);

    // A currency is chosen from the start, so "Add Rate" works without opening the picker first.
    const QList<Currency> offered = available(OpenBooks::of(this->model()).lib());
    if (!offered.isEmpty())
        m_newCode = offered.first().code;
    // The first drawing waits until here because refresh() uses the picker, both buttons and
    // m_newCode.
    refreshNow();
}

// With INR as home currency and a rate stored for USD, a table of INR, USD, EUR, GBP gives EUR,
// GBP. The result is empty once every foreign currency has a rate.
QList<Currency> RatesSheet::available(const Library& lib)
{
    QList<Currency> offered;
    for (const Currency& currency : Currency::all()) {
        if (currency.code == lib.business.homeCurrency)
            continue;
        const bool stored = std::any_of(
            lib.rates.begin(), lib.rates.end(), [&currency](const FXRate& r) { return r.currency == currency.code; });
        if (!stored)
            offered.append(currency);
    }
    return offered;
}

void RatesSheet::refresh()
{
    refreshRows();
    refreshPicker();
}

// Keeps the row widgets while the currencies and their order are unchanged, so a new value doesn't
// destroy the field being typed in.
void RatesSheet::refreshRows()
{
    const Library& lib = OpenBooks::of(model()).lib();
    // Sizes are compared first, so the loop never asks for a row that isn't there. Rows USD, EUR
    // against rates USD, GBP differ at index 1 and cause a rebuild. The casts hold because only
    // RateRow widgets are added to this list.
    bool same = m_list->count() == lib.rates.size();
    for (qsizetype i = 0; same && i < lib.rates.size(); ++i)
        same = static_cast<RateRow*>(m_list->row(int(i)))->currency() == lib.rates[i].currency;
    if (!same) {
        m_list->clear();
        QList<QWidget*> fields;
        QList<QWidget*> removes;
        for (const FXRate& rate : lib.rates) {
            auto* row = new RateRow(model(), rate);
            m_list->addRow(row);
            fields.append(row->rateField());
            removes.append(row->removeButton());
        }
        // The rates as they are listed, then the new rate's currency and its button; the buttons that
        // remove a rate after every field, where no key meant for a rate reaches them.
        TabOrder::chain(fields + QList<QWidget*> { m_picker, m_add } + removes + QList<QWidget*> { primaryButton() });
        // The sheet opens on the first rate, the first thing it lists.
        if (!fields.isEmpty())
            TabOrder::placeFirst(fields.first());
    }
    // Runs after a rebuild too; by then row i stands for rate i in both cases.
    for (qsizetype i = 0; i < lib.rates.size(); ++i)
        static_cast<RateRow*>(m_list->row(int(i)))->display(lib.rates[i], lib.business.homeCurrency);
    m_list->fit();
}

void RatesSheet::refreshPicker()
{
    QStringList codes;
    for (const Currency& currency : available(OpenBooks::of(model()).lib()))
        codes.append(currency.code);
    QStringList shown;
    for (int i = 0; i < m_picker->count(); ++i)
        shown.append(m_picker->itemData(i).toString());
    // The picker is refilled only when its codes differ from those on offer, compared in order.
    if (shown != codes) {
        m_picker->clear();
        for (const QString& code : codes)
            m_picker->addTagged(code, code);
    }
    // Clearing the picker loses its selection, so the chosen code is selected again after any
    // refill.
    m_picker->selectTag(m_newCode);
    m_add->setEnabled(!m_newCode.isEmpty());
}

void RatesSheet::addRate()
{
    if (m_newCode.isEmpty())
        return;
    // A copy, because m_newCode moves on to the next currency before the new row is looked up.
    const QString added = m_newCode;
    SettingsActions::addRate(model(), added);
    const QList<Currency> offered = available(OpenBooks::of(model()).lib());
    // Taken after the write, so the currency just added is no longer offered: with EUR, GBP, JPY
    // on offer, adding EUR leaves GBP chosen. When nothing is left the code is empty, which
    // disables the button.
    m_newCode = offered.isEmpty() ? QString() : offered.first().code;
    refreshNow();
    // The new rate takes the keys that follow, in place of its 1: left on the button, they would be
    // lost (the button goes on to the next currency) and a space would add that one too.
    for (int i = 0; i < m_list->count(); ++i) {
        auto* row = static_cast<RateRow*>(m_list->row(i));
        if (row->currency() == added)
            PaneFocus::give(row->rateField());
    }
}
