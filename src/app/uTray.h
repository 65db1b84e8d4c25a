#pragma once

#include "uCommands.h"

#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

class QMenu;
class QTimer;
class TRecentMenu;

// The tray icon with its menu of every command. When the desktop has no tray, the tray stays hidden
// and says so, so that the viewer can offer the menu's commands instead; a tray that appears later is used.
class TTray : public QObject {
    Q_OBJECT
public:
    TTray(const TCommands& commands, QAction* actSelectDeleteComplete, const QString& settingsFile,
          std::function<QString()> currentFile, QObject* parent = nullptr);
    ~TTray() override;

    void ShowCurrentFile(const QString& currentFile);
    void ShowMessage(const QString& title, const QString& message);
    bool Available() const;

    QSystemTrayIcon* sysTray = nullptr;
    QMenu* popTray = nullptr;
    QAction* mnuCurrentFile = nullptr;
    TRecentMenu* mnuRecent = nullptr;

signals:
    void availabilityChanged(bool available);
    void messageShown(const QString& title, const QString& message);

private:
    void BuildMenu(const TCommands& commands, QAction* actSelectDeleteComplete);
    void sysTrayActivated(QSystemTrayIcon::ActivationReason reason);
    void popTrayPopup();
    void WatchAvailability();

    const TCommands FCommands;
    std::function<QString()> FCurrentFile;
    QTimer* FAvailabilityWatch = nullptr;
    bool FAvailable = false;
};
