#include "AppModel.h"
#include "LogoCache.h"
#include "OpenBooks.h"
#include "SettingsActions.h"
#include "Toast.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <filesystem>

using namespace Qt::Literals::StringLiterals;

namespace {
bool sameFile(const QString& a, const QString& b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}

// Copies the file next to the target under a passing name, then puts the copy in the target's place
// in one step, so the target is either the old file or the whole new one.
bool replaceWithCopy(const QString& source, const QString& target)
{
    // Only a plain file: a pipe or a device would hold the copy up for good.
    if (!QFileInfo(source).isFile())
        return false;
    const QString passing = QFileInfo(target).dir().filePath(
        u".logo-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces) + u".part"_s);
    if (!QFile::copy(source, passing)) {
        QFile::remove(passing);
        return false;
    }
    std::error_code failed;
    std::filesystem::rename(QFile::encodeName(passing).toStdString(), QFile::encodeName(target).toStdString(), failed);
    if (failed) {
        QFile::remove(passing);
        return false;
    }
    return true;
}
} // namespace

namespace SettingsActions {

void setLogo(AppModel& model, const std::optional<QString>& file)
{
    if (!file) {
        OpenBooks::of(model).changeLib([](Library& lib) { lib.business.logoFile.reset(); });
        return;
    }
    const LibraryStore& store = OpenBooks::of(model).store();
    try {
        store.prepare();
    } catch (const std::exception&) {
        // The copy below reports a folder that could not be made.
    }
    const QString extension = QFileInfo(*file).suffix().toLower();
    const QString target
        = QDir(store.assetsFolder()).filePath(u"logo."_s + (extension.isEmpty() ? u"png"_s : extension));
    // Choosing the stored logo again only records it.
    if (!sameFile(*file, target) && !replaceWithCopy(*file, target)) {
        Toast::of(model).show(u"That image couldn’t be copied."_s, u"exclamationmark.triangle"_s);
        return;
    }
    const QString stored = store.relative(target);
    OpenBooks::of(model).changeLib([&stored](Library& lib) { lib.business.logoFile = stored; });
}

} // namespace SettingsActions

std::optional<QImage> AppModel::logo() const
{
    return m_logo->logo(m_books.m_store, m_books.m_lib.business);
}
