#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

class LibraryStore;
struct Business;

// The business logo for documents, read again only when its file changed.
class LogoCache {
public:
    // The logo; absent when the business has none or it cannot be read.
    std::optional<QImage> logo(const LibraryStore& store, const Business& business);

private:
    QString m_path;
    qint64 m_size = -1;
    QDateTime m_modified;
    std::optional<QImage> m_image;
};
