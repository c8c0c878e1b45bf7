/*
 * Looks up a draft by id in the books and stores it whole through DocumentActions::update, with
 * read() as the check both writers pass first.
 */
#include "DraftHandle.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"

DraftHandle::DraftHandle(AppModel& model, const QUuid& id)
    : m_model(&model)
    , m_id(id)
{
}

std::optional<Document> DraftHandle::read() const
{
    std::optional<Document> document = OpenBooks::of(*m_model).lib().document(m_id);
    if (!document || document->state != DocState::draft)
        return std::nullopt;
    return document;
}

bool DraftHandle::write(const Document& draft) const
{
    if (draft.id != m_id || !read())
        return false;
    DocumentActions::update(*m_model, draft);
    return true;
}

bool DraftHandle::change(const std::function<void(Document&)>& edit) const
{
    std::optional<Document> draft = read();
    if (!draft)
        return false;
    // The edit works on a copy, which reaches the books only through the update below.
    edit(*draft);
    DocumentActions::update(*m_model, *draft);
    return true;
}
