/*
 * Keeps each row's tag in its item data, so marking and reading a row go by tag, while a steady
 * width overrides the hint the rows give.
 */
#include "PopUpPicker.h"

#include "Accessibility/AccessibleCombo.h"
#include "Theme/Typo.h"

#include <QWheelEvent>

PopUpPicker::PopUpPicker(int maximumWidth, QWidget* parent)
    : QComboBox(parent)
{
    setMaximumWidth(maximumWidth);
    setFont(Theme::Typo::body());
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setMinimumContentsLength(6);
}

QString PopUpPicker::currentTag() const
{
    return currentIndex() < 0 ? QString() : currentData().toString();
}

void PopUpPicker::selectTag(const QString& tag)
{
    // A tag no row has gives -1, which leaves no row current.
    const int row = findData(tag);
    if (row != currentIndex())
        setCurrentIndex(row);
}

void PopUpPicker::addTagged(const QString& text, const QString& tag)
{
    addItem(text, tag);
}

void PopUpPicker::setSteadyWidth(int width)
{
    m_steadyWidth = width;
    updateGeometry();
}

QSize PopUpPicker::sizeHint() const
{
    QSize size = QComboBox::sizeHint();
    // A steady 200 under a maximum of 150 asks for 150.
    if (m_steadyWidth > 0)
        size.setWidth(std::min(m_steadyWidth, maximumWidth()));
    return size;
}

QSize PopUpPicker::minimumSizeHint() const
{
    QSize size = QComboBox::minimumSizeHint();
    // The rows' own minimum counts where it is the smaller, so the minimum stays within the steady
    // hint.
    if (m_steadyWidth > 0)
        size.setWidth(std::min(size.width(), sizeHint().width()));
    return size;
}

void PopUpPicker::showPopup()
{
    QComboBox::showPopup();
    AccessibleComboList::announceOpened(this);
}

void PopUpPicker::wheelEvent(QWheelEvent* event)
{
    event->ignore();
}
