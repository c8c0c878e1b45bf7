#pragma once

#include "SettingsSection.h"

class RowStack;

// "Numbering": one row per number series of the books, in stored order, with its pattern and the
// number it would give today; under the Indian regimes a number longer than 16 characters is
// flagged in red, as issuing refuses it. Patterns are stored as typed; no series is added or
// removed here.
class NumberingSection : public SettingsSection {
    Q_OBJECT
public:
    explicit NumberingSection(AppModel& model, QWidget* parent = nullptr);

    static const QString& tokensText();
    // The preview line of a series: "Next: " and the number, with the warning when it applies.
    struct Preview {
        QString text;
        bool tooLong = false;
    };
    static Preview preview(const NumberSeries& series, const Library& library);

protected:
    void refresh() override;

private:
    RowStack* m_rows;
};
