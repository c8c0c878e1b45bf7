/*
 * Looks a state code up through IndianState and gives its label as cell text.
 */
#include "ExportCells.h"

#include "Tax/IndianState.h"

namespace ExportCells {

QString state(const std::optional<QString>& code)
{
    const std::optional<IndianState> found = IndianState::of(code);
    return found ? found->label() : QString();
}

} // namespace ExportCells
