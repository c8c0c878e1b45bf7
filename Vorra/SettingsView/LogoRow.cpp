/*
 * Shows the stored logo beside the buttons that change or clear it. Both buttons only hand a value
 * to SettingsActions; the row itself changes when its owner calls refresh(), which the constructor
 * does not do. From there showPreview() decides whether the file must be read again, and
 * drawPreview() turns the picture in memory into a pixmap. A palette change goes straight to
 * drawPreview(), without touching the file.
 */
#include "LogoRow.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/Question.h"
#include "AppModel/SettingsActions.h"
#include "LogoBackdrop.h"
#include "PDFCanvas/ImageFile.h"
#include "Pieces/VorraButton.h"
#include "Presses/ButtonKeys.h"
#include "Theme/Theme.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::Literals::StringLiterals;

LogoRow::LogoRow(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_preview(new QLabel)
    , m_choose(new VorraButton(VorraButton::Kind::secondary, u"Choose…"_s))
    , m_remove(new VorraButton(VorraButton::Kind::quiet, u"Remove"_s))
{
    m_preview->setObjectName(u"logoPreview"_s);
    m_preview->setAccessibleName(QString());
    m_preview->setFocusPolicy(Qt::NoFocus);
    // Hidden from the start because showPreview() returns early for books without a logo: an empty
    // path, an invalid time and size -1 equal the members' initial values.
    m_preview->hide();
    m_choose->setObjectName(u"chooseLogo"_s);
    m_remove->setObjectName(u"removeLogo"_s);
    for (VorraButton* button : { m_choose, m_remove })
        button->setAutoDefault(false);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_preview, 0, Qt::AlignVCenter);
    row->addWidget(m_choose, 0, Qt::AlignVCenter);
    row->addWidget(m_remove, 0, Qt::AlignVCenter);
    row->addStretch(1);

    connect(m_choose, &VorraButton::clicked, this, &LogoRow::choose);
    connect(m_remove, &VorraButton::clicked, this, [this] { SettingsActions::setLogo(m_model, std::nullopt); });
    ButtonKeys::askFirst(m_remove, confirming(model, [] {
        return Question { u"Remove the logo?"_s, u"Invoices and other documents are made without it."_s,
            u"Remove Logo"_s };
    }));
}

QWidget* LogoRow::removeButton() const
{
    return m_remove;
}

void LogoRow::choose()
{
    // An empty list, as when nothing was chosen, leaves the present logo in place.
    const QStringList files = m_model.pickFiles(
        chooserTypes(u"Images"_s, { FileType::png(), FileType::jpeg(), FileType::heic(), FileType::tiff() }));
    // Of several files chosen, the first is the logo.
    if (!files.isEmpty())
        SettingsActions::setLogo(m_model, files.first());
}

void LogoRow::refresh()
{
    const Business& business = OpenBooks::of(m_model).lib().business;
    const bool set = business.logoFile.has_value();
    m_choose->setText(set ? u"Change…"_s : u"Choose…"_s);
    m_remove->setVisible(set);
    showPreview(set ? OpenBooks::of(m_model).store().logoURL(business) : std::nullopt);
}

void LogoRow::showPreview(const std::optional<QString>& file)
{
    // Path, time and size together identify what was read. A file that has vanished gets size -1,
    // so it differs from the picture shown before and the preview is cleared.
    const QFileInfo info(file.value_or(QString()));
    const QString path = file ? info.absoluteFilePath() : QString();
    const QDateTime modified = file ? info.lastModified() : QDateTime();
    const qint64 size = file && info.exists() ? info.size() : -1;
    if (path == m_shownFile && modified == m_shownModified && size == m_shownSize)
        return;
    // Remembered before the file is read, so an image that fails to load is not tried again on
    // each refresh, only once its path, time or size changes.
    m_shownFile = path;
    m_shownModified = modified;
    m_shownSize = size;

    // A logo is drawn 28 pixels high: a picture of a few hundred thousand pixels is plenty.
    const std::optional<QImage> image = file ? ImageFile::loadWithin(*file, 600 * 600) : std::nullopt;
    m_picture = image ? *image : QImage();
    drawPreview();
}

void LogoRow::drawPreview()
{
    if (m_picture.isNull()) {
        m_preview->clear();
        m_preview->hide();
        return;
    }
    const Theme::Appearance a = Theme::appearance(this);
    // The ground is lifted from the unscaled picture, since smooth scaling would first blend the
    // mark's edges into it. m_picture stays as read, so a return to the light appearance needs no
    // new load.
    const QImage image
        = a == Theme::Appearance::dark ? LogoBackdrop::onSurface(m_picture, Theme::color(Theme::panel, a)) : m_picture;
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels to stay sharp: at a ratio of 2 the image is made 56 pixels high and
    // drawn 28 high. A 1000 by 100 logo becomes 560 by 56, which is 280 wide on screen and over
    // the limit of 160, so it is scaled again into 320 by 56, giving 320 by 32, drawn 160 by 16.
    QPixmap picture = QPixmap::fromImage(image.scaledToHeight(qRound(previewHeight * ratio), Qt::SmoothTransformation));
    picture.setDevicePixelRatio(ratio);
    // Fits within the height, keeping its proportions; a very wide logo is kept to the row's room.
    if (picture.width() / ratio > 160)
        picture = QPixmap::fromImage(image.scaled(
            qRound(160 * ratio), qRound(previewHeight * ratio), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The second scaling makes a new pixmap with a ratio of 1, so the ratio has to be set again.
    picture.setDevicePixelRatio(ratio);
    m_preview->setPixmap(picture);
    m_preview->show();
}

void LogoRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        drawPreview();
}
