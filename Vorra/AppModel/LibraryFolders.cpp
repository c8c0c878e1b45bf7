#include "AppModel.h"
#include "LeavingBooks.h"
#include "Support/UserError.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

using namespace Qt::Literals::StringLiterals;

void AppModel::leaveSample()
{
    m_books.setIsSample(false);
    load(libraryFolder());
    if (!m_books.m_lib.onboarded)
        m_screenState.setSheet(Sheet::onboarding());
}

void AppModel::leaveSampleForFiles()
{
    if (!m_books.m_isSample)
        return;
    m_screenState.setSheet(std::nullopt);
    leaveSample();
}

void AppModel::moveLibrary()
{
    const std::optional<QString> chosen = pickFolder(u"Choose where Vorra keeps your books"_s);
    if (!chosen)
        return;
    if (!saveBeforeLeaving(*this))
        return;
    const QString parent = QDir::cleanPath(*chosen);
    std::optional<LibraryStore> moved;
    try {
        moved = m_books.m_store.copy(QDir(parent).filePath(u"Vorra Library"_s));
    } catch (const std::exception& error) {
        m_toast->show(UserError::textOf(error), u"exclamationmark.triangle"_s);
        return;
    }
    QSettings().setValue(u"libraryPath"_s, moved->folder());
    load(moved->folder());
    m_toast->show(u"Books moved to "_s + QFileInfo(parent).fileName(), u"folder"_s);
}
