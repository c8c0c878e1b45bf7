#pragma once

#include "AppModel.h"
#include "DocumentOrder.h"

#include "Books/DocumentFigures.h"

#include <QString>

#include <optional>

// The document list as last worked out and what it was worked out for, and the money of the
// books' documents, brought up to date when asked after a change.
struct DocumentListCache {
    struct Key {
        quint64 revision = 0;
        DocKind kind = DocKind::invoice;
        DocFilter filter = DocFilter::all;
        QString search;
        Day today;

        bool operator==(const Key&) const = default;
    };
    std::optional<Key> key;
    DocumentRows docs;
    DocumentFigures figures;
    // Every document of the books in the list's order, kept from one state of the books to the next.
    DocumentOrder order;

    // The model's own, for an action that keeps the list in step with the change it made.
    static DocumentListCache& of(AppModel& model) { return *model.m_docList; }
};
