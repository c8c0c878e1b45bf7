#include "ModelActions.h"

#include "AppModel.h"

#include "Support/UserError.h"

namespace ModelActions {

QString userText(const std::exception& error)
{
    return UserError::textOf(error);
}

std::optional<QString> apply(AppModel& model, const std::function<void(Library&)>& change)
{
    Library copy = model.lib();
    try {
        change(copy);
    } catch (const std::exception& error) {
        // The books as they were, whatever the change got to before it stopped.
        model.setLib(model.lib());
        return userText(error);
    }
    model.setLib(std::move(copy));
    return std::nullopt;
}

void showError(AppModel& model, const QString& text)
{
    model.toast().show(text, QString::fromUtf16(kWarningSymbol));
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
