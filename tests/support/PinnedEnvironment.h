#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <ctime>

// Every test process runs with the same time zone, locale and today, whatever the machine says.
inline constexpr const char* kPinnedToday = "2025-06-15";

inline void pinTestEnvironment()
{
    qputenv("TZ", QByteArrayLiteral("Asia/Kolkata"));
    qputenv("LANG", QByteArrayLiteral("C.UTF-8"));
    qputenv("LC_ALL", QByteArrayLiteral("C.UTF-8"));
    qputenv("VORRA_TODAY", QByteArray(kPinnedToday));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    tzset();
}
