/*
 * Lists the number series with an editable pattern and a preview of the next number. An edit goes
 * to SettingsActions under the series' id, and refresh() brings the stored patterns back into the
 * rows through display(). Rows are matched to series by id rather than by position. The preview
 * text and its warning come from one static function that needs no widgets.
 */
#include "NumberingSection.h"

#include "Accessibility/Accessible.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/SettingsActions.h"
#include "Books/Numbering.h"
#include "Fields/KField.h"
#include "Pieces/ThemedLabel.h"
#include "Support/Graphemes.h"
#include "Theme/Typo.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The longest document number GST allows.
constexpr qsizetype kGSTNumberLength = 16;

// One series: its kind's plural, the pattern and the preview under it, at the trailing edge.
class SeriesRow : public FormRow {
public:
    // The handler keeps a copy of the id, not a reference to the series, so it does not depend on
    // where the library stores it. The model is held by reference and must outlive the row.
    SeriesRow(AppModel& model, const QUuid& id, KField* pattern, QWidget* column, ThemedLabel* preview)
        : FormRow({}, column, Fit::trailing)
        , m_pattern(pattern)
        , m_preview(preview)
    {
        connect(pattern, &KField::textEdited, this,
            [&model, id](const QString& text) { SettingsActions::setSeriesPattern(model, id, text); });
    }

    // FormRow takes its content widget in the constructor, so the column has to exist before the
    // row. This function builds the parts first and then hands them all over.
    static SeriesRow* make(AppModel& model, const QUuid& id)
    {
        auto* pattern = new KField({}, KField::Font::mono);
        pattern->setObjectName(u"seriesPattern"_s);
        pattern->setFixedWidth(200);
        auto* preview = new ThemedLabel({}, Theme::Typo::small(), Theme::ink2);
        preview->setObjectName(u"seriesPreview"_s);
        preview->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* column = new QWidget;
        auto* lines = new QVBoxLayout(column);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        lines->addWidget(pattern, 0, Qt::AlignRight);
        lines->addWidget(preview, 0, Qt::AlignRight);
        return new SeriesRow(model, id, pattern, column, preview);
    }

    void display(const NumberSeries& series, const Library& library)
    {
        // The row is created with an empty label, so the label and the accessible name are set
        // here, from the series' kind, at every refresh.
        setLabel(plural(series.kind));
        Accessible::setName(m_pattern, plural(series.kind) + u" pattern"_s);
        m_pattern->setText(series.pattern);
        const NumberingSection::Preview next = NumberingSection::preview(series, library);
        m_preview->setTextIfChanged(next.text);
        // The colour is set both ways, so the red goes again once the pattern is short enough.
        m_preview->setColorName(next.tooLong ? Theme::brick : Theme::ink2);
    }

private:
    KField* m_pattern;
    ThemedLabel* m_preview;
};

} // namespace

const QString& NumberingSection::tokensText()
{
    static const QString text = u"Tokens: {FY} 26-27, {YYYY}, {YY}, {MM}, and {###} for the counter (one # per digit). "
                                u"With a year token the count restarts each year. Drafts get a number only when "
                                u"issued, and issued documents can only be voided, so the series never has gaps."_s;
    return text;
}

NumberingSection::Preview NumberingSection::preview(const NumberSeries& series, const Library& library)
{
    const QString number = Numbering::preview(series, Day::today(), library.fyStart());
    // Exactly 16 characters still pass. INV/2026-27/00001 has 17, so Indian books get "Next:
    // INV/2026-27/00001 · too long for GST (16 max)" and tooLong set; other books get the same
    // number without the warning.
    const bool tooLong = library.business.isIndia() && Graphemes::count(number) > kGSTNumberLength;
    return { u"Next: "_s + number + (tooLong ? u" · too long for GST (16 max)"_s : QString()), tooLong };
}

NumberingSection::NumberingSection(AppModel& model, QWidget* parent)
    : SettingsSection(model, u"Numbering"_s, parent)
    , m_rows(new RowStack)
{
    setObjectName(u"numberingSection"_s);
    m_rows->setObjectName(u"seriesRows"_s);
    addWide(m_rows);
    setFooter(tokensText());
    refresh();
}

void NumberingSection::refresh()
{
    const Library& library = OpenBooks::of(model()).lib();
    QList<QUuid> ids;
    for (const NumberSeries& series : library.series)
        ids.append(series.id);
    // The stack must know the ids before the loop below, which looks up a row for each series and
    // uses it at once. The static cast holds because the rows are made by SeriesRow::make alone;
    // the class has no Q_OBJECT of its own for qobject_cast to use.
    m_rows->sync(ids, [this](const QUuid& id) { return SeriesRow::make(model(), id); });
    for (const NumberSeries& series : library.series)
        static_cast<SeriesRow*>(m_rows->row(series.id))->display(series, library);
    // Without a series the panel would stand empty, so it is hidden.
    panel()->setVisible(!ids.isEmpty());
}
