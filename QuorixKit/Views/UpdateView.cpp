/*
 * Shows one updater phase at a time in a fixed column of widgets. They are all made once in the
 * constructor; on each `phaseChanged`, `refresh` sets their texts and shows or hides them, then
 * `refreshButtons` builds a new row of buttons. The buttons call the updater or close the window,
 * and a phase change that follows comes back through the same signal. The view keeps no phase of
 * its own.
 */
#include "UpdateView.h"

#include "AppIconView.h"
#include "BusyIndicator.h"
#include "UpdateTexts.h"
#include "Updater/Updater.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

UpdateView::UpdateView(Updater* updater, QWidget* parent)
    : QWidget(parent)
    , m_updater(updater)
{
    setObjectName(u"updateView"_s);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(26, 30, 26, 20);
    layout->setSpacing(14);

    auto* icon = new AppIconView(64, this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    m_title = makeLabel(u"updateTitle"_s, 18);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);

    m_spinner = new BusyIndicator(this);
    m_spinner->setObjectName(u"updateSpinner"_s);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_text = makeLabel(u"updateText"_s, 13);
    layout->addWidget(m_text);
    m_notes = makeLabel(u"updateNotes"_s, 12);
    layout->addWidget(m_notes);
    m_moveHint = makeLabel(u"updateMoveHint"_s, 11);
    layout->addWidget(m_moveHint);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(u"updateProgress"_s);
    m_progress->setFixedWidth(260);
    // A thousand steps move the bar more smoothly than whole percents would.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress, 0, Qt::AlignHCenter);
    m_installNote = makeLabel(u"updateInstallNote"_s, 12);
    layout->addWidget(m_installNote);

    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(m_buttons);

    // The widgets and the button row must exist before these two calls. The first `refresh` shows
    // the phase the updater is already in, as the signal tells only of later changes.
    applyColours();
    refresh();
    connect(m_updater, &Updater::phaseChanged, this, &UpdateView::refresh);
}

QLabel* UpdateView::makeLabel(const QString& name, int pixelSize)
{
    auto* label = new QLabel(this);
    label->setObjectName(name);
    // Titles, notes and messages can come from the feed, so they are shown literally, even where
    // they look like markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

void UpdateView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}

void UpdateView::applyColours()
{
    // Read from the view's own palette, not from the labels, whose text colour was replaced by an
    // earlier call. The title is left out and keeps the full text colour.
    const QColor secondary = UpdateTexts::secondaryText(palette());
    for (QLabel* label : { m_text, m_notes, m_installNote }) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, secondary);
        label->setPalette(colours);
    }
    QPalette warning = m_moveHint->palette();
    warning.setColor(QPalette::WindowText, UpdateTexts::warningText(palette()));
    m_moveHint->setPalette(warning);
}

// Each widget gets its text in every phase, and its visibility alone decides what is seen. An
// absent feed overrides the title, the spinner and the main text, whatever the phase.
void UpdateView::refresh()
{
    using Kind = Updater::Phase::Kind;
    const Updater::Phase& phase = m_updater->phase();
    const QString name = m_updater->appName();
    const QString version = phase.feed ? phase.feed->version : QString();
    // A feed without notes, or a phase without a feed, falls back to naming the installed version,
    // so the label has text whenever it is shown.
    const QString notes
        = phase.feed && phase.feed->notes ? *phase.feed->notes : u"You have "_s + m_updater->currentVersion() + u'.';

    // A build without a feed never checks; the window says so instead of showing a check.
    const bool noFeed = !m_updater->feedURL();
    QString title;
    switch (phase.kind) {
    // Idle looks the same as checking, so a window opened just before a check starts does not
    // change its title when it does.
    case Kind::idle:
    case Kind::checking:
        title = u"Checking for updates…"_s;
        break;
    case Kind::upToDate:
        title = u"You’re up to date"_s;
        break;
    case Kind::available:
        title = name + u' ' + version + u" is available"_s;
        break;
    case Kind::downloading:
        title = u"Downloading "_s + name + u' ' + version + u'…';
        break;
    case Kind::ready:
        title = name + u' ' + version + u" is ready"_s;
        break;
    case Kind::failed:
        title = u"Update problem"_s;
        break;
    }
    m_title->setText(noFeed ? u"Updates are off"_s : title);

    m_spinner->setVisible(!noFeed && (phase.kind == Kind::idle || phase.kind == Kind::checking));
    m_text->setVisible(noFeed || phase.kind == Kind::upToDate || phase.kind == Kind::failed);
    m_text->setText(noFeed               ? UpdateTexts::noFeed(name)
            : phase.kind == Kind::failed ? phase.message
                                         : name + u' ' + m_updater->currentVersion() + u" is the newest version."_s);
    m_notes->setVisible(phase.kind == Kind::available || phase.kind == Kind::ready);
    m_notes->setText(notes);
    // The order matters: the installed folder is examined only when a version is available, not at
    // each step of a download's progress.
    m_moveHint->setVisible(phase.kind == Kind::available && !m_updater->canInstallInPlace());
    m_moveHint->setText(
        u"Install "_s + name + u" in a folder of its own that you can write to, to get updates automatically."_s);
    m_progress->setVisible(phase.kind == Kind::downloading);
    // A progress of 0.4567 becomes 456 of the bar's 1000.
    m_progress->setValue(int(phase.progress * 1000));
    m_installNote->setVisible(phase.kind == Kind::ready);
    m_installNote->setText(u"It installs automatically the next time you quit "_s + name + u'.');
    refreshButtons();
}

void UpdateView::refreshButtons()
{
    using Kind = Updater::Phase::Kind;
    // A button may be the one whose click changed the phase: it goes once its click has returned.
    while (QLayoutItem* item = m_buttons->takeAt(0)) {
        // The stretches in the row are items without a widget. Taking an item out of a layout
        // leaves both it and its button to the caller, so each is disposed of separately.
        if (QWidget* button = item->widget()) {
            // Deletion waits for the event loop, so the old button is hidden at once and is not
            // seen beside the new ones.
            button->hide();
            button->deleteLater();
        }
        delete item;
    }
    const Updater::Phase& phase = m_updater->phase();
    const auto add = [this](const QString& text, const QString& name, bool isDefault, auto action) {
        auto* button = new QPushButton(text, this);
        button->setObjectName(name);
        // With this off, focus cannot make another button the default; Enter goes to the one
        // marked by `isDefault`.
        button->setAutoDefault(false);
        button->setDefault(isDefault);
        connect(button, &QPushButton::clicked, this, action);
        m_buttons->addWidget(button);
        button->show();
    };
    // Closes the top-level window that holds the view, not just the view.
    const auto closeWindow = [this] { window()->close(); };

    // This stretch and the one at the end keep the buttons in the middle. While downloading, the
    // row holds nothing else.
    m_buttons->addStretch();
    switch (phase.kind) {
    case Kind::available:
        add(u"Later"_s, u"laterButton"_s, false, closeWindow);
        // An available phase is made with a feed, so it is used here without a test. Downloading
        // is offered only if the feed names an archive, the installed folder can be replaced and
        // there is a public key to verify with. If one is missing, the same place leads to the web
        // page.
        if (phase.feed->download && m_updater->canInstallInPlace() && m_updater->publicKey()) {
            // The doubled ampersand shows as one; a single one would mark a shortcut key. The feed
            // is copied because `phase` refers to the updater's own field, which changes once the
            // download starts. The copy lives with the button's connection, which the delayed
            // deletion keeps until the click has returned.
            add(u"Download && Install"_s, u"downloadButton"_s, true,
                [this, feed = *phase.feed] { m_updater->download(feed); });
        } else {
            add(u"Open Download Page"_s, u"openPageButton"_s, true, [this] { openDownloadPage(); });
        }
        break;
    case Kind::downloading:
        break;
    case Kind::ready:
        add(u"Later"_s, u"laterButton"_s, false, closeWindow);
        add(u"Restart Now"_s, u"restartButton"_s, true, [this] { m_updater->installAndRelaunch(); });
        break;
    case Kind::idle:
    case Kind::checking:
    case Kind::upToDate:
    case Kind::failed:
        add(u"OK"_s, u"okButton"_s, true, closeWindow);
        break;
    }
    m_buttons->addStretch();
}

void UpdateView::openDownloadPage()
{
    // The feed is not signed: only a web page is opened from it, never a file or another program.
    const Updater::Phase& phase = m_updater->phase();
    if (phase.feed) {
        // Strict parsing makes a malformed address invalid instead of repairing it. `QUrl` gives
        // the scheme in lower case, so "HTTPS" passes the comparison too.
        const QUrl url(phase.feed->url, QUrl::StrictMode);
        if (url.isValid() && (url.scheme() == "https"_L1 || url.scheme() == "http"_L1))
            QDesktopServices::openUrl(url);
    }
    // The window closes even when no page was opened.
    window()->close();
}
