/*
 * Builds the tray's recent-files submenu from the settings file's numbered "MRU" list each time
 * Rebuild is called. Choosing an entry opens it by starting another instance of the program with
 * that path.
 */
#include "uRecentMenu.h"

#include "uBigIni.h"
#include "uCommands.h"
#include "uPlatform.h"
#include "uShellOpen.h"

#include <QFile>

#include <exception>

namespace {

constexpr int recentImage = 1;

QStringList RecentFiles(const QString& settingsFile)
{
    std::vector<std::string> entries;
    try {
        // The name goes through QFile::encodeName so the file is opened by its local 8-bit path. A
        // failure while opening or reading reaches the catch below and yields an empty list.
        TBigIniFile settings(QFile::encodeName(settingsFile).toStdString());
        settings.ReadNumberedList("MRU", entries, "");
    } catch (const std::exception&) {
        // An unreadable settings file offers no recent files rather than failing the menu.
        return {};
    }
    QStringList files;
    for (const std::string& entry : entries)
        files.append(QString::fromUtf8(entry));
    return files;
}

} // namespace

TRecentMenu::TRecentMenu(QString settingsFile, std::function<QString()> currentFile, QWidget* parent)
    : QMenu(QStringLiteral("&Recent"), parent)
    , FSettingsFile(std::move(settingsFile))
    , FCurrentFile(std::move(currentFile))
{
    setObjectName(QStringLiteral("mnuRecent"));
    setIcon(CommandImage(9));
    connect(this, &QMenu::triggered, this, &TRecentMenu::mnuRecentItemClick);
}

void TRecentMenu::Rebuild()
{
    clear();
    for (const QString& path : RecentFiles(FSettingsFile)) {
        // Entries whose file no longer exists are left out, so stale history never shows.
        if (!FileExists(path))
            continue;
        QAction* item = addAction(CommandImage(recentImage), ExtractFileName(path));
        item->setData(path);
        item->setToolTip(path);
        item->setStatusTip(path);
    }
    menuAction()->setEnabled(!isEmpty());
}

void TRecentMenu::mnuRecentItemClick(QAction* item)
{
    const QString path = item->data().toString();
    // Rebuild stored the path in the action's data. The file already open is not launched again,
    // and one deleted since the menu was built is ignored.
    if (FileExists(path) && path != FCurrentFile())
        LaunchSelf(path);
}
