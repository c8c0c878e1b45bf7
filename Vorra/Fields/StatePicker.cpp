/*
 * Fills a pop-up list with the states, tagged by code, and turns the tag of the chosen row into an
 * optional code and back.
 */
#include "StatePicker.h"

#include "Tax/IndianState.h"

StatePicker::StatePicker(NoState noState, QWidget* parent)
    : PopUpPicker(260, parent)
{
    if (noState == NoState::offered)
        addTagged(QStringLiteral("—"), QString());
    for (const IndianState& state : IndianState::all())
        addTagged(state.label(), state.code);
    // QComboBox selects the first row put into an empty list; this takes that back, so that no
    // state looks chosen.
    setCurrentIndex(-1);
    // activated comes from the person's choice alone, so setCode reports nothing.
    connect(this, &QComboBox::activated, this, [this] { emit codeChosen(code()); });
}

std::optional<QString> StatePicker::code() const
{
    const QString tag = currentTag();
    // The "—" row has an empty tag, which is read as no code.
    return tag.isEmpty() ? std::nullopt : std::optional<QString>(tag);
}

void StatePicker::setCode(const std::optional<QString>& code)
{
    selectTag(code.value_or(QString()));
}
