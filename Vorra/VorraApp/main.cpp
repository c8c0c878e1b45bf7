#include "MainWindow.h"

#include <QApplication>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Vorra"_s);
    QApplication::setOrganizationName(u"Vorra"_s);
    MainWindow window;
    window.show();
    return QApplication::exec();
}
