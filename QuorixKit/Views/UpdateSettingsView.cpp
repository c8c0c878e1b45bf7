/*
 * Builds the Updates section once in the constructor and afterwards only refreshes the checkbox
 * and the status line from the updater. Control runs in a circle: the checkbox and the button call
 * the updater, its signals call `refresh`, and that reads the updater again. The version and the
 * caption are set once, at construction. The updater is not owned here.
 */
#include "UpdateSettingsView.h"

#include "UpdateTexts.h"
#include "Updater/Updater.h"

#include <QCheckBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace {

// The parent owns the label. Plain text is forced because the status line can carry a version or a
// message from outside, which Qt's automatic format could otherwise take for markup.
QLabel* plainLabel(const QString& text, const QString& name, int pixelSize, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

} // namespace

UpdateSettingsView::UpdateSettingsView(Updater* updater, QWidget* parent)
    : QWidget(parent)
    , m_updater(updater)
{
    setObjectName(u"updateSettingsView"_s);
    setMinimumSize(420, 260);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 20, 20, 20);
    auto* section = new QGroupBox(u"Updates"_s, this);
    section->setObjectName(u"updatesSection"_s);
    outer->addWidget(section);
    outer->addStretch();

    auto* rows = new QVBoxLayout(section);
    rows->setSpacing(10);

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(plainLabel(u"Version"_s, u"versionLabel"_s, 13, section));
    versionRow->addStretch();
    versionRow->addWidget(plainLabel(m_updater->currentVersion(), u"versionValue"_s, 13, section));
    rows->addLayout(versionRow);

    m_automatic = new QCheckBox(u"Download and install updates automatically"_s, section);
    m_automatic->setObjectName(u"autoUpdateToggle"_s);
    // The checkbox writes straight to the updater; `refresh` brings back what the updater holds.
    connect(m_automatic, &QCheckBox::toggled, m_updater, &Updater::setAutomaticallyDownloads);
    rows->addWidget(m_automatic);

    m_caption = plainLabel(
        u"New versions download in the background and install when you quit "_s + m_updater->appName() + u'.',
        u"updateCaption"_s, 11, section);
    rows->addWidget(m_caption);

    auto* statusRow = new QHBoxLayout;
    m_status = plainLabel(QString(), u"updateStatus"_s, 12, section);
    statusRow->addWidget(m_status, 1);
    auto* checkNow = new QPushButton(u"Check Now"_s, section);
    checkNow->setObjectName(u"checkNowButton"_s);
    // In a dialog a push button would otherwise become the default one when focused and answer the
    // Enter key.
    checkNow->setAutoDefault(false);
    // A user-initiated check of the kit's updater, started once the click has returned.
    connect(checkNow, &QPushButton::clicked, this,
        [this] { QTimer::singleShot(0, m_updater, [updater = m_updater] { updater->check(true); }); });
    statusRow->addWidget(checkNow, 0, Qt::AlignRight | Qt::AlignVCenter);
    rows->addLayout(statusRow);

    // Both calls use the caption, the status label and the checkbox, so they come after all three
    // exist.
    applyColours();
    refresh();
    connect(m_updater, &Updater::phaseChanged, this, &UpdateSettingsView::refresh);
    connect(m_updater, &Updater::lastCheckedChanged, this, &UpdateSettingsView::refresh);
    connect(m_updater, &Updater::automaticallyDownloadsChanged, this, &UpdateSettingsView::refresh);
}

void UpdateSettingsView::changeEvent(QEvent* event)
{
    // The colours are derived from the palette and stored in the labels, so a switch between light
    // and dark needs them worked out again. Only the labels' palettes are set there, so this
    // widget gets no new palette change from it.
    if (event->type() == QEvent::PaletteChange)
        applyColours();
    QWidget::changeEvent(event);
}

void UpdateSettingsView::applyColours()
{
    const QColor secondary = UpdateTexts::secondaryText(palette());
    for (QLabel* label : { m_caption, m_status }) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, secondary);
        label->setPalette(colours);
    }
}

void UpdateSettingsView::refresh()
{
    if (m_automatic->isChecked() != m_updater->automaticallyDownloads()) {
        // Without the blocker, setting the box from code would emit `toggled` and call the
        // updater's setter, which stores the value as if the user had chosen it.
        const QSignalBlocker blocker(m_automatic);
        m_automatic->setChecked(m_updater->automaticallyDownloads());
    }
    m_status->setText(m_updater->feedURL()
            ? UpdateTexts::status(m_updater->phase(), m_updater->lastChecked(), QDateTime::currentDateTime())
            : UpdateTexts::noFeed(m_updater->appName()));
}
