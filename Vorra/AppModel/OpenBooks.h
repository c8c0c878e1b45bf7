#pragma once

#include "ExpenseLookup.h"
#include "HeldReceipts.h"
#include "LibraryStore/FiledReceipts.h"
#include "LibraryStore/LibraryLock.h"
#include "LibraryStore/LibraryStore.h"
#include "Models/Library.h"
#include "PDFReading/RefusedPDFs.h"
#include "ReceiptIndex.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class AppModel;

// Who holds a receipt file: an expense of the books, or one just deleted whose Undo is on offer.
struct ReceiptHolder {
    Expense expense;
    std::optional<QUuid> undo; // the toast's id of the Undo that brings the deleted expense back
};

// The books open in the program: the one Library value, the folder they live in, and whether they
// can be changed now. A view that shows the books reads them here and is told here when they
// change; the loading and saving of the books (AppModel) is what sets the rest.
class OpenBooks final : public QObject {
    Q_OBJECT
    Q_PROPERTY(Library lib READ lib WRITE setLib NOTIFY libChanged)
    Q_PROPERTY(std::optional<QString> saveError READ saveError NOTIFY saveErrorChanged)
    Q_PROPERTY(std::optional<QString> loadError READ loadError NOTIFY loadErrorChanged)
    Q_PROPERTY(bool isSample READ isSample WRITE setIsSample NOTIFY isSampleChanged)

public:
    OpenBooks(AppModel& model, const QString& folder);

    // The books of the model, for a file that reads them without the rest of the model.
    static OpenBooks& of(AppModel& model);
    static const OpenBooks& of(const AppModel& model);

    const Library& lib() const { return m_lib; }
    // Stores the books, each text of what the change made kept by its field's rule (TextRules), tells
    // the views and, once a library has been loaded, schedules the save.
    void setLib(Library library);
    // Applies a change to a copy of the books and writes the copy back: one write.
    void changeLib(const std::function<void(Library&)>& change);
    // The expense of the books with the id, and where it stands in them (-1: none), as
    // Library::expense finds it, found without reading through every record. Main thread only.
    std::optional<Expense> expense(const std::optional<QUuid>& id) const;
    qsizetype expenseIndex(const QUuid& id) const;
    // The ids of the expenses of the books, in their order, in one compact run. Main thread only.
    const std::vector<QUuid>& expenseIDs() const { return m_expenseLookup.ids(m_lib.expenses); }
    // Grows by one with every write of the books; caches of derived lists key on it.
    quint64 revision() const { return m_revision; }
    // Grows by one with every load: what was shown before the last load is of other books.
    quint64 loadCount() const { return m_loadCount; }

    const LibraryStore& store() const { return m_store; }
    // Whether `folder` names the library folder of these books: the store's, or a path it had while
    // they were open, before the books followed it where it was moved outside Vorra (or were saved
    // elsewhere once it was removed). What began in these books goes on in them.
    bool isLibraryFolder(const QString& folder) const
    {
        return folder == m_store.folder() || m_formerFolders.contains(folder);
    }
    // The PDFs refused as too complex, remembered beside the books open now: every reading of a
    // receipt's PDF for these books, the intake's and the thumbnails', shares them. Main thread only.
    std::shared_ptr<RefusedPDFs> refusedPDFs() const;
    // The receipt files filed in the folder of the books open now, known by their digests, shared
    // with the readings of the receipt intake. Main thread only.
    std::shared_ptr<FiledReceipts> filedReceipts() const;
    // The receipt files of deleted expenses that stay where they are while the delete may be undone.
    HeldReceipts& heldReceipts() { return m_heldReceipts; }
    const HeldReceipts& heldReceipts() const { return m_heldReceipts; }
    // Whether an expense of the books names the stored path of a receipt file. Main thread only.
    bool anExpenseNames(const QString& storedPath) const;
    // Whether the books name the stored path of a receipt file: an expense holds it, or a deleted
    // one whose files stay while its Undo may bring it back. Filing gives no new file such a path,
    // and no removal moves its file. Main thread only.
    bool namesReceipt(const QString& storedPath) const;
    // The same, as the filing of a receipt into these books asks it.
    LibraryStore::NamedPath namedReceipts() const;
    // Moves the file of a receipt taken out of the books into "Removed", unless they still name it.
    void removeReceiptFile(const Attachment& attachment) const;
    // Who holds one of the filed files (stored paths) a receipt's bytes are found in, and so has it
    // filed already: a file dropped on an expense that is still there is filed with it, as the
    // person asked, unless that expense holds it already; any other file would make an expense, so
    // any expense holding it counts, the first in the books' order, and else an expense just
    // deleted whose Undo is still on offer, the last deleted. Main thread only.
    std::optional<ReceiptHolder> holderOf(const QStringList& storedPaths, const std::optional<QUuid>& into) const;
    bool loaded() const { return m_loaded; }
    // While a load error stands, the books are read-only: there is nowhere a change could be saved,
    // so a write of the books is not taken (the views are told to read them again) and the actions
    // that add to the books refuse with readOnlyReason(). So are the empty books shown while the
    // books are being read: a change to them would be lost when the books arrive.
    bool readOnly() const { return m_loadError.has_value() || m_loading; }
    // Whether the books are being read on a worker (loadInBackground), the window meanwhile drawn.
    bool loading() const { return m_loading; }
    // Why a change is not taken now: another program has the books open, or they cannot be read.
    QString readOnlyReason() const;
    // The program that has the books of the store's folder open, while this one waits for them:
    // it takes them by itself once that program lets go of them.
    const std::optional<LibraryLock::Holder>& heldBy() const { return m_heldBy; }
    // Whether the books being opened are not in yet (read on a worker, or held by another program):
    // the screens show nothing meanwhile, rather than figures of books that are not these.
    bool waitingForBooks() const { return m_loading || m_heldBy.has_value(); }
    const std::optional<QString>& saveError() const { return m_saveError; }
    const std::optional<QString>& loadError() const { return m_loadError; }
    // Whether the books shown are the throw-away sample books.
    bool isSample() const { return m_isSample; }
    void setIsSample(bool sample);
    // The new expenses whose claim of input tax waits for the vendor's GSTIN (ClaimWait): known only
    // while these books are open, never stored.
    bool claimWaits(const QUuid& expense) const { return m_claimWaits.contains(expense); }
    void setClaimWaits(const QUuid& expense, bool waits);

signals:
    void libChanged();
    void saveErrorChanged();
    void loadErrorChanged();
    // The books became read-only or writable again (a load error, or reading them on a worker).
    void readOnlyChanged();
    void waitingForBooksChanged();
    void isSampleChanged();
    // A write of the books finished (successfully or not).
    void saveFinished();

private:
    // Loading and saving the books set what only they know.
    friend class AppModel;

    // Stores the books whatever the load left them as: only loading itself writes this way.
    void storeLib(Library library);
    void setSaveError(std::optional<QString> error);
    void setLoadError(std::optional<QString> error);
    // Whether the books are being read on a worker, and which program holds them meanwhile.
    void setWaiting(bool loading, std::optional<LibraryLock::Holder> heldBy);

    AppModel& m_model;
    Library m_lib;
    mutable ExpenseLookup m_expenseLookup;
    mutable ReceiptIndex m_receiptIndex;
    quint64 m_revision = 0;
    LibraryStore m_store;
    QStringList m_formerFolders;
    mutable std::shared_ptr<RefusedPDFs> m_refusedPDFs;
    mutable std::shared_ptr<FiledReceipts> m_filedReceipts;
    HeldReceipts m_heldReceipts;
    bool m_loaded = false;
    bool m_loading = false;
    quint64 m_loadCount = 0;
    std::optional<LibraryLock::Holder> m_heldBy;
    std::optional<QString> m_saveError;
    std::optional<QString> m_loadError;
    bool m_isSample = false;
    QSet<QUuid> m_claimWaits;
};
