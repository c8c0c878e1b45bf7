#pragma once

#include "AppModel.h"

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

// The business logo for documents, read again only when its file changed; absent when the
// business has none or it cannot be read.
std::optional<QImage> businessLogo(DocumentState& state, const LibraryStore& store, const Business& business);

// The name a document is made out to: the frozen bill-to name of an issued document, else its
// client's current name, else nothing.
QString partyName(const Library& library, const Document& document);

} // namespace ModelActions
