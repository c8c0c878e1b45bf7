#pragma once

#include "ModelTestSupport.h"
#include "support/Patience.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>

#include <optional>

// Waits on the event loop, never blocking it, until the future has finished; false once the tests'
// patience is spent.
template <typename T>
bool finishes(const QFuture<T>& future, int milliseconds = kPatientMs)
{
    if (future.isFinished())
        return true;
    QFutureWatcher<T> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    if (!future.isFinished())
        loop.exec();
    return future.isFinished();
}

// The name of the expense's category, if it has one.
inline std::optional<QString> categoryName(const Library& lib, const Expense& expense)
{
    const std::optional<Category> category = lib.category(expense.categoryID);
    return category ? std::optional(category->name) : std::nullopt;
}

// Every text the model's toast showed, in order.
class ToastLog {
public:
    explicit ToastLog(Toast& toast)
        : m_toast(toast)
    {
        QObject::connect(&toast, &Toast::currentChanged, &m_context, [this] {
            if (m_toast.current())
                m_texts.append(m_toast.current()->text);
        });
    }
    const QStringList& texts() const { return m_texts; }
    QString last() const { return m_texts.isEmpty() ? QString() : m_texts.last(); }

private:
    Toast& m_toast;
    QObject m_context;
    QStringList m_texts;
};

// An expense of the day with vendor and amount, made at a given moment.
inline Expense expenseOf(const QString& vendor, const Day& day, qint64 amount, qint64 createdSecond = 0)
{
    Expense expense(day);
    expense.vendor = vendor;
    expense.amount = amount;
    expense.createdAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + createdSecond, Qt::UTC);
    return expense;
}

// Writes a file of the given bytes and returns its path.
inline QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// What the file at the path holds; nothing when it cannot be read.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable for the life of the value.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QString& value)
        : m_name(name)
    {
        qputenv(name, value.toUtf8());
    }
    ~ScopedVariable() { qunsetenv(m_name); }

private:
    const char* m_name;
};
