/*
 * Draws the status bands above the screens and decides which of them show. BannerArea watches
 * three signals of OpenBooks and answers them through a DeferredRefresh, whose refresh fills and
 * shows its two banners, then shows or hides the area, and last lets each banner speak. A single
 * error banner serves both load and save errors, so its text and its button's action are replaced
 * together by Banner::set.
 */
#include "Banner.h"

#include "ClampedText.h"
#include "Views/DeferredRefresh.h"

#include "Accessibility/Accessible.h"
#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "Pieces/SymbolView.h"
#include "Pieces/VorraButton.h"
#include "Theme/Icons.h"
#include "Theme/PlainText.h"
#include "Theme/Typo.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

Banner::Banner(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new SymbolView({}, Icons::sizeFor(13), Theme::coin))
    , m_text(new ClampedText(Theme::Typo::small(), Theme::ink, 2))
    , m_button(new VorraButton(VorraButton::Kind::secondary, {}))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(18, 8, 18, 9); // the rule under the banner takes the last pixel
    row->setSpacing(10);
    row->addWidget(m_symbol, 0, Qt::AlignVCenter);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    row->addWidget(m_button, 0, Qt::AlignVCenter);
    m_button->setObjectName(u"bannerButton"_s);
    // Keeps Enter in a dialog from pressing this button as the default one.
    m_button->setAutoDefault(false);
    connect(m_button, &VorraButton::clicked, this, [this] {
        // Empty until set has been called, and calling an empty std::function throws.
        if (m_perform)
            m_perform();
    });
}

void Banner::set(const QString& symbol, const QString& text, const QString& action, Theme::ColorName tint,
    std::function<void()> perform)
{
    m_symbol->setSymbol(symbol);
    m_symbol->setColorName(tint);
    m_text->setText(text);
    // Qt reads an ampersand in a button's text as the mark of a shortcut letter, so the action is
    // escaped to appear as written.
    m_button->setText(escapeMnemonic(action));
    m_tint = tint;
    m_perform = std::move(perform);
    // The tint also colours the background, which paintEvent draws, so the banner itself must
    // repaint and not just its children.
    update();
}

QString Banner::symbol() const
{
    return m_symbol->symbol();
}

QString Banner::text() const
{
    return m_text->text();
}

void Banner::sayAsShown()
{
    // Reads the hidden flags rather than isVisible, so a window not yet on screen does not count
    // against the banner. The parent is tested too, because the area hides itself as a whole.
    const bool shows = !isHidden() && parentWidget() && !parentWidget()->isHidden();
    if (!shows) {
        // Forgotten on hiding, so that the same words are told again when the banner returns.
        m_said.clear();
        return;
    }
    // Each refresh of the area ends up here, even when another banner changed; unchanged words
    // stay unspoken.
    if (m_text->text() == m_said)
        return;
    m_said = m_text->text();
    Accessible::announce(this);
    Accessible::sayPolitely(this, m_said);
}

void Banner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor wash = Theme::color(m_tint, this);
    // Scales the tint's own alpha: an opaque tint ends at 0.1, a half-transparent one at 0.05. The
    // wash is see-through, so the paper colour is laid down first.
    wash.setAlphaF(wash.alphaF() * 0.1f);
    p.fillRect(rect(), Theme::color(Theme::paper, this));
    p.fillRect(rect(), wash);
    p.fillRect(QRect(0, height() - 1, width(), 1), Theme::color(Theme::rule, this));
}

BannerArea::BannerArea(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_sample(new Banner)
    , m_error(new Banner)
{
    setObjectName(u"banners"_s);
    m_sample->setObjectName(u"banner.sample"_s);
    m_error->setObjectName(u"banner.error"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_sample);
    column->addWidget(m_error);
    // The sample banner's words never change, so they are set once and refresh only shows or hides
    // it.
    m_sample->set(u"sparkles"_s, u"You’re looking at sample books for a made-up studio. Nothing here is real."_s,
        u"Start my own books"_s, Theme::coin, [this] { m_model.leaveSample(); });
    m_sample->hide();
    m_error->hide();
    hide();

    m_refresh = new DeferredRefresh(this, [this] { refresh(); });
    // The area itself is hidden while no banner shows: its refresh must run all the same.
    m_refresh->setAlwaysRun(true);
    m_refresh->watch(&OpenBooks::of(model), &OpenBooks::isSampleChanged);
    m_refresh->watch(&OpenBooks::of(model), &OpenBooks::loadErrorChanged);
    m_refresh->watch(&OpenBooks::of(model), &OpenBooks::saveErrorChanged);
    // The signals tell only of changes, so the state at construction needs a request of its own.
    m_refresh->request();
}

QList<Banner*> BannerArea::shown() const
{
    QList<Banner*> banners;
    // A child's isHidden does not take in its parent's state, hence the test of the area beside
    // each banner's own.
    if (!isHidden() && !m_sample->isHidden())
        banners.append(m_sample);
    if (!isHidden() && !m_error->isHidden())
        banners.append(m_error);
    return banners;
}

void BannerArea::refresh()
{
    m_sample->setVisible(OpenBooks::of(m_model).isSample());
    // A load error goes before a save error: with both set, only the load error is shown.
    if (const auto& load = OpenBooks::of(m_model).loadError()) {
        // The screens are read-only meanwhile; the banner says why. Books another program has
        // open come in by themselves once it lets go of them, as the text says.
        const QString text
            = OpenBooks::of(m_model).heldBy() ? *load : *load + u' ' + OpenBooks::of(m_model).readOnlyReason();
        m_error->set(u"exclamationmark.triangle"_s, text, u"Show Library"_s, Theme::brick,
            [this] { m_model.reveal(OpenBooks::of(m_model).store().folder()); });
        m_error->show();
    } else if (const auto& save = OpenBooks::of(m_model).saveError()) {
        m_error->set(u"exclamationmark.triangle"_s, *save, u"Try Again"_s, Theme::brick, [this] { m_model.saveNow(); });
        m_error->show();
    } else {
        m_error->hide();
    }
    setVisible(
        OpenBooks::of(m_model).isSample() || OpenBooks::of(m_model).loadError() || OpenBooks::of(m_model).saveError());
    // Must follow setVisible: sayAsShown reads the area's hidden flag, and asked earlier it would
    // take a banner in a still hidden area as not shown.
    m_sample->sayAsShown();
    m_error->sayAsShown();
}
