#pragma once

#include "LibraryStore/LibraryStore.h"
#include "Models/Library.h"
#include "Money/Day.h"

#include <QImage>
#include <QMutex>
#include <QString>
#include <QUuid>
#include <QWaitCondition>

#include <memory>
#include <optional>

class QThreadPool;

// The PDFs of the issued documents kept in the library's "Invoices/<year>" folders, one file per
// document, written again whenever what it shows changes. An action that changes a document asks
// for its PDF and returns at once: the PDF is drawn and written on a worker of its own, one after
// another in the order asked, so that a later PDF of a document is never overwritten by an older.
class PDFArchive {
public:
    // What a document's PDF is drawn from: the books, the logo and the day as they were when it was
    // asked for, and the library it is written into.
    struct Request {
        Library books;
        LibraryStore store;
        std::optional<QImage> logo;
        Day today;
        QUuid document;
    };

    PDFArchive();
    // Waits for the PDFs asked for, so that none is lost when the program ends.
    ~PDFArchive();
    PDFArchive(const PDFArchive&) = delete;
    PDFArchive& operator=(const PDFArchive&) = delete;

    // Draws and writes the PDF on the worker after those asked for before it.
    void writeLater(Request request);
    // Waits until every PDF asked for is written, or has failed as write() fails.
    void waitForPending();

    // Draws and writes the PDF here and now: the path written; none for a draft or a document the
    // books lack, and when it could not be written (nor anywhere but in the library's own folder).
    static std::optional<QString> write(const Request& request);

private:
    // How many PDFs asked for are not yet written, told when none is left.
    struct Pending {
        QMutex mutex;
        QWaitCondition none;
        qint64 count = 0;
    };

    std::shared_ptr<Pending> m_pending = std::make_shared<Pending>();
    std::unique_ptr<QThreadPool> m_worker;
};
