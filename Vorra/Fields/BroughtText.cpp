#include "BroughtText.h"

#include "OneLine.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

void BroughtText::setTakesWhole(std::function<bool(const QString&)> takes, std::function<void(const QString&)> refused)
{
    m_takes = std::move(takes);
    m_refused = std::move(refused);
}

void BroughtText::paste()
{
    if (m_box->isReadOnly())
        return;
    const QString pasted = QApplication::clipboard()->text();
    if (pasted.isEmpty())
        return;
    if (isOneValue())
        replaceWhole(OneLine::asOneValue(pasted));
    else
        m_box->insert(OneLine::of(pasted));
}

void BroughtText::pasteSelection()
{
    const QString text = OneLine::asOneValue(QApplication::clipboard()->text(QClipboard::Selection));
    if (text.isEmpty() || m_box->isReadOnly())
        return; // nothing selected anywhere: nothing to paste
    if (m_takes(text))
        replaceWhole(text);
    else
        m_refused(text);
}

BroughtText::Take BroughtText::takeOf(const QDropEvent* event) const
{
    if (m_box->isReadOnly() || !event->mimeData()->hasText())
        return Take::refused;
    if (!isOneValue())
        return Take::asText;
    // A value's text is not rearranged by dragging inside it.
    if (event->source() == m_box)
        return Take::refused;
    const QString text = OneLine::asOneValue(event->mimeData()->text());
    return !text.isEmpty() && m_takes(text) ? Take::whole : Take::refused;
}

void BroughtText::dropWhole(QDropEvent* event)
{
    replaceWhole(OneLine::asOneValue(event->mimeData()->text()));
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void BroughtText::replaceWhole(const QString& text)
{
    m_box->setFocus(Qt::OtherFocusReason);
    m_box->selectAll();
    m_box->insert(text);
}
