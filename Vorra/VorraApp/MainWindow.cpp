#include "MainWindow.h"

using namespace Qt::Literals::StringLiterals;

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    setWindowTitle(u"Vorra"_s);
    resize(1100, 720);
}
