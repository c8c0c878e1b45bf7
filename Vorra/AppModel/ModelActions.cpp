#include "ModelActions.h"

#include "AppModel.h"
#include "OpenBooks.h"
#include "Toast.h"

#include "Support/UserError.h"

#include <QPointer>

namespace ModelActions {

QString userText(const std::exception& error)
{
    return UserError::textOf(error);
}

std::optional<QString> apply(AppModel& model, const std::function<void(Library&)>& change)
{
    Library copy = OpenBooks::of(model).lib();
    try {
        change(copy);
    } catch (const std::exception& error) {
        // The books as they were, whatever the change got to before it stopped.
        OpenBooks::of(model).setLib(OpenBooks::of(model).lib());
        return userText(error);
    }
    OpenBooks::of(model).setLib(std::move(copy));
    return std::nullopt;
}

void showError(AppModel& model, const QString& text)
{
    Toast::of(model).show(text, QString::fromUtf16(kWarningSymbol));
}

std::function<void()> undoInTheseBooks(AppModel& model, std::function<void(AppModel&)> undo)
{
    return [held = QPointer<AppModel>(&model), folder = OpenBooks::of(model).store().folder(), undo = std::move(undo)] {
        if (held && OpenBooks::of(*held).isLibraryFolder(folder))
            undo(*held);
    };
}

QString partyName(const Library& library, const Document& document)
{
    if (document.billTo)
        return document.billTo->name;
    if (const std::optional<Client> client = library.client(document.clientID))
        return client->name;
    return {};
}

} // namespace ModelActions
