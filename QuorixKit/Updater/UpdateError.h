#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// Why an update could not be downloaded or installed, in the words the user sees.
class UpdateError : public std::exception {
public:
    explicit UpdateError(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }

    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};
