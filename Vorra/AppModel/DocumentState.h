#pragma once

#include "AppModel.h"
#include "ModelActions.h"

#include "Books/DocumentFigures.h"

#include <QDateTime>
#include <QFuture>
#include <QImage>
#include <QList>
#include <QString>

#include <exception>
#include <optional>

// What the document, client and statement actions keep between calls.
struct DocumentState {
    // The document list as last worked out, and what it was worked out for.
    struct DocsKey {
        quint64 revision = 0;
        DocKind kind = DocKind::invoice;
        DocFilter filter = DocFilter::all;
        QString search;
        Day today;

        bool operator==(const DocsKey&) const = default;
    };
    std::optional<DocsKey> docsKey;
    DocumentRows docs;
    // The money of the books' documents, brought up to date when asked after a change.
    DocumentFigures figures;

    // The business logo as last read from its file, with the file's size and time it was read at.
    struct Logo {
        QString path;
        qint64 size = -1;
        QDateTime modified;
        std::optional<QImage> image;
    };
    Logo logo;

    // The year-end bundle: the worker writing it, and the future callers wait on, which finishes
    // once the outcome has been shown on the main thread.
    QFuture<void> exportWork;
    QFuture<void> exportRun;
    bool exporting = false;

    ~DocumentState()
    {
        // The worker holds its own copy of the books; let it finish writing its files. (The
        // outcome is not shown: the model is going.)
        exportWork.waitForFinished();
    }
};

namespace ModelActions {

// The business logo for documents, read again only when its file changed; absent when the
// business has none or it cannot be read.
std::optional<QImage> businessLogo(DocumentState& state, const LibraryStore& store, const Business& business);

} // namespace ModelActions
