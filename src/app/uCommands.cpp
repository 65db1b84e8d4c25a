/*
 * Builds the program's command actions from one table entry each. Every action gets its caption,
 * object name, shortcut and image, and carries its category and image number as dynamic properties
 * for the menus and toolbar that show it later. All actions are parented to the given owner. Icons
 * come from the desktop theme by Freedesktop name, with a bundled SVG of the same number as the
 * fallback, and the style's generic file icon when that resource is absent.
 */
#include "uCommands.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QStyle>

namespace {

// One row of the command table. The object name and category are read as Latin-1 and the caption
// as UTF-8.
struct CommandEntry {
    const char* objectName;
    const char* category;
    const char* caption;
    QKeySequence shortcut;
    int imageIndex;
};

// Freedesktop icon names for the command pictures, by image number.
const char* const themeIconNames[] = {
    "view-list-details",      // 0  task row
    "view-restore",           // 1  toggle viewer, recent file
    "list-add",               // 2  add
    "document-edit",          // 3  edit
    "edit-delete",            // 4  delete
    "preferences-system",     // 5  settings
    "document-properties",    // 6  properties
    "application-exit",       // 7  exit
    "document-new",           // 8  new
    "document-open",          // 9  open, recent
    "document-save",          // 10 save
    "document-save-as",       // 11 save as
    "go-top",                 // 12 stay on top
    "help-about",             // 13 about
    "edit-clear",             // 14 select and delete completed
    "text-html",              // 15 export list / details
    "document-export",        // 16 export submenu
    "folder-documents",       // 17 blackbox
    "x-office-spreadsheet",   // 18 progress report
    "internet-web-browser",   // 19 view URL
    "document-open-recent",   // 20 view file
    "emblem-symbolic-link",   // 21 associated
    "folder-open",            // 22 view file folder
};
// Valid image numbers are 0 to imageCount - 1. The table's order is the numbering, so an entry
// inserted in the middle shifts every later number.
constexpr int imageCount = int(std::size(themeIconNames));

QAction* MakeAction(QObject* owner, const CommandEntry& entry)
{
    auto* action = new QAction(QString::fromUtf8(entry.caption), owner);
    action->setObjectName(QString::fromLatin1(entry.objectName));
    action->setProperty("category", QString::fromLatin1(entry.category));
    action->setProperty("imageIndex", entry.imageIndex);
    action->setShortcut(entry.shortcut);
    // NoImage (-1) leaves the action without an icon, but the imageIndex property is still set to
    // -1.
    if (entry.imageIndex != NoImage)
        action->setIcon(CommandImage(entry.imageIndex));
    return action;
}

} // namespace

// Lists all 21 pointers of TCommands. The select-and-delete-completed action is made apart and is
// not included; a pointer added to the struct appears here only when it is added to this list too.
QList<QAction*> TCommands::all() const
{
    return {actApplicationExit, actApplicationSettings, actFileNew, actFileOpen, actFileSave, actFileSaveAs,
            actFileProperties, actFileExportToHTMLList, actFileExportProgressReport, actFileExportDetails,
            actTaskAdd, actTaskEdit, actTaskDelete, actTaskViewAssociatedURL, actTaskViewAssociatedFile,
            actTaskViewAssociatedFileFolder, actViewToggle, actViewStayOnTop, actToolsViewBlackBox,
            actToolsSelectAll, actHelpAbout};
}

TCommands CreateCommands(QObject* owner)
{
    const auto make = [owner](const CommandEntry& entry) { return MakeAction(owner, entry); };
    TCommands c;
    // An & in a caption marks the mnemonic letter, and an empty {} shortcut leaves the command
    // without a key.
    c.actApplicationExit = make({"actApplicationExit", "Application", "E&xit", {}, 7});
    c.actApplicationSettings = make({"actApplicationSettings", "Application", "&Settings", Qt::Key_F11, 5});
    c.actFileNew = make({"actFileNew", "File", "&New", Qt::CTRL | Qt::Key_N, 8});
    c.actFileOpen = make({"actFileOpen", "File", "&Open", Qt::CTRL | Qt::Key_O, 9});
    c.actFileSave = make({"actFileSave", "File", "&Save", Qt::CTRL | Qt::Key_S, 10});
    c.actFileSaveAs = make({"actFileSaveAs", "File", "Save As...", Qt::Key_F12, 11});
    c.actFileProperties = make({"actFileProperties", "File", "&Properties", Qt::Key_F5, 6});
    c.actFileExportToHTMLList = make(
        {"actFileExportToHTMLList", "File", "Export To HTML List", Qt::CTRL | Qt::ALT | Qt::Key_F12, 15});
    c.actFileExportProgressReport = make({"actFileExportProgressReport", "File", "Export Progress &Report",
                                          Qt::CTRL | Qt::SHIFT | Qt::Key_F12, 18});
    // The HTML list export and the details export share image 15.
    c.actFileExportDetails = make(
        {"actFileExportDetails", "File", "Export to Details HTML File", Qt::CTRL | Qt::SHIFT | Qt::Key_H, 15});
    c.actTaskAdd = make({"actTaskAdd", "Task", "&Add To Do", Qt::CTRL | Qt::SHIFT | Qt::Key_Insert, 2});
    c.actTaskEdit = make({"actTaskEdit", "Task", "&Edit", Qt::CTRL | Qt::Key_Return, 3});
    c.actTaskDelete = make({"actTaskDelete", "Task", "&Delete", Qt::CTRL | Qt::Key_Delete, 4});
    c.actTaskViewAssociatedURL = make({"actTaskViewAssociatedURL", "Task", "View Associated URL", {}, 19});
    c.actTaskViewAssociatedFile = make({"actTaskViewAssociatedFile", "Task", "View Associated File", {}, 20});
    c.actTaskViewAssociatedFileFolder
        = make({"actTaskViewAssociatedFileFolder", "Task", "View Associated File &Folder", {}, 22});
    c.actViewToggle = make({"actViewToggle", "View", "Toggle Viewer Window", {}, 1});
    c.actViewStayOnTop = make({"actViewStayOnTop", "View", "Viewer Stay On Top", {}, 12});
    // Stay on top is the only checkable command; the main form keeps its check mark in step with
    // the viewer.
    c.actViewStayOnTop->setCheckable(true);
    c.actToolsViewBlackBox = make({"actToolsViewBlackBox", "Tools", "View &Blackbox", Qt::CTRL | Qt::Key_F10, 17});
    c.actToolsSelectAll = make({"actToolsSelectAll", "Tools", "Select - All", Qt::CTRL | Qt::Key_A, NoImage});
    c.actHelpAbout = make({"actHelpAbout", "Help", "About", Qt::CTRL | Qt::Key_F1, 13});
    return c;
}

QAction* CreateSelectDeleteCompleteAction(QObject* owner)
{
    // Created outside TCommands with its own Selection category, so all() does not return it.
    return MakeAction(owner, {"actSelectDeleteComplete", "Selection", "Select and Delete &Completed",
                              Qt::CTRL | Qt::ALT | Qt::Key_C, 14});
}

QIcon CommandImage(int imageIndex)
{
    // Out-of-range numbers, NoImage among them, give a null icon.
    if (imageIndex < 0 || imageIndex >= imageCount)
        return {};
    const QString bundled = QStringLiteral(":/icons/command-%1.svg").arg(imageIndex);
    // The bundled picture is looked up by number, e.g. image 10 is :/icons/command-10.svg.
    const QIcon fallback = QFile::exists(bundled) ? QIcon(bundled)
                                                  : QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    return QIcon::fromTheme(QString::fromLatin1(themeIconNames[imageIndex]), fallback);
}
