/*
 * Fills the rows once, marks none, and reports only a person's choices, since activated stays
 * silent when code changes the index.
 */
#include "CountryPicker.h"

#include "Countries.h"

CountryPicker::CountryPicker(QWidget* parent)
    : PopUpPicker(220, parent)
{
    for (const QString& code : Countries::codes())
        addTagged(Countries::name(code), code);
    setCurrentIndex(-1);
    connect(this, &QComboBox::activated, this, [this] { emit codeChosen(code()); });
}
