#pragma once

#include "Support/UserError.h"

#include <QString>
#include <exception>

// A failure of the file system (missing folder, no permission, full disk) with the platform's
// own description, for the caller to show.
class FileError : public UserError {
public:
    explicit FileError(QString description)
        : m_description(std::move(description))
        , m_utf8(m_description.toUtf8())
    {
    }
    const QString& description() const { return m_description; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_description;
    QByteArray m_utf8;
};
