#pragma once

#include "Pieces/SetUp.h"

#include <QApplication>

// The application of a program that draws the views, to time them or to save them as pictures:
// offscreen unless the environment names a platform, with the application's look set up.
class ViewsApplication : public QApplication {
public:
    ViewsApplication(int& argc, char** argv)
        : QApplication(offscreenUnlessNamed(argc), argv)
    {
        setUpApplication();
    }

private:
    // Chooses the platform before the application starts on one.
    static int& offscreenUnlessNamed(int& argc)
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
};
