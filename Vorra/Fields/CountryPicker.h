#pragma once

#include "PopUpPicker.h"

// A two-letter region code, shown by the region's name, in the order of Countries::codes. A code
// not in the list (lower case, three letters, empty) marks no row. A choice is reported through
// codeChosen.
class CountryPicker : public PopUpPicker {
    Q_OBJECT
public:
    explicit CountryPicker(QWidget* parent = nullptr);

    QString code() const { return currentTag(); }
    void setCode(const QString& code) { selectTag(code); }

signals:
    void codeChosen(const QString& code);
};
