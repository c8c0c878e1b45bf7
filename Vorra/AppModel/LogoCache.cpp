#include "LogoCache.h"

#include "LibraryStore/LibraryStore.h"
#include "Models/Business.h"
#include "PDFCanvas/ImageFile.h"

#include <QFileInfo>

std::optional<QImage> LogoCache::logo(const LibraryStore& store, const Business& business)
{
    const std::optional<QString> path = store.logoURL(business);
    if (!path)
        return std::nullopt;
    const QFileInfo file(*path);
    if (m_path != *path || m_size != file.size() || m_modified != file.lastModified()) {
        m_path = *path;
        m_size = file.size();
        m_modified = file.lastModified();
        m_image = file.isFile() ? ImageFile::load(*path) : std::nullopt;
    }
    return m_image;
}
