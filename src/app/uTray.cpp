/*
 * Owns the system tray icon and its context menu, which reuses the shared command actions and adds
 * a recent-files submenu and a disabled entry naming the open file. Each time the menu is about to
 * show, it refreshes that entry and the submenu, reading the open file through the supplied
 * callback. A timer polls whether the desktop offers a tray, shows or hides the icon to match, and
 * emits availabilityChanged on each change. ShowMessage emits messageShown whether or not a
 * balloon could be shown.
 */
#include "uTray.h"

#include "uPlatform.h"
#include "uRecentMenu.h"
#include "uTrayIcon.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTimer>

namespace {

constexpr int balloonTimeoutMs = 750;
constexpr int availabilityPollMs = 3000;
constexpr int exportImage = 16;

} // namespace

TTray::TTray(const TCommands& commands, QAction* actSelectDeleteComplete, const QString& settingsFile,
             std::function<QString()> currentFile, QObject* parent)
    : QObject(parent)
    , FCommands(commands)
    , FCurrentFile(std::move(currentFile))
{
    // The menu has no parent, so the destructor deletes it, and mnuRecent goes with it as its
    // child.
    popTray = new QMenu;
    popTray->setObjectName(QStringLiteral("popTray"));
    // It must exist before BuildMenu, which adds it to popTray.
    mnuRecent = new TRecentMenu(settingsFile, FCurrentFile, popTray);
    BuildMenu(commands, actSelectDeleteComplete);
    connect(popTray, &QMenu::aboutToShow, this, &TTray::popTrayPopup);

    sysTray = new QSystemTrayIcon(QApplication::windowIcon(), this);
    sysTray->setObjectName(QStringLiteral("sysTray"));
    sysTray->setContextMenu(popTray);
    connect(sysTray, &QSystemTrayIcon::activated, this, &TTray::sysTrayActivated);

    FAvailabilityWatch = new QTimer(this);
    FAvailabilityWatch->setInterval(availabilityPollMs);
    connect(FAvailabilityWatch, &QTimer::timeout, this, &TTray::WatchAvailability);
    FAvailable = QSystemTrayIcon::isSystemTrayAvailable();
    sysTray->setVisible(FAvailable);
    FAvailabilityWatch->start();
}

TTray::~TTray()
{
    delete popTray;
}

void TTray::BuildMenu(const TCommands& c, QAction* actSelectDeleteComplete)
{
    mnuCurrentFile = popTray->addAction(QStringLiteral("Current File"));
    mnuCurrentFile->setObjectName(QStringLiteral("mnuCurrentFile"));
    // A label only: it is disabled, so clicking the file name does nothing.
    mnuCurrentFile->setEnabled(false);
    popTray->addSeparator();
    popTray->addActions({c.actFileNew, c.actFileOpen});
    popTray->addSeparator();
    popTray->addMenu(mnuRecent);
    popTray->addSeparator();
    popTray->addActions({c.actFileSave, c.actFileSaveAs});
    popTray->addSeparator();
    QMenu* exportMenu = popTray->addMenu(CommandImage(exportImage), QStringLiteral("&Export"));
    exportMenu->addActions({c.actFileExportToHTMLList, c.actFileExportProgressReport, c.actFileExportDetails});
    popTray->addSeparator();
    popTray->addActions({c.actTaskAdd, c.actViewToggle});
    popTray->addSeparator();
    QMenu* toolsMenu = popTray->addMenu(QStringLiteral("&Tools"));
    toolsMenu->addActions({c.actToolsViewBlackBox, actSelectDeleteComplete});
    popTray->addSeparator();
    popTray->addAction(c.actFileProperties);
    QAction* hiddenSeparator = popTray->addSeparator();
    hiddenSeparator->setVisible(false);
    hiddenSeparator->setEnabled(false);
    popTray->addAction(c.actHelpAbout);
    popTray->addSeparator();
    popTray->addAction(c.actApplicationExit);
}

void TTray::ShowCurrentFile(const QString& currentFile)
{
    mnuCurrentFile->setText(ExtractFileName(currentFile));
    sysTray->setToolTip(TrayHint(currentFile));
    // With no file the previous icon stays, while the name label is emptied and the hint keeps
    // only its button lines.
    if (!currentFile.isEmpty())
        sysTray->setIcon(TrayIcon(TrayIconText(currentFile)));
}

void TTray::ShowMessage(const QString& title, const QString& message)
{
    if (FAvailable)
        sysTray->showMessage(title, message, QSystemTrayIcon::NoIcon, balloonTimeoutMs);
    // Emitted even when no tray shows the balloon, so a listener can present the message another
    // way.
    emit messageShown(title, message);
}

bool TTray::Available() const
{
    return FAvailable;
}

void TTray::sysTrayActivated(QSystemTrayIcon::ActivationReason reason)
{
    // Left click toggles the task view and middle click adds a task. The right-click menu comes
    // from setContextMenu.
    if (reason == QSystemTrayIcon::Trigger)
        FCommands.actViewToggle->trigger();
    else if (reason == QSystemTrayIcon::MiddleClick)
        FCommands.actTaskAdd->trigger();
}

void TTray::popTrayPopup()
{
    mnuCurrentFile->setText(ExtractFileName(FCurrentFile()));
    mnuRecent->Rebuild();
}

void TTray::WatchAvailability()
{
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    // Only a change is acted on, so the signal fires once per transition rather than on every
    // 3-second poll.
    if (available == FAvailable)
        return;
    FAvailable = available;
    sysTray->setVisible(available);
    emit availabilityChanged(available);
}
