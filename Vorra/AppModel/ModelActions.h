#pragma once

#include "Models/Library.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

class AppModel;

// The helpers the action files share.
namespace ModelActions {

inline constexpr const char16_t* kWarningSymbol = u"exclamationmark.triangle";

// The user text of an error thrown by the core: each of its error types carries its text.
QString userText(const std::exception& error);

// Runs a change that the books may refuse on a copy of the books and writes the copy back whether
// or not it was refused (a refused change writes back the books as they were). Absent on success, else the
// refusal's text.
std::optional<QString> apply(AppModel& model, const std::function<void(Library&)>& change);

// Shows the text as an error toast.
void showError(AppModel& model, const QString& text);

// A toast's Undo that runs `undo` only while the books it was offered in are open: not once the
// model is gone, nor in other books opened since.
std::function<void()> undoInTheseBooks(AppModel& model, std::function<void(AppModel&)> undo);

// The name a document is made out to: the frozen bill-to name of an issued document, else its
// client's current name, else nothing.
QString partyName(const Library& library, const Document& document);

} // namespace ModelActions
