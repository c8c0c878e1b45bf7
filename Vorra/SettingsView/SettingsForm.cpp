/*
 * Lays out the settings pages: a SettingsPage scrolls a column of FormSections, each section holds
 * a panel, and the panel is a RowStack that draws hairlines between its rows. Rows enter a panel
 * through addRow() or addWide(), while sync() serves stacks whose rows follow a list of records.
 * Sections report a change of their record buttons by signal, and the page then gathers the
 * buttons of all its sections and puts them last in the Tab order. The page works out its
 * preferred height from what the column needs at a given width.
 */
#include "SettingsForm.h"

#include "Accessibility/Accessible.h"
#include "Pieces/Card.h"
#include "Pieces/Surfaces.h"
#include "Pieces/ThemedLabel.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"
#include "Views/Baseline.h"
#include "Views/PageFit.h"
#include "Views/TabOrder.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int kPanelInset = 14;
constexpr int kFormRowPadding = 6;

// The panel behind a section's rows.
class FormPanel : public RowStack {
public:
    FormPanel()
    {
        rows()->setContentsMargins(kPanelInset, 2, kPanelInset, 2);
        // The panel keeps the height its rows ask for, so spare height on a page goes to the
        // stretch below the last section.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner block ends this painter before RowStack::paintEvent() opens its own, as a
            // widget can have only one active painter at a time. The card is painted first so that
            // the hairlines lie on top of it.
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            Card::paint(p, QRectF(rect()), Card::Surface::raised, this);
        }
        RowStack::paintEvent(event);
    }
};

} // namespace

RowStack::RowStack(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
}

// Rows are matched by id, then moved only where they are out of place. Going from A, B, C to C, A
// drops B, finds A at index 0 and moves C there; A is then already at index 1 and is not touched.
// The ids must be distinct, and no other item may stand before these rows in the layout, because
// positions in the layout are compared with positions in the list.
void RowStack::sync(const QList<QUuid>& ids, const std::function<QWidget*(const QUuid&)>& make)
{
    const QSet<QUuid> wanted(ids.begin(), ids.end());
    for (auto it = m_keyed.begin(); it != m_keyed.end();) {
        if (wanted.contains(it.key())) {
            ++it;
            continue;
        }
        // A row may be going because its own button was pressed, so it is deleted only once
        // control is back in the event loop. Until then it is out of the layout but still a child
        // of the stack, and hiding it keeps it from being drawn.
        m_rows->removeWidget(it.value());
        it.value()->hide();
        it.value()->deleteLater();
        it = m_keyed.erase(it);
    }
    for (int index = 0; index < ids.size(); ++index) {
        QWidget* row = m_keyed.value(ids[index]);
        if (!row) {
            row = make(ids[index]);
            m_keyed.insert(ids[index], row);
        }
        QLayoutItem* there = m_rows->itemAt(index);
        if (!there || there->widget() != row) {
            m_rows->removeWidget(row);
            m_rows->insertWidget(index, row);
            // Shown with the stack, straight away rather than after the next turn of the loop.
            row->setVisible(true);
        }
    }
    setVisible(!ids.isEmpty());
    // The hairlines are painted by the stack itself, so it is redrawn even when only the order of
    // the rows changed.
    update();
}

void RowStack::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QColor line = Theme::color(Theme::rule, this);
    const QMargins margins = m_rows->contentsMargins();
    const QWidget* previous = nullptr;
    for (int i = 0; i < m_rows->count(); ++i) {
        const QWidget* row = m_rows->itemAt(i)->widget();
        // Stretches and nested layouts have no widget. Skipping a hidden row without storing it as
        // the previous one gives its two neighbours a single line between them.
        if (!row || row->isHidden())
            continue;
        if (previous) {
            // QRect::bottom() is the last pixel inside the row, hence the 1 added. A row covering
            // 0 to 39 and the next starting at 40 give (39 + 40 + 1) / 2 = 40, the first pixel of
            // the lower row; with a gap between them the line falls in its middle.
            const int y = (previous->geometry().bottom() + row->geometry().top() + 1) / 2;
            p.fillRect(QRect(margins.left(), y, width() - margins.left() - margins.right(), 1), line);
        }
        previous = row;
    }
}

FormRow::FormRow(const QString& label, QWidget* control, Fit fit, QWidget* parent)
    : QWidget(parent)
    , m_label(new ThemedLabel(label, Theme::Typo::body(), Theme::ink))
    , m_column(new QVBoxLayout)
{
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The targets are held as QPointers, so one that is deleted later turns null and setLabel()
    // passes over it. They are collected before the setLabel() call below, which gives them their
    // first accessible name.
    for (QWidget* target : Accessible::labelTargets(control))
        m_named.append(target);
    setLabel(label);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, kFormRowPadding, 0, kFormRowPadding);
    row->setSpacing(12);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(3);
    // A trailing control keeps its width at the right while the label takes the rest and wraps. In
    // the other fits the label column is fixed at 170 pixels, so with the spacing of 12 the
    // controls of all such rows start at 182.
    if (fit == Fit::trailing) {
        m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        row->addWidget(m_label, 1, Qt::AlignTop);
        m_column->addWidget(control, 0, Qt::AlignRight);
        row->addLayout(m_column, 0);
    } else {
        m_label->setFixedWidth(labelWidth);
        row->addWidget(m_label, 0, Qt::AlignTop);
        m_column->addWidget(control, 0, fit == Fit::leading ? Qt::AlignLeft : Qt::Alignment());
        row->addLayout(m_column, 1);
    }
    // Holds the control at the top when the label is taller. It must stay the last item, as
    // addBelow() inserts in front of it.
    m_column->addStretch(1);
    // The label's first line sits on the control's first baseline.
    const int shift = firstBaseline(control) - firstBaseline(m_label);
    // Whichever side has the higher baseline is pushed down by the difference. With the control's
    // baseline at 20 and the label's at 14, the label moves down 6 pixels; the other way round the
    // control's column does.
    if (shift > 0)
        m_label->setContentsMargins(0, shift, 0, 0);
    else if (shift < 0)
        m_column->setContentsMargins(0, -shift, 0, 0);
    m_label->setBuddy(control);
}

void FormRow::setLabel(const QString& text)
{
    m_label->setTextIfChanged(text);
    for (QWidget* target : std::as_const(m_named)) {
        if (target)
            Accessible::rename(target, text);
    }
}

void FormRow::addBelow(QWidget* note)
{
    // The last item is the stretch, so a first note goes to index 1, right under the control, and
    // later ones follow in the order they are added.
    m_column->insertWidget(m_column->count() - 1, note);
}

FormSection::FormSection(const QString& header, QWidget* parent)
    : QWidget(parent)
    , m_panel(new FormPanel)
    , m_footer(new ThemedLabel({}, Theme::Typo::small(), Theme::ink2))
{
    auto* title = new ThemedLabel(header, Theme::Typo::bodyStrong(), Theme::ink);
    title->setObjectName(QStringLiteral("sectionHeader"));
    title->setVisible(!header.isEmpty());
    title->setContentsMargins(2, 0, 2, 0);
    m_footer->setObjectName(QStringLiteral("sectionFooter"));
    m_footer->setWordWrap(true);
    m_footer->setContentsMargins(2, 0, 2, 0);
    m_footer->hide();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(title);
    column->addWidget(m_panel);
    column->addWidget(m_footer);
}

FormRow* FormSection::addRow(const QString& label, QWidget* control, FormRow::Fit fit)
{
    auto* row = new FormRow(label, control, fit);
    m_panel->rows()->addWidget(row);
    return row;
}

QWidget* FormSection::addWide(QWidget* content)
{
    // A RowStack gets no padding of its own here, since its rows bring theirs; other content gets
    // the same padding as a FormRow.
    if (!qobject_cast<RowStack*>(content))
        content->setContentsMargins(0, kFormRowPadding, 0, kFormRowPadding);
    m_panel->rows()->addWidget(content);
    return content;
}

void FormSection::setFooter(const QString& text)
{
    m_footer->setTextIfChanged(text);
    m_footer->setVisible(!text.isEmpty());
}

QWidget* FormSection::addButtons(const QList<QWidget*>& buttons)
{
    auto* holder = new QWidget;
    QHBoxLayout* row = line(holder);
    for (QWidget* button : buttons)
        row->addWidget(button);
    row->addStretch(1);
    return addWide(holder);
}

QHBoxLayout* FormSection::line(QWidget* owner, int spacing)
{
    auto* row = new QHBoxLayout(owner);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    return row;
}

SettingsPage::SettingsPage(int height, QWidget* parent)
    : QScrollArea(parent)
    , m_height(height)
{
    // The rows' own controls take the keyboard; the scrolling follows them.
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    // The column follows the width of the view, so text wraps to it instead of needing a
    // horizontal scroll bar.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* column = new Surface(Theme::paper);
    m_sections = new QVBoxLayout(column);
    m_sections->setContentsMargins(20, 18, 20, 20);
    m_sections->setSpacing(20);
    // Takes the height left over on a page taller than its sections. addSection() inserts in front
    // of it, so sections stay at the top in the order they are added.
    m_sections->addStretch(1);
    setWidget(column);
    fitPageToView(this);
}

void SettingsPage::addSection(FormSection* section)
{
    m_sections->insertWidget(m_sections->count() - 1, section);
    m_sectionList.append(section);
    // Signals a section sent during its own construction had no listener yet, so the buttons are
    // also placed once right after connecting.
    connect(section, &FormSection::recordButtonsChanged, this, &SettingsPage::placeRecordButtons);
    placeRecordButtons();
}

// The whole order is set again on each change, since the buttons of one section also have to
// follow the fields of the sections after it.
void SettingsPage::placeRecordButtons()
{
    QList<QWidget*> buttons;
    for (const FormSection* section : std::as_const(m_sectionList))
        buttons += section->recordButtons();
    TabOrder::placeLast(widget(), buttons);
}

void SettingsPage::fitContent()
{
    m_fitsContent = true;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    updateGeometry();
}

int SettingsPage::contentHeight(int atWidth) const
{
    // What the rows need at that width, and never less than the scrolling keeps for them.
    const QWidget* page = widget();
    // Labels and footers wrap, so the height can depend on the width; the plain size hint serves
    // only when the column's layout has no such dependence.
    const int needed = page->hasHeightForWidth() ? page->heightForWidth(atWidth) : page->sizeHint().height();
    return std::max(needed, page->minimumSizeHint().height());
}

QSize SettingsPage::sizeHint() const
{
    if (m_fitsContent)
        return { width, contentHeight() };
    // The height the rows need beside a scroll bar: a page given it shows none, also when a bar
    // stood there a moment (the rows, narrower beside it, would otherwise keep asking for it).
    const int besideBar = width - style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, verticalScrollBar());
    // With a bar 16 pixels wide the rows are measured at 584 rather than 600. A page made with 560
    // asks for 560 while its rows need 480, and for 700 when they need 700.
    return { width, std::max(m_height, contentHeight(besideBar)) };
}

QSize SettingsPage::minimumSizeHint() const
{
    // A page fitted to its content may not shrink, as it has no scroll bar to reach the rest; any
    // other page may get smaller and scroll.
    return m_fitsContent ? sizeHint() : QScrollArea::minimumSizeHint();
}
