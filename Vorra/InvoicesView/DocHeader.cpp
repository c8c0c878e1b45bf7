/*
 * Shows a document's title, status and actions, and runs the action chosen. refresh() sets the
 * texts, asks DocActions which buttons and menu items apply, and rebuilds either set when it
 * differs from the one recorded in m_shownButtons or m_shownMenu. It ends in fitActions(), which a
 * resize runs too: that hides leading buttons until the row fits, and a new count in m_folded
 * makes rebuildMenu() list them at the top of the menu. Buttons, menu items and folded shortcuts
 * meet in perform().
 */
#include "DocHeader.h"

#include "DocPrinting.h"
#include "DocTexts.h"
#include "Pieces/ActionsMenu.h"
#include "Pieces/SymbolButton.h"

#include "Accessibility/Accessible.h"
#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/ScreenState.h"
#include "AppModel/Selection.h"
#include "Books/DocumentStatus.h"
#include "Pieces/FitLabel.h"
#include "Pieces/StatusChip.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;
using DocActions::Command;

// There is no title, action button or menu item until the first refresh(): the constructor makes
// the widgets and reads nothing from the books. m_id is not changed afterwards, so showing another
// document takes another header.
DocHeader::DocHeader(AppModel& model, const QUuid& id, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_id(id)
    , m_title(new ThemedLabel(QString(), Theme::Typo::heading(), Theme::ink))
    , m_chip(new StatusChip(DocStatus::draft))
    , m_second(new FitLabel(Theme::Typo::small(), Theme::ink3, 1.0))
    , m_titleLine(new QHBoxLayout)
    , m_buttonRow(new QHBoxLayout)
    , m_toggle(new VorraButton(VorraButton::Kind::quiet, QString()))
    , m_menuButton(new SymbolButton(u"ellipsis.circle"_s, 18, Theme::ink2))
    , m_menu(new ActionsMenu(this))
{
    setObjectName(u"docHeader"_s);
    m_menu->setObjectName(u"docMenu"_s);
    m_title->setObjectName(u"docTitle"_s);
    m_chip->setObjectName(u"statusChip"_s);
    m_second->setObjectName(u"docSecondLine"_s);
    // The line keeps its room when a document has nothing to say there, so the header stands as
    // tall for an estimate or a credit note as for an invoice and the pane does not jump.
    QSizePolicy secondPolicy = m_second->sizePolicy();
    secondPolicy.setRetainSizeWhenHidden(true);
    m_second->setSizePolicy(secondPolicy);

    auto* titleLine = m_titleLine;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    titleLine->addWidget(m_title);
    titleLine->addWidget(m_chip);
    titleLine->addStretch(1);
    auto* titleBlock = new QVBoxLayout;
    titleBlock->setContentsMargins(0, 0, 0, 0);
    titleBlock->setSpacing(2);
    titleBlock->addLayout(titleLine);
    titleBlock->addWidget(m_second);

    m_buttonRow->setContentsMargins(0, 0, 0, 0);
    m_buttonRow->setSpacing(8);

    m_toggle->setObjectName(u"previewToggle"_s);
    m_toggle->setAccessibleName(u"Toggle preview"_s);
    // The header does not change its own toggle on a click; the symbol and tip change when
    // setPreviewState() is called.
    connect(m_toggle, &QPushButton::clicked, this, &DocHeader::previewToggled);

    m_menuButton->setObjectName(u"moreActions"_s);
    m_menuButton->setAccessibleName(u"More actions"_s);
    m_menuButton->setToolTip(u"More actions"_s);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setMenu(m_menu);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 26, 20, 12);
    row->setSpacing(8);
    // The title block has to stay the first item, since neededWidth() finds it as itemAt(0). Its
    // stretch of 1 takes the spare width and holds the actions at the right.
    row->addLayout(titleBlock, 1);
    row->addSpacing(8);
    row->addLayout(m_buttonRow);
    row->addWidget(m_toggle);
    row->addWidget(m_menuButton);
}

void DocHeader::refresh(const Document& document, DocStatus status)
{
    m_title->setTextIfChanged(DocTexts::title(document));
    if (m_chip->status() != status)
        m_chip->setStatus(status);

    const Library& library = OpenBooks::of(m_model).lib();
    std::optional<QString> second;
    QString shorter;
    Theme::ColorName color = Theme::ink3;
    if (document.state == DocState::draft) {
        if (const std::optional<DocTexts::NumberPreview> preview = DocTexts::numberPreview(library, document)) {
            second = preview->text;
            shorter = preview->shortText;
        }
    } else if (document.kind == DocKind::invoice && document.state == DocState::issued) {
        second = DocTexts::balanceLine(balance(library, document), document.currency, document.remindersSent);
        if (status == DocStatus::overdue)
            color = Theme::brick;
    }
    m_second->setVisible(second.has_value());
    m_second->setText(second.value_or(QString()), shorter);
    m_second->setColorName(color);

    // Comparing first spares the buttons on a refresh that changes none of them: a rebuild would
    // destroy one that holds the keyboard focus.
    const QList<DocActions::Button> buttons = DocActions::buttons(library, document, status);
    if (buttons != m_shownButtons)
        rebuildButtons(buttons);
    const DocActions::Menu menu = DocActions::menu(library, document);
    if (menu != m_shownMenu)
        rebuildMenu(menu);
    // This comes last, because the title, the chip and the buttons set above count towards the
    // width. A longer title alone can fold a button.
    fitActions();
}

void DocHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Widening matters as much as narrowing: fitActions() starts from no folded button at each
    // call, so buttons come back once there is room.
    fitActions();
}

int DocHeader::neededWidth() const
{
    // The title line at its full width; the line under it fits itself to what is left.
    // A button shown or hidden since the last look changes the inner rows' sizes too.
    m_buttonRow->invalidate();
    m_titleLine->invalidate();
    QLayout* row = layout();
    row->invalidate();
    // The block's hint also covers the second line, so it is taken out and the title line's hint
    // put in. With a row hint of 600, a block of 250 and a title line of 180, the row needs 600 -
    // 250 + 180 = 530.
    const int titleBlock = row->itemAt(0)->sizeHint().width();
    return row->sizeHint().width() - titleBlock + m_titleLine->sizeHint().width();
}

void DocHeader::fitActions()
{
    // The document's title always reads whole: while the row is too narrow for it and every
    // action, the actions go into the "More actions" menu one by one, the first (the lesser) first.
    int folded = 0;
    if (width() > 0) {
        // Each turn hides one more button from the front and measures again. With three buttons
        // needing 620, then 530, then 440 in a width of 500, the loop stops at folded = 2: buttons
        // 0 and 1 are hidden and 2 stays. Once folded equals the button count it stops without
        // measuring, so a row too narrow even for the title still ends the loop.
        for (; folded <= m_buttons.size(); ++folded) {
            for (qsizetype i = 0; i < m_buttons.size(); ++i)
                m_buttons[i]->setVisible(i >= folded);
            if (folded == m_buttons.size() || neededWidth() <= width())
                break;
        }
    } else {
        for (VorraButton* button : std::as_const(m_buttons))
            button->setVisible(true);
    }
    if (folded != m_folded) {
        m_folded = int(folded);
        if (m_shownMenu)
            rebuildMenu(*m_shownMenu);
    }
}

void DocHeader::setPreviewState(bool shown, bool wide)
{
    // The wide flag matters only while the preview is shown: shown with wide = false gives the
    // pencil and "Back to editing", while a hidden preview gives "Show preview" at either width.
    const QString symbol = !shown ? u"doc.richtext"_s : wide ? u"sidebar.right"_s : u"square.and.pencil"_s;
    const QString tip = !shown ? u"Show preview"_s : wide ? u"Hide preview"_s : u"Back to editing"_s;
    if (m_toggle->symbol() != symbol)
        m_toggle->setSymbol(symbol);
    m_toggle->setToolTip(tip);
}

void DocHeader::rebuildButtons(const QList<DocActions::Button>& buttons)
{
    for (VorraButton* button : std::as_const(m_buttons)) {
        // A click on one of these buttons may be what led here, through perform() and a refresh,
        // so the button must outlive its own signal: it is hidden now and deleted once control is
        // back in the event loop.
        button->hide();
        button->deleteLater();
    }
    m_buttons.clear();
    for (const DocActions::Button& spec : buttons) {
        auto* button
            = new VorraButton(spec.primary ? VorraButton::Kind::primary : VorraButton::Kind::secondary, spec.title);
        button->setToolTip(spec.tooltip);
        if (!spec.shortcut.isEmpty())
            button->setShortcut(spec.shortcut);
        const Command command = spec.command;
        connect(button, &QPushButton::clicked, this, [this, command] { perform(command); });
        m_buttonRow->addWidget(button);
        m_buttons.append(button);
    }
    // This list and m_buttons keep the same order: fitActions() hides the first widgets there, and
    // rebuildMenu() reads the same positions here.
    m_shownButtons = buttons;
    // No count from fitActions() is negative, so its next run sees a change and fills the menu
    // anew, even where one button was folded before and one is again. Until then rebuildMenu()
    // adds no folded entry.
    m_folded = -1; // the menu names the new buttons when they fold
}

void DocHeader::rebuildMenu(const DocActions::Menu& menu)
{
    // The folded actions are the header's too, for their shortcuts, and the menu's clear() deletes
    // no action another widget holds: left there, one would go on claiming its shortcut beside the
    // button it folded, and the key would press neither.
    for (QAction* action : actions()) {
        // The list from actions() is a copy, so deleting an action, which also takes it off this
        // widget, does not upset the loop.
        if (action->objectName() == u"foldedAction"_s)
            delete action;
    }
    m_menu->clear();
    // The actions that had no room in the row lead the menu, their shortcuts with them.
    for (qsizetype i = 0; i < std::min<qsizetype>(m_folded, m_shownButtons.size()); ++i) {
        const DocActions::Button& spec = m_shownButtons.at(i);
        QAction* action = m_menu->addAction(escapeMnemonic(spec.title));
        action->setObjectName(u"foldedAction"_s);
        action->setToolTip(spec.tooltip);
        if (!spec.shortcut.isEmpty()) {
            action->setShortcut(spec.shortcut);
            addAction(action); // the shortcut works while the menu is closed
        }
        const Command command = spec.command;
        connect(action, &QAction::triggered, this, [this, command] { perform(command); });
    }
    if (m_folded > 0)
        m_menu->addSeparator();
    const auto addGroup = [this](const QList<DocActions::MenuItem>& items) {
        for (const DocActions::MenuItem& item : items) {
            QAction* action = m_menu->addAction(escapeMnemonic(item.title));
            if (item.destructive)
                ActionsMenu::setDestructive(action);
            const Command command = item.command;
            connect(action, &QAction::triggered, this, [this, command] { perform(command); });
        }
    };
    addGroup(menu.files);
    m_menu->addSeparator();
    addGroup(menu.changes);
    m_menu->addSeparator();
    addGroup(menu.ending);
    // Kept so that fitActions() can rebuild the menu on a resize, when no document is at hand to
    // ask DocActions again.
    m_shownMenu = menu;
}

void DocHeader::perform(Command command)
{
    // Only the model and the id are used once the model has acted: the action may rebuild or
    // replace this header.
    AppModel& model = m_model;
    const QUuid id = m_id;
    switch (command) {
    case Command::emailDraft: {
        // Taken before the call because this header may be gone after it; the QPointer turns null
        // if the window is destroyed meanwhile.
        const QPointer<QWidget> window = this->window();
        if (DocumentActions::email(model, id))
            Accessible::sayAtOnce(window, u"Handed to your mail app."_s);
        return;
    }
    case Command::issue:
        DocumentActions::issue(model, id);
        return;
    case Command::remind:
        ScreenState::of(model).setSheet(Sheet::reminder(id));
        return;
    case Command::recordPayment:
        ScreenState::of(model).setSheet(Sheet::payment(id));
        return;
    case Command::makeInvoice:
        DocumentActions::convert(model, id);
        return;
    case Command::savePDF:
        DocumentActions::savePDF(model, id);
        return;
    case Command::print:
        if (const std::optional<QByteArray> pdf = DocumentActions::pdfData(model, id))
            DocPrinting::print(*pdf, window());
        return;
    case Command::reveal:
        if (const std::optional<QString> path = DocumentActions::archivePDF(model, id); path && model.reveal)
            model.reveal(*path);
        return;
    case Command::duplicate:
        DocumentActions::duplicate(model, id);
        return;
    case Command::creditNote:
        ScreenState::of(model).setSheet(Sheet::creditNote(id));
        return;
    case Command::markAccepted:
        DocumentActions::setEstimate(model, id, true);
        return;
    case Command::markDeclined:
        DocumentActions::setEstimate(model, id, false);
        return;
    case Command::openLinked: {
        // Read from the books afresh, as the header keeps no copy of the document. Either lookup
        // can come back empty, and the command then does nothing.
        const std::optional<Document> document = OpenBooks::of(model).lib().document(id);
        const std::optional<Document> linked
            = document ? OpenBooks::of(model).lib().document(document->linkedID) : std::nullopt;
        if (!linked)
            return;
        // The list shows one kind under one filter, so both are set before the choice; otherwise
        // the linked document might have no row to select.
        ScreenState::of(model).setDocKind(linked->kind);
        ScreenState::of(model).setDocFilter(DocFilter::all);
        Selection::of(model).setSelectedDoc(linked->id);
        return;
    }
    case Command::deleteDraft:
        DocumentActions::deleteDraft(model, id);
        return;
    case Command::voidDocument:
        DocumentActions::voidDoc(model, id);
        return;
    }
}
