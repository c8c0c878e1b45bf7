/*
 * Puts the document list beside a pane for the selected document, or beside an empty state when
 * the selection finds no document. Changes to the books, the selection or the screen state lead to
 * refresh(), which updates the list and then decides whether the right side can stay. Keys record
 * what the current pane was built for; a differing key means a new pane, which showRight() swaps
 * in while carrying the keyboard focus across. At most one of m_detail and m_empty is set at a
 * time.
 */
#include "InvoicesView.h"

#include "DocDetail.h"
#include "DocList.h"
#include "DocListView.h"
#include "Pieces/Surfaces.h"

#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Pieces/VorraButton.h"
#include "Views/EmptyState.h"
#include "Views/PaneFocus.h"

#include <QHBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

bool holdsKind(const Library& library, DocKind kind)
{
    for (const Document& document : library.documents) {
        if (document.kind == kind)
            return true;
    }
    return false;
}

} // namespace

InvoicesView::InvoicesView(AppModel& model, QWidget* parent)
    : ScreenView(parent)
    , m_model(model)
    , m_list(new DocList(model))
    , m_row(new QHBoxLayout(this))
{
    setObjectName(u"invoicesView"_s);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(0);
    m_row->addWidget(m_list);
    m_row->addWidget(new Hairline(Qt::Vertical));

    watch(&OpenBooks::of(model), &OpenBooks::libChanged);
    watch(&ScreenState::of(model), &ScreenState::docKindChanged);
    watch(&ScreenState::of(model), &ScreenState::docFilterChanged);
    watch(&ScreenState::of(model), &ScreenState::docSearchChanged);
    watch(&Selection::of(model), &Selection::selectedDocChanged);
    watch(&ScreenState::of(model), &ScreenState::showPreviewChanged);
    // Fills both sides at once, without waiting for a first change.
    refresh();
}

void InvoicesView::refresh()
{
    m_list->refresh();

    const std::optional<QUuid> selected = Selection::of(m_model).selectedDoc();
    const std::optional<Document> document = OpenBooks::of(m_model).lib().document(selected);
    if (document) {
        // While id and state stay the same, an edit only refreshes the existing pane, so the pane
        // is not replaced under the user's hands.
        const QString key = document->id.toString(QUuid::WithoutBraces) + u'-' + rawValue(document->state);
        if (key != m_detailKey || !m_detail) {
            auto* pane = new DocDetail(m_model, document->id);
            // Has to be made before showRight(), which sets m_detail and m_empty to null.
            const PaneFocus focus({ m_detail, m_empty });
            const bool fresh = Selection::of(m_model).takeFresh(document->id);
            showRight(pane, [&] {
                if (fresh)
                    PaneFocus::give(pane->focusTarget());
                else
                    focus.handTo(pane->focusTarget());
            });
            // Set only after showRight() returns: it takes whatever these members hold as the old
            // pane, and would remove and delete the new one.
            m_detail = pane;
            m_detailKey = key;
        } else {
            m_detail->refresh();
        }
        return;
    }

    const DocKind kind = ScreenState::of(m_model).docKind();
    // Looks through all the books' documents, not the filtered list, so a filter or search that
    // hides every invoice still gives "Pick one on the left" and not "No invoices yet".
    const bool any = holdsKind(OpenBooks::of(m_model).lib(), kind);
    const QString key = rawValue(kind) + (any ? u"-some"_s : u"-none"_s);
    // The same kind with the same answer gives the same texts, so the empty state can stay.
    if (m_empty && key == m_emptyKey)
        return;
    const QString plural = ::plural(kind).toLower();
    const QString title = any ? u"Pick one on the left"_s : u"No "_s + plural + u" yet"_s;
    std::optional<QString> action;
    std::function<void()> perform;
    QString message;
    if (kind == DocKind::creditNote) {
        message = u"Credit notes are made from an issued invoice: open it and choose Credit Note."_s;
    } else {
        message = u"Vorra numbers "_s + plural + u" when you issue them, so drafts never leave gaps in the series."_s;
        action = u"New "_s + ::title(kind);
        // The kind is read again at the click.
        perform = [this] { DocumentActions::newDocument(m_model, ScreenState::of(m_model).docKind()); };
    }
    auto* empty = new EmptyState(u"doc.text"_s, title, message, action, perform);
    empty->setObjectName(u"invoicesEmpty"_s);
    const PaneFocus focus({ m_detail, m_empty });
    // Without a button, as for credit notes, the focus is offered to the list instead.
    showRight(empty, [&] { focus.handTo(empty->button() ? static_cast<QWidget*>(empty->button()) : m_list->view()); });
    m_empty = empty;
    m_emptyKey = key;
}

void InvoicesView::showRight(QWidget* widget, const std::function<void()>& placeFocus)
{
    // The new pane shows and takes the keyboard before the old one goes, so the focus passes
    // straight across (a pane that goes with the focus sends it to the window's first stop first).
    QWidget* oldDetail = std::exchange(m_detail, nullptr);
    QWidget* oldEmpty = std::exchange(m_empty, nullptr);
    // Clearing both keys keeps a key from outliving its pane; the caller then sets the one for the
    // new pane.
    m_detailKey.clear();
    m_emptyKey.clear();
    // The old pane leaves the row at once, so that the new one is laid out at the whole width (its
    // header's actions, the one that takes the keyboard among them, fitting it) before it takes
    // the focus; the old one stays shown, holding the focus, until then.
    for (QWidget* old : { oldDetail, oldEmpty }) {
        if (old)
            m_row->removeWidget(old);
    }
    m_row->addWidget(widget, 1);
    widget->show();
    placeFocus();
    for (QWidget* old : { oldDetail, oldEmpty }) {
        if (old) {
            old->hide();
            // The pane is destroyed only once control is back in the event loop, so any of its
            // code still running can finish.
            old->deleteLater();
        }
    }
}

QWidget* InvoicesView::entryStop() const
{
    return m_list->view();
}
