/*
 * Shows one receipt file as a slip of paper whose size follows its picture. The constructor either
 * sets an icon at once, for mail, or starts a load whose answer comes back through whenDone; until
 * a picture is set, a timer repaints the face, which shows the spinner or the missing-file notice.
 * Setting the picture stops the timer, changes the size hint and tells the owner to lay out again.
 * The button bar is a child widget, but its background is painted by the tile.
 */
#include "ReceiptThumb.h"

#include "ThumbnailLoader.h"

#include "AppModel/AppModel.h"
#include "AppModel/OpenBooks.h"
#include "AppModel/WhenDone.h"
#include "Theme/Icons.h"
#include "Theme/Shapes.h"
#include "Theme/SlipShape.h"
#include "Theme/Theme.h"
#include "Theme/Typo.h"

#include <QDesktopServices>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr QSize kSpinnerFace { 150, 200 };
constexpr int kShadow = 6; // room for the shadow below and beside the face

QToolButton* barButton(const QString& symbol, const QString& tip, const QString& name)
{
    // Made without a parent; adding it to the bar's layout gives it one.
    auto* button = new QToolButton;
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(symbol, Theme::color(Theme::ink2, Theme::Appearance::light)));
    button->setIconSize(QSize(14, 14));
    button->setToolTip(tip);
    button->setAccessibleName(name);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A symbol over a short text, centred on the face.
void paintNotice(QPainter& p, const QRectF& rect, const QString& symbol, const QString& text, const QColor& color)
{
    const QFont font = Theme::Typo::small();
    const int height = QFontMetrics(font).height();
    // Symbol 22, gap 6 and the text's height are centred as one block: with text 14 high the block
    // is 42 and starts 21 above the centre. The text's top at 28 is the 22 + 6.
    const qreal top = rect.center().y() - (22 + 6 + height) / 2.0;
    Icons::paint(p, symbol, QRectF(rect.center().x() - 11, top, 22, 22), color);
    p.setFont(font);
    p.setPen(color);
    p.drawText(QRectF(rect.left(), top + 28, rect.width(), height), Qt::AlignHCenter | Qt::AlignVCenter, text);
}

// Goes by the last suffix alone, in either case: "a.EML" is mail, "a.eml.pdf" is not.
bool isMail(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"eml" || suffix == u"emlx";
}

} // namespace

ReceiptThumb::ReceiptThumb(
    AppModel& model, const QString& path, const QString& name, std::function<void()> remove, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_path(path)
    , m_bar(new QWidget(this))
    , m_open(barButton(u"arrow.up.forward.square"_s, u"Open in PDF Viewer"_s, u"Open receipt"_s))
    , m_reveal(barButton(u"folder"_s, u"Show in File Manager"_s, u"Show receipt in file manager"_s))
    , m_remove(barButton(u"trash"_s, u"Remove receipt"_s, u"Remove receipt"_s))
{
    setToolTip(name);
    setAccessibleName(u"Receipt "_s + name);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_open->setObjectName(u"openReceipt"_s);
    m_reveal->setObjectName(u"revealReceipt"_s);
    m_remove->setObjectName(u"removeReceipt"_s);
    connect(m_open, &QToolButton::clicked, this, &ReceiptThumb::open);
    connect(m_reveal, &QToolButton::clicked, this, [this] {
        if (m_model.reveal)
            m_model.reveal(m_path);
    });
    connect(m_remove, &QToolButton::clicked, this, [remove = std::move(remove)] {
        if (remove)
            remove();
    });
    auto* bar = new QHBoxLayout(m_bar);
    bar->setContentsMargins(5, 5, 5, 5);
    bar->setSpacing(4);
    bar->addWidget(m_open);
    bar->addWidget(m_reveal);
    bar->addWidget(m_remove);
    m_bar->setAutoFillBackground(false);
    m_bar->hide();

    if (isMail(path)) {
        // A saved e-mail shows the file's icon, made here.
        const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
        QImage picture = icon.pixmap(QSize(128, 128)).toImage();
        // Without an icon from the desktop a drawn document stands in, so a mail tile does not
        // stay without a picture.
        if (picture.isNull())
            picture = Icons::pixmap(u"doc.text", 96, Theme::color(Theme::ink3, Theme::Appearance::light), 1).toImage();
        // The pictureReady sent from here reaches nobody, as no one can have connected yet; the
        // owner has to measure a new tile itself. Returning before the load also means no timer
        // runs and m_gaveNone stays false.
        setPicture(picture);
        return;
    }
    load();
}

void ReceiptThumb::load()
{
    // Cleared while a load is under way, so that askAgainIfForgotten does not start a second one
    // beside it.
    m_gaveNone = false;
    // After a load that gave nothing the timer is still running, and is kept. At 80 ms a step,
    // twelve steps turn the spinner once in 0.96 s.
    if (!m_spinTimer)
        m_spinTimer = startTimer(80);
    whenDone(ThumbnailLoader::load(m_path, m_interest, OpenBooks::of(m_model).refusedPDFs()), this,
        [this](const std::optional<QImage>& image) {
            // A file that gives no picture keeps the spinner for as long as it is there; the loader
            // remembers it, so the next tile does not read it again.
            if (image)
                setPicture(*image);
            else
                m_gaveNone = true;
        });
}

// Loads again only if the last answer was none, the file exists, and the loader no longer counts
// it as failed, which happens when its stamp or the number of forgotten refusals has changed.
// Cheap for other tiles: with a picture, or still loading, the first test ends it.
void ReceiptThumb::askAgainIfForgotten()
{
    if (m_gaveNone && QFileInfo::exists(m_path)
        && !ThumbnailLoader::failedBefore(m_path, OpenBooks::of(m_model).refusedPDFs().get()))
        load();
}

ReceiptThumb::~ReceiptThumb()
{
    // The running job holds this interest too. A reading that ends as dropped is not remembered as
    // failed, so a later tile for the same file can still get its picture.
    m_interest.drop();
}

QSize ReceiptThumb::faceSize(const QSize& picture)
{
    if (picture.isEmpty())
        return kSpinnerFace;
    // Small pictures are enlarged as well: 800 × 1120 becomes 200 × 280, and 130 × 100 becomes 260
    // × 200.
    return picture.scaled(ThumbnailLoader::kMaxFace, Qt::KeepAspectRatio);
}

QSize ReceiptThumb::sizeHint() const
{
    return faceSize(m_image.size()) + QSize(kShadow, kShadow);
}

// Looks at the disk on each call while there is no picture, and the spinner's repaints call it, so
// a file that vanishes or comes back shows within a step or so. Once there is a picture, the
// file's absence is not shown.
bool ReceiptThumb::showsMissing() const
{
    return m_image.isNull() && !QFileInfo::exists(m_path);
}

void ReceiptThumb::stopSpinning()
{
    if (m_spinTimer) {
        killTimer(m_spinTimer);
        m_spinTimer = 0;
    }
}

void ReceiptThumb::setPicture(const QImage& image)
{
    m_image = image;
    stopSpinning();
    updateGeometry();
    update();
    // Sent last, when sizeHint already gives the new size, because the receiver measures the tile
    // at once.
    emit pictureReady();
}

// One function shared by all tiles, handed out by reference so it can be replaced; an empty one
// makes open() do nothing.
std::function<void(const QString&)>& ReceiptThumb::opener()
{
    static std::function<void(const QString&)> open
        = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    return open;
}

void ReceiptThumb::open() const
{
    if (opener())
        opener()(m_path);
}

void ReceiptThumb::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize face = faceSize(m_image.size());
    const QRectF rect(0.5, 0.5, face.width() - 1, face.height() - 1);
    const QPainterPath outline = SlipShape { 4, true }.path(rect);
    // The paper and its shadow, drawn once per size.
    const qreal ratio = devicePixelRatioF();
    // Rebuilt when the tile's size or the screen's pixel ratio changes. The pixmap is in device
    // pixels: a 156 × 206 tile at ratio 2 gets 312 × 412.
    if (m_paper.isNull() || m_paper.deviceIndependentSize().toSize() != size() || m_paper.devicePixelRatio() != ratio) {
        m_paper = QPixmap(size() * ratio);
        m_paper.setDevicePixelRatio(ratio);
        m_paper.fill(Qt::transparent);
        QPainter paper(&m_paper);
        paper.setRenderHint(QPainter::Antialiasing);
        Shapes::softShadow(paper, outline, QPointF(0, 2), 4, QColor(0, 0, 0, 20));
        paper.fillPath(outline, Qt::white); // white in the dark look too: it is paper
    }
    p.drawPixmap(0, 0, m_paper);
    p.save();
    // Keeps the picture within the torn edge. The clip is lifted before the outline is drawn, or
    // the outer half of its line would be lost.
    p.setClipPath(outline);
    if (!m_image.isNull()) {
        p.drawImage(rect, m_image);
    } else if (showsMissing()) {
        paintNotice(p, rect, u"questionmark.folder"_s, u"File missing"_s, Theme::color(Theme::brick, this));
    } else {
        // The spinner: twelve spokes, one brighter each step.
        const QPointF centre = rect.center();
        for (int i = 0; i < 12; ++i) {
            QColor spoke = Theme::color(Theme::ink3, Theme::Appearance::light);
            // The spoke numbered m_spinStep is the faintest and the one before it the brightest:
            // at step 3, spoke 3 has 0.15, spoke 4 about 0.22 and spoke 2 about 0.93. Adding 12
            // keeps the remainder from going negative.
            spoke.setAlphaF(0.15f + 0.85f * float((i + 12 - m_spinStep) % 12) / 12.0f);
            p.save();
            p.translate(centre);
            p.rotate(i * 30.0);
            p.setPen(QPen(spoke, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -5), QPointF(0, -9));
            p.restore();
        }
    }
    p.restore();
    p.setPen(QPen(Theme::color(Theme::slipEdge, this), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);

    // A parent is painted before its children, so this lies under the buttons. It is also why
    // entering and leaving must call update() on the tile.
    if (m_bar->isVisible()) {
        // Lifted off the picture by a shadow and an edge, so it shows on a white receipt too; in the
        // light look's colours in both looks, like its buttons, since it lies on paper.
        const QRectF bar = QRectF(m_bar->geometry());
        QPainterPath shape;
        shape.addRoundedRect(bar, 6, 6);
        Shapes::softShadow(p, shape, QPointF(0, 1), 4, QColor(0, 0, 0, 60));
        QColor material = Theme::color(Theme::panel, Theme::Appearance::light);
        material.setAlphaF(0.94f);
        Shapes::fillRounded(p, bar, 6, material);
        Shapes::strokeInside(p, bar, 6, Theme::color(Theme::ruleStrong, Theme::Appearance::light), 1);
    }
}

void ReceiptThumb::enterEvent(QEnterEvent* event)
{
    m_bar->adjustSize();
    const QSize face = faceSize(m_image.size());
    // Placed from the face, not the widget, whose width includes the 6 for the shadow.
    m_bar->move(face.width() - 6 - m_bar->width(), 6);
    m_bar->show();
    update();
    QWidget::enterEvent(event);
}

void ReceiptThumb::leaveEvent(QEvent* event)
{
    m_bar->hide();
    update();
    QWidget::leaveEvent(event);
}

void ReceiptThumb::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        open();
    // Double clicks with other buttons are taken too, and do not pass to the widget behind.
    event->accept();
}

void ReceiptThumb::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_spinTimer) {
        m_spinStep = (m_spinStep + 1) % 12;
        update();
        return;
    }
    QWidget::timerEvent(event);
}
