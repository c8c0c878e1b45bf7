#pragma once

#include <QtGlobal>
#include <ctime>

// Every test process runs with the same time zone, locale and today, whatever the machine says.
inline constexpr const char* kPinnedToday = "2025-06-15";

inline void pinTestEnvironment()
{
    qputenv("TZ", "Asia/Kolkata");
    qputenv("LANG", "C.UTF-8");
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("VORRA_TODAY", kPinnedToday);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    tzset();
}
