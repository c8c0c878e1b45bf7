/*
 * Shows a document as pictures of its PDF pages and keeps them in step with the document and the
 * width of the pane. Setting a document, resizing and showing lead to consider(), which starts a
 * job only when the pair of document and width is new. The job passes through start(), render()
 * and store(), with the page pictures made on a worker thread in between. At most one job is
 * current: starting another marks the old one cancelled, and its late result is thrown away.
 */
#include "DocPreview.h"

#include "Pieces/Surfaces.h"

#include "AppModel/AppModel.h"
#include "AppModel/DocumentActions.h"
#include "AppModel/WhenDone.h"
#include "PDFCanvas/PDFPages.h"
#include "Theme/Shapes.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kPreviewPadding = 18;
constexpr int kPageGap = 16;

// One page: the picture scaled smoothly to the cell, on white, with its shadow around it.
class PageCell : public QWidget {
public:
    explicit PageCell(QWidget* parent)
        : QWidget(parent)
    {
    }

    void setImage(const QImage& image)
    {
        m_image = image;
        update();
    }
    const QImage& image() const { return m_image; }
    // The page itself inside the cell, which keeps room for the shadow.
    static QMargins shadowRoom() { return { 8, 8, 8, 10 }; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The shadow room that fitWidth() adds around the cell is taken off again here, so the
        // page is painted at exactly the size worked out there.
        const QRectF page = QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
        QPainterPath shape;
        shape.addRect(page);
        Shapes::softShadow(p, shape, QPointF(0, 2), 6, QColor(0, 0, 0, int(0.14 * 255)));
        p.fillRect(page, Qt::white);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!m_image.isNull())
            p.drawImage(page, m_image);
    }

private:
    QImage m_image;
};

} // namespace

// An indeterminate spinner without a label: twelve strokes fading round a circle.
class PreviewSpinner : public QWidget {
public:
    explicit PreviewSpinner(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(24, 24);
        // Clicks and wheel turns over the spinner reach the pages under it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_timer.setInterval(80);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            m_step = (m_step + 1) % 12;
            update();
        });
    }

    void setSpinning(bool on)
    {
        setVisible(on);
        if (on)
            m_timer.start();
        else
            m_timer.stop();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        const QColor ink = Theme::color(Theme::ink3, this);
        for (int i = 0; i < 12; ++i) {
            QColor stroke = ink;
            // Opacity runs from 0.15 to 1. At step 0 stroke 0 is faintest and stroke 11 is full;
            // at step 1 stroke 0 gives (0 + 12 - 1) % 12 = 11 and becomes the full one, so the
            // bright end moves one stroke clockwise per tick. Adding 12 keeps the remainder from
            // going negative.
            stroke.setAlphaF(float(0.15 + 0.85 * ((i + 12 - m_step) % 12) / 11.0));
            p.setPen(QPen(stroke, 2.2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(0, -6), QPointF(0, -10));
            p.rotate(30);
        }
    }

private:
    QTimer m_timer;
    int m_step = 0;
};

// One render on its way, shared by m_job, the scheduled call and the worker's follow-up. Those two
// may still hold it after m_job has moved on, so they look at its cancelled flag and not at m_job
// to learn whether they still count.
struct DocPreview::Job {
    Key key;
    bool cancelled = false;
    Scheduler::Handle wait = 0;
};

DocPreview::DocPreview(AppModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_scroll(new QScrollArea)
    , m_column(new PageColumn)
    , m_spinner(new PreviewSpinner(this))
{
    setObjectName(u"docPreview"_s);
    auto* backdrop = new Surface(Theme::panelSunk);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(backdrop);
    auto* inner = new QVBoxLayout(backdrop);
    inner->setContentsMargins(0, 0, 0, 0);
    inner->addWidget(m_scroll);

    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAccessibleName(u"Preview"_s);
    // No stop of the Tab key: the pages are pictures of what the editor beside them holds. A click
    // on them lets the arrows and Page keys scroll them.
    m_scroll->setFocusPolicy(Qt::ClickFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column sizes itself in fitWidth(); the scroll area must not stretch it.
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_column);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_column->setAutoFillBackground(false);
    // The spinner became a child before the backdrop did, so without this it would lie underneath.
    m_spinner->raise();
    m_spinner->setSpinning(true);
}

DocPreview::~DocPreview()
{
    // The scheduled call holds a bare pointer to this preview, so it must be called off before the
    // preview goes.
    cancelJob();
}

bool DocPreview::spinnerShown() const
{
    return m_pages.isEmpty();
}

void DocPreview::setDocument(const Document& document)
{
    if (m_document && *m_document == document)
        return;
    m_document = document;
    consider();
}

void DocPreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_spinner->move((width() - m_spinner->width()) / 2, (height() - m_spinner->height()) / 2);
    // The pictures already held are stretched to the new width at once; sharper ones follow when
    // the new job ends.
    m_column->fitWidth(m_scroll->viewport()->width());
    consider();
}

void DocPreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    consider();
}

// A hidden preview only remembers its document; showEvent() comes back here to catch up. The width
// in the key is that of the whole pane and not of the viewport, so a scroll bar that appears when
// pages arrive does not start another render.
void DocPreview::consider()
{
    if (!m_document || !isVisible())
        return;
    Key key { *m_document, width() };
    if (m_key && *m_key == key)
        return;
    // Kept when the job is asked for, not when it ends, so repeated calls during the wait do not
    // restart it.
    m_key = key;
    start(key);
}

void DocPreview::cancelJob()
{
    if (!m_job)
        return;
    // Calling off the wait is not enough: a worker that has already begun runs to its end, and the
    // flag is what makes its pages be dropped.
    m_job->cancelled = true;
    m_model.scheduler().cancel(m_job->wait);
    m_job.reset();
}

void DocPreview::start(const Key& key)
{
    cancelJob();
    auto job = std::make_shared<Job>();
    job->key = key;
    m_job = job;
    // A first result renders at once (on the next turn, so the pane shows first); later ones wait.
    job->wait = m_model.scheduler().after(m_rendered ? kDebounceMs : 0, [this, job] {
        // The wait is over, so a later cancelJob() must not be left with the handle of a call that
        // has already run.
        job->wait = 0;
        render(job);
    });
}

void DocPreview::render(const std::shared_ptr<Job>& job)
{
    if (job->cancelled)
        return;
    const QByteArray pdf = DocumentActions::pdfData(m_model, job->key.document);
    ++m_renders;
    // Two picture pixels for each unit of page width, where 36 is the padding on both sides. A
    // pane 600 wide asks for (600 - 36) * 2 = 1128; one 200 wide would give 328 and is raised to
    // 400.
    const double pixelWidth = std::max((job->key.width - 36) * 2.0, 400.0);
    m_lastPixelWidth = int(pixelWidth);
    // The worker gets its own copies of the bytes and the width and touches neither the model nor
    // a widget. The follow-up is tied to this preview as its context.
    whenDone(QtConcurrent::run([pdf, pixelWidth] { return PDFPages::images(pdf, pixelWidth); }), this,
        [this, job](const QList<QImage>& pages) {
            if (!job->cancelled)
                store(job, pages);
        });
}

void DocPreview::store(const std::shared_ptr<Job>& job, const QList<QImage>& pages)
{
    if (m_job == job)
        m_job.reset();
    m_pages = pages;
    m_rendered = true;
    m_column->setPages(pages);
    // Must come after setPages(), because the height of each cell follows from its picture. An
    // empty result leaves the column with no height and the spinner turning.
    m_column->fitWidth(m_scroll->viewport()->width());
    m_spinner->setSpinning(pages.isEmpty());
    emit pagesChanged();
}

PageColumn::PageColumn(QWidget* parent)
    : QWidget(parent)
{
}

// Cells are reused from one render to the next, and only the difference in page count is created
// or deleted. New cells have no geometry yet, so fitWidth() has to follow.
void PageColumn::setPages(const QList<QImage>& pages)
{
    while (m_cells.size() > pages.size())
        delete m_cells.takeLast();
    while (m_cells.size() < pages.size()) {
        auto* cell = new PageCell(this);
        // A child made after its parent is on screen stays hidden until it is shown.
        cell->show();
        m_cells.append(cell);
    }
    for (qsizetype i = 0; i < pages.size(); ++i) {
        // The cast holds because this method alone fills m_cells, and only with PageCell objects.
        static_cast<PageCell*>(m_cells.at(i))->setImage(pages.at(i));
        m_cells.at(i)->setAccessibleName(u"Page "_s + QString::number(i + 1) + u" of the PDF"_s);
    }
}

void PageColumn::fitWidth(int width)
{
    m_pageWidth = std::max(width - 2 * kPreviewPadding, 100);
    const QMargins room = PageCell::shadowRoom();
    int y = kPreviewPadding;
    for (QWidget* widget : std::as_const(m_cells)) {
        const QImage& image = static_cast<PageCell*>(widget)->image();
        // Without a picture the cell takes the shape of an A4 sheet, 297 high for 210 wide.
        // Otherwise the picture's own proportions decide: 564 wide with a picture of 1000 by 1500
        // gives 846.
        const int height = image.isNull() || image.width() == 0
            ? int(m_pageWidth * 297.0 / 210.0)
            : int(std::lround(double(m_pageWidth) * image.height() / image.width()));
        const int x = std::max(0, (width - m_pageWidth) / 2);
        widget->setGeometry(QRect(x, y, m_pageWidth, height).marginsAdded(room));
        y += height + kPageGap;
    }
    // The loop leaves y one gap past the last page, so that gap is exchanged for the bottom
    // padding. One page 800 high ends with y = 18 + 800 + 16 = 834, and the total is 834 - 16 + 18
    // = 836.
    const int total = m_cells.isEmpty() ? 0 : y - kPageGap + kPreviewPadding;
    resize(std::max(width, m_pageWidth + 2 * kPreviewPadding), total);
}
