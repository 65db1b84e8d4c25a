#include "uCommandLine.h"
#include "uDisplayServer.h"
#include "uMain.h"
#include "uTerminationSignal.h"

#include <QApplication>
#include <QIcon>

namespace {

QStringList ProgramArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    // Help and the version need no display, so a first argument asking for them is answered before the GUI
    // starts; after Qt's own options they are still answered below.
    if (const auto request = InformationRequestOf(ProgramArguments(argc, argv))) {
        const QCoreApplication core(argc, argv);
        return PrintInformation(*request);
    }

    PreferXWaylandUnlessChosen();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zeliToDoSimple"));
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    QGuiApplication::setDesktopFileName(QStringLiteral("zeliToDoSimple"));

    // Qt has taken its own options out of the arguments by now.
    const QStringList arguments = QApplication::arguments().mid(1);
    if (const auto request = InformationRequestOf(arguments))
        return PrintInformation(*request);

    TfrmMain frmMain(OpenableArguments(arguments));
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::terminationRequested, &frmMain, [&frmMain] {
        frmMain.SetCloseReporting(TfrmMain::CloseReporting::StandardError);
        frmMain.close();
    });
    return QApplication::exec();
}
