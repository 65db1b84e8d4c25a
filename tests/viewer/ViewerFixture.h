/*
 * Builds a real TaskDocument and TfrmViewer in a temporary folder, with the fixture itself acting
 * as the DocumentView that the document calls back. The overrides pass geometry, visibility,
 * stay-on-top, column and list-order queries to the viewer, and stub notifications, the screen
 * size and the user name. Members are built in declaration order: dir, owner, commands, document
 * and then viewer. So the paths, the command owner and the commands all exist before the document
 * and viewer use them.
 */
#pragma once

#include "TaskDocument.h"
#include "uCommands.h"
#include "uViewer.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QTreeView>

// A real document over a real viewer in a scratch folder, joined the way the main form joins them.
class ViewerFixture : public DocumentView {
public:
    ViewerFixture()
        : document(*this, dir.filePath(QStringLiteral("Wrenlow.cfg")), dir.filePath(QStringLiteral("Blackbox")))
        , viewer(commands, document)
    {
        // These are set after document and viewer are built, so only lookups made from here on
        // resolve home and data locations inside the scratch folder.
        qputenv("HOME", dir.path().toLocal8Bit());
        qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
        // The folder whose path the document received at construction.
        QDir(dir.path()).mkpath(QStringLiteral("Blackbox"));
    }

    // Writes `content` as a task list in the scratch folder and loads it.
    QString load(const QByteArray& content, const QString& name = QStringLiteral("Shopping.zeliToDoSimple"))
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        file.close();
        // The file is written and closed before loading, so the document reads the complete
        // content.
        document.LoadFile(path);
        return path;
    }

    // Model row of the task titled `title`.
    int rowOf(const QString& title)
    {
        // A linear search that returns the first row with a matching title, or -1 when there is
        // none.
        for (int row = 0; row < document.Model().size(); ++row)
            if (document.Model().at(row).title == title)
                return row;
        return -1;
    }

    QStringList titlesInListOrder()
    {
        QStringList titles;
        // Turns the viewer's display order, given as model rows, into titles.
        for (const int row : viewer.rowsInListOrder())
            titles << document.Model().at(row).title;
        return titles;
    }

    QRect viewerGeometry() const override { return viewer.geometry(); }
    void setViewerGeometry(const QRect& geometry) override { viewer.setGeometry(geometry); }
    bool viewerVisible() const override { return viewer.isVisible(); }
    void setViewerVisible(bool visible) override { viewer.setVisible(visible); }
    bool viewerStaysOnTop() const override { return viewer.staysOnTop(); }
    void setViewerStaysOnTop(bool onTop) override { viewer.setStaysOnTop(onTop); }
    int columnCount() const override { return viewer.lvToDo->header()->count(); }
    int columnWidth(int column) const override { return viewer.lvToDo->columnWidth(column); }
    void setColumnWidth(int column, int width) override { viewer.lvToDo->setColumnWidth(column, width); }
    std::vector<int> rowsInListOrder() const override { return viewer.rowsInListOrder(); }
    void showCurrentFile() override {}
    void notify(const QString&) override {}
    // A fixed 1024x768 screen and a fixed user name keep the document's defaults the same on every
    // machine.
    QSize screenSize() const override { return {1024, 768}; }
    QString currentUserName() const override { return QStringLiteral("tester"); }

    QTemporaryDir dir;
    QObject owner;
    // Owned by owner, which is declared just above and so outlives nothing it parents.
    TCommands commands = CreateCommands(&owner);
    TaskDocument document;
    TfrmViewer viewer;
};

// Three tasks whose list order differs from their order in the file.
inline QByteArray ThreeTasks()
{
    // Content lists B, A, C while the task sections come in the order A, B, C.
    return "[Content]\r\nCount=3\r\n1={B}\r\n2={A}\r\n3={C}\r\n"
           "[{A}]\r\nTitle=apples\r\nComplete=1\r\nPriority=5\r\n"
           "[{B}]\r\nTitle=Bread\r\nComplete=0\r\nPriority=0\r\n"
           "[{C}]\r\nTitle=cheese\r\nComplete=1\r\nPriority=3\r\n"
           "[Viewer]\r\nVisible=1\r\n";
}
