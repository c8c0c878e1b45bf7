#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QString>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

// The one child of `root` (at any depth) with the object name and of the type T, as tests and
// benchmarks reach a screen's controls. Anything else stops the test with a message that says what
// was looked for: no such child, or more than one answering to the name and the type. Widgets a
// screen has let go of with deleteLater() are deleted first, as the event loop would have done.
template <typename T>
T* child(const QObject* root, const QString& name)
{
    if (!root)
        throw std::logic_error("no widget to look for \"" + name.toStdString() + "\" in");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    T* found = nullptr;
    int matches = 0;
    for (QObject* object : root->findChildren<QObject*>(name)) {
        if (auto* typed = dynamic_cast<T*>(object)) {
            found = found ? found : typed;
            ++matches;
        }
    }
    if (matches == 1)
        return found;
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> type(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), &std::free);
    std::string message = matches == 0 ? "no " : std::to_string(matches) + " of ";
    message += (type ? type.get() : typeid(T).name());
    message += " named \"" + name.toStdString() + "\" under " + root->metaObject()->className();
    if (!root->objectName().isEmpty())
        message += " \"" + root->objectName().toStdString() + '"';
    throw std::logic_error(message);
}

// The child of `root` with the object name and of the type T, or null where there is none (a pane
// shown only at times), once the widgets let go of with deleteLater() are deleted.
template <typename T>
T* childOrNull(const QObject* root, const QString& name)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return root ? root->findChild<T*>(name) : nullptr;
}
