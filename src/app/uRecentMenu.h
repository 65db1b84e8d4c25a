#pragma once

#include <QMenu>

#include <functional>

// The "&Recent" submenu: rebuilt from the settings file's recent list each time its menu opens.
// A click hands another list to a new instance of the program; the open list is left alone.
class TRecentMenu : public QMenu {
    Q_OBJECT
public:
    TRecentMenu(QString settingsFile, std::function<QString()> currentFile, QWidget* parent = nullptr);

    void Rebuild();

private:
    void mnuRecentItemClick(QAction* item);

    QString FSettingsFile;
    std::function<QString()> FCurrentFile;
};
