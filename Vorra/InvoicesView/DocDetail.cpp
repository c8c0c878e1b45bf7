/*
 * Lays out one document's pane: a header over a body whose scrolling column and preview are placed
 * by hand. refresh reads the document by its id and passes it on to the parts, while layoutBody
 * decides from the body's width and the preview switch which parts are visible and where. Layout
 * runs again whenever the body is resized or shown, after a refresh and after the narrow switch is
 * flipped. The preview widget exists only while it is shown, so its pointer must be tested before
 * use.
 */
#include "DocDetail.h"

#include "DocEditor.h"
#include "DocHeader.h"
#include "DocPreview.h"
#include "DocSummary.h"
#include "DraftHandle.h"
#include "HeaderCard.h"
#include "Pieces/Surfaces.h"

#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "Books/DocumentStatus.h"
#include "Fields/PopUpPicker.h"
#include "Pieces/VorraButton.h"
#include "Views/PageFit.h"

#include <QEvent>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The body: tells the pane when its size changes, so the pane can lay its parts out.
class Body : public QWidget {
public:
    Body(std::function<void()> resized, QWidget* parent = nullptr)
        : QWidget(parent)
        , m_resized(std::move(resized))
    {
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_resized();
    }
    // Needed besides resizeEvent because layoutBody skips a hidden body: a size set before showing
    // would otherwise never be acted on.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        m_resized();
    }

private:
    std::function<void()> m_resized;
};

} // namespace

// The column and the divider are children of the body but in no layout, so layoutBody alone sets
// their geometry.
DocDetail::DocDetail(AppModel& model, const QUuid& id, QWidget* parent)
    : Surface(Theme::paper, parent)
    , m_model(model)
    , m_id(id)
    , m_header(new DocHeader(model, id))
    , m_body(new Body([this] { layoutBody(); }))
    , m_column(new QScrollArea(m_body))
    , m_divider(new Hairline(Qt::Vertical, m_body))
{
    setObjectName(u"docDetail"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_header);
    layout->addWidget(new Hairline(Qt::Horizontal));
    layout->addWidget(m_body, 1);
    m_body->setObjectName(u"docBody"_s);
    m_body->setMinimumWidth(1);
    connect(m_header, &DocHeader::previewToggled, this, &DocDetail::togglePreview);

    m_column->setFrameShape(QFrame::NoFrame);
    m_column->setFocusPolicy(Qt::NoFocus); // the editor's controls take the keyboard
    m_column->setWidgetResizable(true);
    m_column->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_column->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_column->viewport()->setAutoFillBackground(false);
    m_column->setObjectName(u"editorColumn"_s);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(22, 22, 22, 22);
    stack->setSpacing(16);

    // The editor only for a draft the books hold; any other document shows its summary.
    const std::optional<Document> document = OpenBooks::of(model).lib().document(id);
    // The choice is made once, here. refresh does not swap editor and summary, so a document that
    // stops being a draft needs a new pane to show its summary.
    if (document && document->state == DocState::draft) {
        m_editor = new DocEditor(DraftHandle(model, id));
        stack->addWidget(m_editor);
    } else {
        m_summary = new DocSummary(model);
        stack->addWidget(m_summary);
    }
    stack->addStretch(1);
    m_column->setWidget(content);
    fitPageToView(m_column);
    m_divider->hide();
    refresh();
}

DocDetail::~DocDetail() = default;

// A body of 700 gives 308 and one of 1000 gives 440; at 1400 the share would be 616 and is cut to
// 560.
int DocDetail::previewWidth(int bodyWidth)
{
    return int(std::lround(std::min(std::max(bodyWidth * 0.44, 300.0), 560.0)));
}

QWidget* DocDetail::focusTarget() const
{
    // A picker that is disabled or hidden could not take the keyboard, so the search then goes on
    // to the header's buttons.
    if (m_editor) {
        QWidget* client = m_editor->headerCard()->clientPicker();
        if (client->isEnabled() && client->isVisibleTo(this))
            return client;
    }
    // The buttons the header has room for; the others are in its menu.
    QList<VorraButton*> buttons = m_header->actionButtons();
    buttons.removeIf([this](const VorraButton* button) { return !button->isVisibleTo(this); });
    for (VorraButton* button : buttons) {
        if (button->kind() == VorraButton::Kind::primary)
            return button;
    }
    // With no primary button the first visible one is taken, and with none visible the menu
    // button, so the result does not depend on the header's width.
    return buttons.isEmpty() ? static_cast<QWidget*>(m_header->menuButton()) : buttons.first();
}

void DocDetail::refresh()
{
    const std::optional<Document> document = OpenBooks::of(m_model).lib().document(m_id);
    if (!document)
        return; // gone: the screen shows its empty state next
    const DocStatus status = ::status(OpenBooks::of(m_model).lib(), *document, Day::today());
    m_header->refresh(*document, status);
    m_header->setPreviewState(previewShown(), m_wide);
    if (m_editor)
        m_editor->refresh();
    if (m_summary)
        m_summary->setDocument(*document);
    // Comes before the preview is touched, because it may create or delete m_preview; the pointer
    // is tested only afterwards.
    layoutBody();
    if (m_preview)
        m_preview->setDocument(*document);
}

// The answer depends on m_wide, so layoutBody has to update m_wide before it asks.
bool DocDetail::previewShown() const
{
    return m_wide ? ScreenState::of(m_model).showPreview() : m_narrowPreview;
}

void DocDetail::togglePreview()
{
    // The wide switch belongs to the model, so this branch only flips it there. The narrow one is
    // the pane's own and nobody else hears of it, so layout and header are brought up to date
    // here.
    if (m_wide)
        ScreenState::of(m_model).setShowPreview(!ScreenState::of(m_model).showPreview());
    else {
        m_narrowPreview = !m_narrowPreview;
        layoutBody();
        m_header->setPreviewState(previewShown(), m_wide);
    }
}

void DocDetail::layoutBody()
{
    const int width = m_body->width();
    const int height = m_body->height();
    if (!m_body->isVisible())
        return; // measured when shown
    const bool wide = width >= kWideFrom;
    // The header is told only when the width crosses the limit, not at every step of a resize.
    if (wide != m_wide) {
        m_wide = wide;
        m_header->setPreviewState(previewShown(), m_wide);
    }
    const bool shown = previewShown();
    const int preview = wide ? previewWidth(width) : width;

    // In the narrow layout column and preview take turns over the full width; in the wide one the
    // column always stays.
    const bool column = wide || !shown;
    m_column->setVisible(column);
    // One pixel is left for the divider: at width 1000 with the preview on, the column covers 0 to
    // 559, the divider sits at 559 and the preview takes the 440 pixels from 560.
    if (column)
        m_column->setGeometry(0, 0, wide && shown ? width - preview - 1 : width, height);
    m_divider->setVisible(wide && shown);
    if (wide && shown)
        m_divider->setGeometry(width - preview - 1, 0, 1, height);

    // A new preview gets its document at once, since a plain resize brings no refresh after it.
    if (shown && !m_preview) {
        m_preview = new DocPreview(m_model, m_body);
        if (const std::optional<Document> document = OpenBooks::of(m_model).lib().document(m_id))
            m_preview->setDocument(*document);
    } else if (!shown && m_preview) {
        delete m_preview;
        // refresh and the block below test this pointer, so it must not outlive the widget.
        m_preview = nullptr;
    }
    if (m_preview) {
        m_preview->setGeometry(wide ? width - preview : 0, 0, preview, height);
        // A child made after its parent is already visible stays hidden until it is shown
        // explicitly.
        m_preview->show();
    }
}
