#include "SheetList.h"

#include "Views/PageFit.h"

#include <QVBoxLayout>

SheetList::SheetList(int maximumHeight, QWidget* parent)
    : QScrollArea(parent)
    , m_rows(new QWidget)
    , m_layout(new QVBoxLayout(m_rows))
    , m_cap(maximumHeight)
{
    // The rows' own controls take the keyboard; the scrolling follows them.
    setFocusPolicy(Qt::NoFocus);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(m_rows);
    fitPageToView(this);
    viewport()->setAutoFillBackground(false);
    m_rows->setAutoFillBackground(false);
    hide();
}

void SheetList::clear()
{
    // A row may be the one whose signal led here: it goes once the event loop is back.
    while (QLayoutItem* item = m_layout->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
}

void SheetList::addRow(QWidget* row)
{
    m_layout->addWidget(row);
    // Shown now, not on the layout's next turn: a row still hidden when fit() measures would count
    // for nothing, and the list would shrink to no height over rows that are there.
    row->show();
}

int SheetList::count() const
{
    return m_layout->count();
}

QWidget* SheetList::row(int index) const
{
    QLayoutItem* item = m_layout->itemAt(index);
    return item ? item->widget() : nullptr;
}

void SheetList::fit()
{
    m_layout->activate();
    const int width = viewport()->width() > 0 ? viewport()->width() : m_rows->sizeHint().width();
    const int height
        = m_layout->hasHeightForWidth() ? m_layout->totalHeightForWidth(width) : m_rows->sizeHint().height();
    setFixedHeight(std::min(height, m_cap));
    setVisible(count() > 0);
}
