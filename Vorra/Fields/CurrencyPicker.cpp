/*
 * Keeps the table's rows fixed and at most one extra row after them, at index m_tableRows, for a
 * code the table lacks.
 */
#include "CurrencyPicker.h"

#include "Money/Currency.h"

CurrencyPicker::CurrencyPicker(QWidget* parent)
    : PopUpPicker(220, parent)
{
    for (const Currency& currency : Currency::all())
        addTagged(currency.code + QStringLiteral(" · ") + currency.name, currency.code);
    m_tableRows = count();
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] {
        const QString chosen = code();
        // A listed currency was picked: the extra row of an unlisted code goes.
        if (currentIndex() < m_tableRows && count() > m_tableRows)
            removeItem(m_tableRows);
        emit codeChosen(chosen);
    });
}

void CurrencyPicker::setCode(const QString& code)
{
    const bool listed = findData(code) >= 0 && findData(code) < m_tableRows;
    // The extra row goes when the new code is listed or differs from it: after "XYZ", setting
    // "INR" drops it, while setting "XYZ" again keeps it.
    if (count() > m_tableRows && (listed || itemData(m_tableRows).toString() != code))
        removeItem(m_tableRows);
    if (!listed && findData(code) < 0)
        addTagged(code, code);
    selectTag(code);
}
