#pragma once

#include "Models/Library.h"

#include <QUuid>

#include <functional>
#include <optional>

class AppModel;

// The draft editor's one way to its document: it reads the draft from the model's books and writes
// the whole document back through the model's update. It writes only while the books still hold a
// draft with its id, so an edit that arrives after the draft was deleted or issued (a field losing
// the focus, say) adds or changes nothing.
class DraftHandle {
public:
    DraftHandle(AppModel& model, const QUuid& id);

    AppModel& model() const { return *m_model; }
    const QUuid& id() const { return m_id; }

    // The draft as the books hold it; none once it is gone or no longer a draft.
    std::optional<Document> read() const;
    // Stores the document through the model's update; false, with nothing stored, when the books
    // hold no draft with its id.
    bool write(const Document& draft) const;
    // Changes the draft as the books hold it now and writes it; false when there is no draft.
    bool change(const std::function<void(Document&)>& edit) const;

private:
    AppModel* m_model;
    QUuid m_id;
};
