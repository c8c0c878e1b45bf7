/*
 * Keeps the abbreviated path in m_path, while the line's own text may be a shortened form of it.
 * setPath(), both focus changes and a resize all end in showPath(), which picks the form to show.
 */
#include "PathField.h"

#include "Theme/Typo.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

PathField::PathField(QWidget* parent)
    : QLineEdit(parent)
{
    setReadOnly(true);
    // Clicked into to select, never the first stop of the keyboard.
    setFocusPolicy(Qt::ClickFocus);
    setFrame(false);
    setFont(Theme::Typo::body());
    setTextMargins(0, 0, 0, 0);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    QPalette clear = palette();
    clear.setBrush(QPalette::Base, Qt::transparent);
    setPalette(clear);
    // The width hint is ignored, so the layout decides the width and resizeEvent() fits the path
    // to it.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QString PathField::abbreviated(const QString& path)
{
    // With the root as home, "/" itself would turn into "~", so paths are then left whole.
    const QString home = QDir::homePath();
    if (home.isEmpty() || home == u"/"_s)
        return path;
    if (path == home)
        return u"~"_s;
    // The slash belongs to the test: with /home/me as home, /home/me/Books becomes ~/Books, but
    // /home/media stays as it is.
    if (path.startsWith(home + u'/'))
        return u"~"_s + path.mid(home.size());
    return path;
}

void PathField::setPath(const QString& path)
{
    const QString shown = abbreviated(path);
    if (shown == m_path)
        return;
    m_path = shown;
    showPath();
}

void PathField::showPath()
{
    // setText() drops the selection and moves the cursor, so a focused field that already shows
    // the whole path is left alone.
    if (hasFocus()) {
        if (text() != m_path)
            setText(m_path);
        return;
    }
    const int room = contentsRect().width() - 4;
    setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, std::max(room, 0)));
    setCursorPosition(0);
}

void PathField::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    showPath();
}

void PathField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    showPath();
}

void PathField::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    showPath();
}
