#pragma once

#include <QIcon>
#include <QList>

class QAction;
class QObject;

// Every command of the program as one action, created once by the main form and shared by the tray menu,
// the viewer's toolbar and its menus. Each action carries its category and image number as properties.
struct TCommands {
    QAction* actApplicationExit = nullptr;
    QAction* actApplicationSettings = nullptr;
    QAction* actFileNew = nullptr;
    QAction* actFileOpen = nullptr;
    QAction* actFileSave = nullptr;
    QAction* actFileSaveAs = nullptr;
    QAction* actFileProperties = nullptr;
    QAction* actFileExportToHTMLList = nullptr;
    QAction* actFileExportProgressReport = nullptr;
    QAction* actFileExportDetails = nullptr;
    QAction* actTaskAdd = nullptr;
    QAction* actTaskEdit = nullptr;
    QAction* actTaskDelete = nullptr;
    QAction* actTaskViewAssociatedURL = nullptr;
    QAction* actTaskViewAssociatedFile = nullptr;
    QAction* actTaskViewAssociatedFileFolder = nullptr;
    QAction* actViewToggle = nullptr;
    QAction* actViewStayOnTop = nullptr;
    QAction* actToolsViewBlackBox = nullptr;
    QAction* actToolsSelectAll = nullptr;
    QAction* actHelpAbout = nullptr;

    QList<QAction*> all() const;
};

TCommands CreateCommands(QObject* owner);
QAction* CreateSelectDeleteCompleteAction(QObject* owner);

// Image `imageIndex` of the program's 22 x 22 command pictures: the desktop theme's icon when there is one,
// else our own drawing.
QIcon CommandImage(int imageIndex);
constexpr int NoImage = -1;
