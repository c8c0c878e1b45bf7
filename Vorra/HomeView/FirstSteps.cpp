/*
 * Works out from the library which of four first steps are done, draws each as a clickable row and
 * starts the matching action when one is pressed. stepsOf turns the books into plain Step values,
 * setSteps compares them with those shown, and rebuild makes fresh rows when they differ. A click
 * passes the row's position to perform, which picks the action. The card does not watch the books
 * itself, so its owner has to call setSteps after a change.
 */
#include "FirstSteps.h"

#include "Views/ScreenPieces.h"

#include "AppModel/AppModel.h"
#include "AppModel/ClientActions.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/ReceiptIntake.h"
#include "Focus/FocusMark.h"
#include "Pieces/ThemedLabel.h"
#include "Pieces/VorraButton.h"
#include "Tax/GSTIN.h"
#include "Theme/Icons.h"
#include "Theme/Typo.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// One step: a numbered badge (a check once done), the title (struck through once done) over its
// subtitle, and a chevron; the whole row is the button.
class StepRow : public QAbstractButton {
public:
    StepRow(int number, const FirstSteps::Step& step)
        : m_number(number)
        , m_step(step)
    {
        setText(step.title);
        // The check and the struck-through title are only painted, so the done state is also put
        // into words here.
        setAccessibleName(step.title + u", "_s + step.subtitle + (step.done ? u", done"_s : QString()));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        new FocusMark(this);
    }

    QSize sizeHint() const override
    {
        const QFontMetrics title(Theme::Typo::bodyStrong());
        const QFontMetrics subtitle(Theme::Typo::small());
        // Badge 22, gap 12, the wider of the two texts, gap 12 and 10 for the chevron: a text 200
        // wide asks for 256.
        const int width = 22 + 12
            + std::max(title.horizontalAdvance(m_step.title), subtitle.horizontalAdvance(m_step.subtitle)) + 12 + 10;
        return { width, std::max(22, title.height() + 1 + subtitle.height()) };
    }
    // The row may shrink to a width of 120, well below its hint; paintEvent then elides both
    // texts.
    QSize minimumSizeHint() const override { return { 120, sizeHint().height() }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Theme::Appearance a = Theme::appearance(this);
        const qreal h = height();

        // The pen is 1.5 wide and centred on the outline, so a 20.5 circle inset by 0.75 covers
        // exactly 22.
        const QRectF badge(0.75, (h - 22) / 2 + 0.75, 20.5, 20.5);
        p.setPen(QPen(Theme::color(m_step.done ? Theme::tin : Theme::ruleStrong, a), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(badge);
        if (m_step.done) {
            const qreal side = Icons::sizeFor(10);
            Icons::paint(p, u"checkmark", QRectF(badge.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                Theme::color(Theme::tin, a));
        } else {
            p.setFont(Theme::font(11, QFont::DemiBold));
            p.setPen(Theme::color(Theme::ink2, a));
            p.drawText(badge, Qt::AlignCenter, QString::number(m_number));
        }

        const qreal chevron = Icons::sizeFor(10);
        Icons::paint(p, u"chevron.right", QRectF(width() - chevron, (h - chevron) / 2, chevron, chevron),
            Theme::color(Theme::ink3, a));

        const qreal left = 22 + 12;
        // What is left for text between the badge and the chevron: in a row 300 wide with a
        // chevron of 10, that is 300 - 10 - 12 - 34 = 244.
        const int room = int(width() - chevron - 12 - left);
        QFont title = Theme::Typo::bodyStrong();
        title.setStrikeOut(m_step.done);
        const QFontMetrics tm(title);
        const QFontMetrics sm(Theme::Typo::small());
        // Centres both lines and the gap of 1 as one block: with a height of 40 and lines of 18
        // and 15, the block is 34 high and starts at 3.
        const qreal top = (h - (tm.height() + 1 + sm.height())) / 2;
        p.setFont(title);
        p.setPen(Theme::color(m_step.done ? Theme::ink3 : Theme::ink, a));
        // Drawing text at a point places its baseline there, hence the ascent added to the top of
        // the line.
        p.drawText(QPointF(left, top + tm.ascent()), tm.elidedText(m_step.title, Qt::ElideRight, room));
        p.setFont(Theme::Typo::small());
        p.setPen(Theme::color(Theme::ink3, a));
        p.drawText(
            QPointF(left, top + tm.height() + 1 + sm.ascent()), sm.elidedText(m_step.subtitle, Qt::ElideRight, room));
    }

private:
    int m_number;
    FirstSteps::Step m_step;
};

} // namespace

FirstSteps::FirstSteps(AppModel& model, QWidget* parent)
    : Card(Theme::Space::l, Surface::raised, parent)
    , m_model(model)
    , m_list(new QVBoxLayout)
{
    setObjectName(u"firstSteps"_s);
    contentLayout()->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(new ThemedLabel(u"Start your vorra"_s, Theme::Typo::heading(), Theme::ink));
    header->addStretch(1);
    auto* sample = new VorraButton(VorraButton::Kind::quiet, u"Explore Sample Books"_s);
    sample->setObjectName(u"exploreSample"_s);
    connect(sample, &QAbstractButton::clicked, this, [this] { m_model.openSample(); });
    header->addWidget(sample);
    contentLayout()->addLayout(header);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(10);
    // The rows have a layout of their own, so rebuild can clear them and leave the header in
    // place. It stays empty until setSteps is called.
    contentLayout()->addLayout(m_list);
}

bool FirstSteps::wanted(const Library& library)
{
    // Clients and business details do not count, so finishing those steps keeps the card, while
    // even a draft document ends it.
    return library.expenses.isEmpty() && library.documents.isEmpty();
}

QList<FirstSteps::Step> FirstSteps::stepsOf(const Library& library)
{
    const Business& business = library.business;
    const bool india = business.isIndia();
    // A valid GSTIN is asked for only under the gstIndia regime; under another one a name is
    // enough. The wording of the steps follows isIndia() instead, so the two are decided
    // separately.
    const bool detailsDone
        = !business.name.isEmpty() && (business.regime != TaxRegime::gstIndia || GSTIN::isValid(business.taxID));
    // A draft does not count as issued; a document in another state does.
    const bool issuedOne = std::any_of(library.documents.cbegin(), library.documents.cend(),
        [](const Document& d) { return d.state != DocState::draft; });
    // perform() chooses its action by position in this list, so a step moved or added here needs
    // the same change in its cases.
    return {
        { detailsDone, u"Your business details"_s,
            india ? u"Name, GSTIN, bank and UPI for your invoices"_s
                  : u"Name, tax ID and bank details for your invoices"_s },
        { !library.expenses.isEmpty(), u"Drop in a receipt"_s,
            u"A photo, PDF or saved email. Vorra reads it on this computer"_s },
        { !library.clients.isEmpty(), u"Add a client"_s,
            india ? u"Their GSTIN or state decides CGST + SGST or IGST"_s
                  : u"Their country and currency go on every invoice"_s },
        { issuedOne, u"Issue your first invoice"_s, u"Numbered on issue, with a PDF ready to email"_s },
    };
}

bool FirstSteps::openSettings()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // findChild looks through all descendants of the window, and the first window with such an
        // action ends the search.
        if (auto* action = window->findChild<QAction*>(u"settingsAction"_s)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

void FirstSteps::setSteps(const QList<Step>& steps)
{
    // Equal steps keep the present rows, so a refresh that changes nothing here does not replace a
    // row the person is on.
    if (steps == m_steps && !m_steps.isEmpty())
        return;
    m_steps = steps;
    rebuild();
}

void FirstSteps::rebuild()
{
    ScreenPieces::clear(m_list);
    for (int i = 0; i < m_steps.size(); ++i) {
        auto* row = new StepRow(i + 1, m_steps.at(i));
        row->setObjectName(u"step%1"_s.arg(i + 1));
        // The position is captured by value and counts from 0, while the badge and the object name
        // count from 1: the row named step1 calls perform(0).
        connect(row, &QAbstractButton::clicked, this, [this, i] { perform(i); });
        m_list->addWidget(row);
    }
}

void FirstSteps::perform(int step)
{
    switch (step) {
    case 0:
        openSettings();
        return;
    case 1:
        ReceiptIntake::chooseReceipts(m_model, std::nullopt);
        return;
    case 2:
        ClientActions::newClient(m_model);
        return;
    case 3:
        DocumentActions::newDocument(m_model, DocKind::invoice, std::nullopt);
        return;
    }
}
