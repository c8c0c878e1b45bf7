/*
 * Lays out the header, the drop zone and a scrolling row of receipt tiles, and sends each user
 * action to ReceiptIntake with the expense's id. Nothing is changed here directly: display() is
 * given the expense and brings the row into line with its attachments, reusing tiles by attachment
 * id. A tile whose picture arrives later has the strip's height measured again.
 */
#include "ReceiptsSection.h"
#include "AppModel/OpenBooks.h"

#include "ExpenseBinding.h"
#include "ReceiptDropZone.h"
#include "ReceiptThumb.h"

#include "AppModel/ReceiptIntake.h"
#include "Pieces/Kicker.h"
#include "Pieces/VorraButton.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

// The binding is kept by reference and must outlive the section. The handlers ask it for the id
// when they run, not now. Title and visibility are first set by display().
ReceiptsSection::ReceiptsSection(const ExpenseBinding& binding, QWidget* parent)
    : QWidget(parent)
    , m_binding(binding)
    , m_title(new Kicker(QString(), Theme::ink3))
    , m_readAgain(new VorraButton(VorraButton::Kind::quiet, u"Read Again"_s))
    , m_attach(new VorraButton(VorraButton::Kind::quiet, u"Attach"_s))
    , m_dropZone(new ReceiptDropZone)
    , m_strip(new QScrollArea)
    , m_tiles(new QHBoxLayout)
{
    setObjectName(u"receipts"_s);
    m_title->setObjectName(u"receiptsTitle"_s);
    m_readAgain->setObjectName(u"readAgain"_s);
    m_readAgain->setToolTip(u"Read the receipt again and refill the details"_s);
    m_readAgain->setAutoDefault(false);
    connect(
        m_readAgain, &QPushButton::clicked, this, [&binding] { ReceiptIntake::rescan(binding.model(), binding.id()); });
    m_attach->setObjectName(u"attach"_s);
    m_attach->setSymbol(u"paperclip"_s);
    m_attach->setAutoDefault(false);
    connect(m_attach, &QPushButton::clicked, this,
        [&binding] { ReceiptIntake::chooseReceipts(binding.model(), binding.id()); });
    m_dropZone->setObjectName(u"dropZone"_s);
    connect(m_dropZone, &QAbstractButton::clicked, this,
        [&binding] { ReceiptIntake::chooseReceipts(binding.model(), binding.id()); });
    connect(m_dropZone, &ReceiptDropZone::filesDropped, this,
        [&binding](const QStringList& files) { ReceiptIntake::addReceipts(binding.model(), files, binding.id()); });

    auto* tiles = new QWidget;
    tiles->setAutoFillBackground(false);
    m_tiles->setParent(nullptr);
    tiles->setLayout(m_tiles);
    m_tiles->setContentsMargins(0, 0, 0, 4);
    m_tiles->setSpacing(12);
    // Holds the tiles to the left when the row is narrower than the strip; display() takes it out
    // with the tiles and adds a new one.
    m_tiles->addStretch(1);
    m_strip->setObjectName(u"receiptStrip"_s);
    m_strip->setFocusPolicy(Qt::NoFocus); // the tiles' buttons take the keyboard
    m_strip->setWidget(tiles);
    m_strip->setWidgetResizable(true);
    m_strip->setFrameShape(QFrame::NoFrame);
    m_strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_strip->viewport()->setAutoFillBackground(false);
    m_strip->setAutoFillBackground(false);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(8);
    header->addWidget(m_title, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_readAgain);
    header->addWidget(m_attach);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addLayout(header);
    column->addWidget(m_dropZone);
    column->addWidget(m_strip);
}

// Goes through m_shown because the hash has no order of its own; display() sees to it that each id
// there has a tile.
QList<ReceiptThumb*> ReceiptsSection::thumbs() const
{
    QList<ReceiptThumb*> shown;
    for (const QUuid& id : m_shown)
        shown.append(m_thumbs.value(id));
    return shown;
}

void ReceiptsSection::display(const Expense& expense)
{
    const qsizetype count = expense.attachments.size();
    m_title->setText(count == 0 ? u"No receipt yet"_s : count == 1 ? u"Receipt"_s : u"Receipts"_s);
    m_readAgain->setVisible(count > 0 && expense.kind == ExpenseKind::regular);
    m_dropZone->setVisible(count == 0);
    m_strip->setVisible(count > 0);

    QList<QUuid> ids;
    for (const Attachment& attachment : expense.attachments)
        ids.append(attachment.id);
    // A tile whose file gave no picture asks again when it might give one now (read again, say).
    for (ReceiptThumb* thumb : std::as_const(m_thumbs))
        thumb->askAgainIfForgotten();
    // Ids and their order are all that is compared, so a tile that stays keeps the name and path
    // it was made with. The tiles are asked above, before this return, because reading a receipt
    // again can leave the ids as they were.
    if (ids == m_shown)
        return;
    // Tiles of attachments that went away go; new ones are made; the rest keep their pictures.
    QHash<QUuid, ReceiptThumb*> kept;
    for (const Attachment& attachment : expense.attachments) {
        // Taking a tile out of m_thumbs leaves there just those no longer wanted. Going from A, B
        // to B, C: B is taken, C is made, and A remains to be deleted below.
        ReceiptThumb* thumb = m_thumbs.take(attachment.id);
        if (!thumb) {
            // A copy, since the handler runs long after the caller's expense may have changed or
            // gone.
            const Attachment removed = attachment;
            const ExpenseBinding& binding = m_binding;
            thumb = new ReceiptThumb(binding.model(),
                OpenBooks::of(binding.model()).store().url(attachment).value_or(QString()), attachment.originalName,
                [&binding, removed] { ReceiptIntake::removeAttachment(binding.model(), removed, binding.id()); });
            // A mail tile has its picture before this connection is made; the fitStrip() at the
            // end of display() covers it.
            connect(thumb, &ReceiptThumb::pictureReady, this, &ReceiptsSection::fitStrip);
        }
        kept.insert(attachment.id, thumb);
    }
    for (ReceiptThumb* gone : std::as_const(m_thumbs))
        delete gone;
    m_thumbs = kept;
    // Deletes the layout's items, not the widgets in them, so the kept tiles live on and are added
    // again in the new order.
    while (m_tiles->count() > 0)
        delete m_tiles->takeAt(0);
    for (const QUuid& id : ids)
        m_tiles->addWidget(m_thumbs.value(id), 0, Qt::AlignVCenter);
    m_tiles->addStretch(1);
    m_shown = ids;
    fitStrip();
}

// Runs after each change of the row and whenever a picture arrives, since a tile may then outgrow
// the spinner's size.
void ReceiptsSection::fitStrip()
{
    // The strip is as tall as its tallest tile, with room for the scroll bar when the row is wider.
    int tallest = 0;
    for (ReceiptThumb* thumb : std::as_const(m_thumbs))
        tallest = std::max(tallest, thumb->sizeHint().height());
    const int bar = m_strip->horizontalScrollBar()->sizeHint().height();
    // The bar's height is counted whether or not it shows, so the strip does not change height
    // when the bar comes or goes. With a tile of 286, the margin of 4 and a bar of, say, 14, the
    // strip is 304.
    m_strip->setFixedHeight(tallest + m_tiles->contentsMargins().bottom() + bar);
    m_strip->widget()->adjustSize();
}
