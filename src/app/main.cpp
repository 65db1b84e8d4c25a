#include "uDisplayServer.h"
#include "uMain.h"
#include "uTerminationSignal.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char* argv[])
{
    PreferXWaylandUnlessChosen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zeliToDoSimple"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zeliToDoSimple"));

    // Qt has taken its own options out of the arguments by now.
    TfrmMain frmMain(QApplication::arguments().mid(1));
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &frmMain, [&frmMain] {
        frmMain.SetCloseReporting(TfrmMain::CloseReporting::StandardError);
        frmMain.close();
    });
    return QApplication::exec();
}
