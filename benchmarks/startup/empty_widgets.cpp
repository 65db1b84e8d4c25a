#include <QApplication>
#include <QWidget>

// Shows one window of the viewer's size and runs; the start-up benchmark's yardstick.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Empty Qt Widgets program"));
    window.resize(336, 235);
    window.show();
    return QApplication::exec();
}
