/*
 * Qt Test cases for the task viewer window TfrmViewer. Each test builds a ViewerFixture, usually
 * loads a task document given as INI text, may show the window, then drives it with simulated
 * mouse and key input. It then checks geometry, values stored in the file, list order, selection,
 * emitted signals, dialogs and open requests. The helpers below turn a model row into an on-screen
 * point through rowsInListOrder, so clicks land on a given task whatever the sort order.
 * ModalAnswerer is given an answer such as a button name and its seen list holds each dialog's
 * name and text; RecordingOpener's calls list holds each open request as a kind and a target.
 */
#include "ModalAnswerer.h"
#include "RecordingOpener.h"
#include "ViewerFixture.h"
#include "uBigIni.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using OpenCalls = QList<QPair<ShellOpenKind, QString>>;
// Registers the list of (kind, target) pairs as a meta type so it can be a QTest data column and
// be read back with QFETCH.
Q_DECLARE_METATYPE(OpenCalls)

namespace {

// Six tasks whose titles mix upper and lower case and whose priorities run 0 to 5 in scrambled
// order, so the task and priority sorts give clearly different orders.
QByteArray SixTasks()
{
    // Content lists Count and numbered keys that name the task sections; each task section holds a
    // Title and a Priority. Lines end in CRLF.
    return "[Content]\r\nCount=6\r\n1={1}\r\n2={2}\r\n3={3}\r\n4={4}\r\n5={5}\r\n6={6}\r\n"
           "[{1}]\r\nTitle=eggs\r\nPriority=4\r\n"
           "[{2}]\r\nTitle=Bread\r\nPriority=0\r\n"
           "[{3}]\r\nTitle=Flour\r\nPriority=2\r\n"
           "[{4}]\r\nTitle=apples\r\nPriority=5\r\n"
           "[{5}]\r\nTitle=Dates\r\nPriority=1\r\n"
           "[{6}]\r\nTitle=cheese\r\nPriority=3\r\n";
}

// Finds the list position that shows modelRow and returns the centre of that cell in viewport
// coordinates, ready for QTest mouse calls on lvToDo->viewport().
QPoint CellCentre(const TfrmViewer& viewer, int modelRow, int column)
{
    const QAbstractItemModel* shown = viewer.lvToDo->model();
    for (int row = 0; row < shown->rowCount(); ++row)
        if (viewer.rowsInListOrder()[size_t(row)] == modelRow)
            return viewer.lvToDo->visualRect(shown->index(row, column)).center();
    // A model row that is not shown gives the default point (0, 0).
    return {};
}

// Point over the check box of a row: y is the row's centre, and x is the focus frame margin plus
// one plus half the indicator width, counted from the viewport's left edge, so column 0 is taken
// to start there.
QPoint CheckBoxOf(const TfrmViewer& viewer, int modelRow)
{
    const QPoint centre = CellCentre(viewer, modelRow, 0);
    const QStyle* style = viewer.lvToDo->style();
    const int x = style->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1 + style->pixelMetric(QStyle::PM_IndicatorWidth) / 2;
    return {x, centre.y()};
}

// Clicks 5 pixels right of the section's left edge, halfway down the header, in the header
// viewport's coordinates.
void ClickHeader(const TfrmViewer& viewer, int column)
{
    QHeaderView* header = viewer.lvToDo->header();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
}

// Flattens a menu into one string per action: "-" for a separator, "text{a,b}" for a submenu with
// its own items described the same way, otherwise the action's text. For example, a submenu Export
// with two items gives "&Export{first,second}".
QStringList Describe(const QMenu* menu)
{
    QStringList items;
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            items << QStringLiteral("-");
        else if (action->menu())
            items << action->text() + QLatin1Char('{') + Describe(action->menu()).join(QLatin1Char(',')) + QLatin1Char('}');
        else
            items << action->text();
    }
    return items;
}

// Reads a key of the [Viewer] section from the file on disk, giving -9999 when the key is absent,
// so a test can tell "not written yet" from any stored value.
int32_t StoredViewerValue(const QString& file, const char* key)
{
    TBigIniFile ini(QFile::encodeName(file).toStdString());
    return ini.ReadInteger("Viewer", key, -9999);
}

// A failed QVERIFY here returns only from this helper; the calling test carries on but is already
// recorded as failed.
void ShowAndWait(TfrmViewer& viewer)
{
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));
}

} // namespace

// Each private slot is a test; a slot ending in _data supplies the rows that the slot of the same
// name reads with QFETCH.
class TestViewer : public QObject {
    Q_OBJECT
private slots:
    void dragStoresGeometry_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("moveTo");
        QTest::addColumn<QPoint>("expectedTopLeft");
        // The press is at (10, 10) of the strip; the window starts at (100, 100).
        QTest::newRow("left drag") << Qt::LeftButton << QPoint(40, 25) << QPoint(130, 115);
        // A right press does not move the window, yet its release still writes the unchanged
        // geometry.
        QTest::newRow("right press stores without moving") << Qt::RightButton << QPoint(40, 25) << QPoint(100, 100);
        // A shift of (-300, -400) takes the top left to (-200, -300); the drag does not hold the
        // window on screen.
        QTest::newRow("dragged off the screen") << Qt::LeftButton << QPoint(-290, -390) << QPoint(-200, -300);
    }
    // While the button is held the window follows the mouse but nothing is written; only the
    // release stores Top, Left, Width and Height, and the size stays at the designed 336 x 235.
    void dragStoresGeometry()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, moveTo);
        QFETCH(QPoint, expectedTopLeft);
        ViewerFixture f;
        const QString file = f.load(ThreeTasks());
        f.viewer.setGeometry(100, 100, 336, 235);
        ShowAndWait(f.viewer);

        QTest::mousePress(f.viewer.Panel1, button, {}, QPoint(10, 10));
        QTest::mouseMove(f.viewer.Panel1, moveTo);
        QCOMPARE(f.viewer.geometry(), QRect(expectedTopLeft, QSize(336, 235)));
        // -9999 shows the drag has not written anything before the release.
        QCOMPARE(StoredViewerValue(file, "Top"), -9999);
        QTest::mouseRelease(f.viewer.Panel1, button, {}, QPoint(10, 10));

        QCOMPARE(StoredViewerValue(file, "Top"), expectedTopLeft.y());
        QCOMPARE(StoredViewerValue(file, "Left"), expectedTopLeft.x());
        QCOMPARE(StoredViewerValue(file, "Width"), 336);
        QCOMPARE(StoredViewerValue(file, "Height"), 235);
    }

    // With no document loaded, a click on the strip must not create any file in the fixture's
    // scratch folder.
    void releaseWithoutDocumentStoresNothing()
    {
        ViewerFixture f;
        ShowAndWait(f.viewer);
        QTest::mouseClick(f.viewer.Panel1, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList());
    }

    // The release after a click on the strip stores the geometry; here that store must fail and
    // show exactly one warning whose text names the file.
    void storeFailureIsShown()
    {
        ViewerFixture f;
        const QString file = f.load(ThreeTasks());
        ShowAndWait(f.viewer);
        // A folder in the file's place makes the flush fail.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));

        ModalAnswerer answerer;
        QTest::mouseClick(f.viewer.Panel1, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(answerer.seen[0].name, QStringLiteral("TfrmDLGWarning"));
        QVERIFY2(answerer.seen[0].text.contains(file), qPrintable(answerer.seen[0].text));
    }

    // Each row gives the header clicks to make, the titles expected in list order, and the
    // expected sort indicator. The list starts sorted by task ascending, a click on the sorted
    // column reverses it, and a click on another column sorts that column ascending.
    void sortsByHeaderClicks_data()
    {
        QTest::addColumn<QList<int>>("clicks");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("indicatorColumn");
        QTest::addColumn<Qt::SortOrder>("indicatorOrder");
        // Task order ignores case: apples, Bread, cheese in alphabetical order regardless of
        // capitals.
        const QStringList byTask{"apples", "Bread", "cheese", "Dates", "eggs", "Flour"};
        // The priority column sorts by its shown text rather than the number: the priorities in
        // this order are 3, 1, 2, 5, 4, 0, neither ascending nor descending.
        const QStringList byPriority{"cheese", "Dates", "Flour", "apples", "eggs", "Bread"};
        const auto reversed = [](QStringList list) {
            std::reverse(list.begin(), list.end());
            return list;
        };
        QTest::newRow("initially by task") << QList<int>{} << byTask << 0 << Qt::AscendingOrder;
        QTest::newRow("task again reverses") << QList<int>{0} << reversed(byTask) << 0 << Qt::DescendingOrder;
        QTest::newRow("priority as text") << QList<int>{1} << byPriority << 1 << Qt::AscendingOrder;
        QTest::newRow("priority twice") << QList<int>{1, 1} << reversed(byPriority) << 1 << Qt::DescendingOrder;
        // Clicking priority and then task gives task ascending, not descending, so the direction
        // resets when the column changes.
        QTest::newRow("back to task") << QList<int>{1, 0} << byTask << 0 << Qt::AscendingOrder;
    }
    // The clicks are made in order on the shown window, then the titles are read in list order.
    void sortsByHeaderClicks()
    {
        QFETCH(QList<int>, clicks);
        QFETCH(QStringList, expected);
        QFETCH(int, indicatorColumn);
        QFETCH(Qt::SortOrder, indicatorOrder);
        ViewerFixture f;
        f.load(SixTasks());
        ShowAndWait(f.viewer);
        for (const int column : clicks)
            ClickHeader(f.viewer, column);
        QCOMPARE(f.titlesInListOrder(), expected);
        QCOMPARE(f.viewer.lvToDo->header()->sortIndicatorSection(), indicatorColumn);
        QCOMPARE(f.viewer.lvToDo->header()->sortIndicatorOrder(), indicatorOrder);
    }

    void firstSelectedRowFollowsListOrder_data()
    {
        QTest::addColumn<int>("sortColumn");
        QTest::addColumn<QStringList>("selectedInListOrder");
        // Selected: apples (Urgent) and cheese (High); Bread stays unselected.
        QTest::newRow("by task") << 0 << QStringList{"apples", "cheese"};
        QTest::newRow("by priority") << 1 << QStringList{"cheese", "apples"};
    }
    // selectRows takes model rows in any order; selectedRowsInListOrder returns them in shown
    // order and firstSelectedRow is the first of those. The window is not shown here, so selection
    // and sorting work without it.
    void firstSelectedRowFollowsListOrder()
    {
        QFETCH(int, sortColumn);
        QFETCH(QStringList, selectedInListOrder);
        ViewerFixture f;
        f.load(ThreeTasks());
        f.viewer.lvToDo->sortByColumn(sortColumn, Qt::AscendingOrder);
        f.viewer.selectRows({f.rowOf("cheese"), f.rowOf("apples")});
        QStringList selected;
        for (const int row : f.viewer.selectedRowsInListOrder())
            selected << f.document.Model().at(row).title;
        QCOMPARE(selected, selectedInListOrder);
        QCOMPARE(f.viewer.firstSelectedRow(), f.rowOf(selectedInListOrder.front()));

        f.viewer.clearRowSelection();
        // With nothing selected firstSelectedRow gives -1.
        QCOMPARE(f.viewer.firstSelectedRow(), -1);
        f.viewer.selectAllRows();
        // After selecting all, the selection in list order is every row in list order.
        QCOMPARE(f.viewer.selectedRowsInListOrder(), f.viewer.rowsInListOrder());
    }

    // Ctrl reads the AssociatedFile value, Alt the AssociatedURL one. answer names what the
    // answerer does: BitBtn1 for yes, BitBtn2 for no, "close" to close the question. dialog is the
    // expected dialog name, empty when no dialog may appear; opened is the expected list of open
    // requests.
    void middleClick_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("withSelection");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");  // %DIR% stands for the scratch folder
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("dialogText");
        QTest::addColumn<OpenCalls>("opened");
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers alt = Qt::AltModifier;
        const QString file = QStringLiteral("AssociatedFile");
        const QString url = QStringLiteral("AssociatedURL");
        const QString yes = QStringLiteral("BitBtn1");
        const QString no = QStringLiteral("BitBtn2");
        const QString ask = QStringLiteral("TfrmAsk");
        const QString warn = QStringLiteral("TfrmDLGWarning");
        const auto document = [](const QString& path) { return OpenCalls{{ShellOpenKind::Document, path}}; };
        const auto web = [](const QString& address) { return OpenCalls{{ShellOpenKind::Url, address}}; };

        QTest::newRow("ctrl: file, yes") << ctrl << true << file << "%DIR%/notes.txt" << yes << ask
                                         << "Okay to open [notes.txt] file?" << document("%DIR%/notes.txt");
        QTest::newRow("ctrl: file, no") << ctrl << true << file << "%DIR%/notes.txt" << no << ask
                                        << "Okay to open [notes.txt] file?" << OpenCalls{};
        QTest::newRow("ctrl: file, question closed") << ctrl << true << file << "%DIR%/notes.txt" << "close" << ask
                                                     << "Okay to open [notes.txt] file?" << OpenCalls{};
        // An empty file value gives neither a question nor an open.
        QTest::newRow("ctrl: empty file") << ctrl << true << file << "" << yes << "" << "" << OpenCalls{};
        // A file that does not exist is not asked about or opened.
        QTest::newRow("ctrl: missing file") << ctrl << true << file << "%DIR%/gone.txt" << yes << "" << ""
                                            << OpenCalls{};
        // A folder is asked about like a file, with its last path part shown, and opened as a
        // document.
        QTest::newRow("ctrl: folder") << ctrl << true << file << "%DIR%/Folder" << yes << ask
                                      << "Okay to open [Folder] file?" << document("%DIR%/Folder");
        // With a trailing separator the shown name is empty, but the path is still opened exactly
        // as stored.
        QTest::newRow("ctrl: folder with separator") << ctrl << true << file << "%DIR%/Folder/" << yes << ask
                                                     << "Okay to open [] file?" << document("%DIR%/Folder/");
        // Ctrl with Alt behaves as Ctrl alone.
        QTest::newRow("ctrl+alt is the file case") << (ctrl | alt) << true << file << "%DIR%/notes.txt" << yes << ask
                                                   << "Okay to open [notes.txt] file?" << document("%DIR%/notes.txt");
        QTest::newRow("ctrl: no selection") << ctrl << false << file << "%DIR%/notes.txt" << yes << "" << ""
                                            << OpenCalls{};
        QTest::newRow("alt: placeholder") << alt << true << url << "http://" << yes << ask << "Okay to open [http://] ?"
                                          << web("http://");
        QTest::newRow("alt: web address, no") << alt << true << url << "https://example.com/a?b=1" << no << ask
                                              << "Okay to open [https://example.com/a?b=1] ?" << OpenCalls{};
        QTest::newRow("alt: bare host") << alt << true << url << "www.example.com" << yes << ask
                                        << "Okay to open [www.example.com] ?" << web("http://www.example.com");
        // A value of blanks only is treated like an empty one.
        QTest::newRow("alt: blanks only") << alt << true << url << "   " << yes << "" << "" << OpenCalls{};
        // These schemes give a warning holding the value instead of a question, and nothing is
        // opened.
        QTest::newRow("alt: javascript") << alt << true << url << "javascript:alert(1)" << yes << warn
                                         << "javascript:alert(1)" << OpenCalls{};
        QTest::newRow("alt: file scheme") << alt << true << url << "file:///etc/passwd" << yes << warn
                                          << "file:///etc/passwd" << OpenCalls{};
        QTest::newRow("alt: no selection") << alt << false << url << "http://example.com" << yes << "" << ""
                                           << OpenCalls{};
        // A middle click without Ctrl or Alt does nothing.
        QTest::newRow("plain middle") << Qt::KeyboardModifiers() << true << file << "%DIR%/notes.txt" << yes << ""
                                      << "" << OpenCalls{};
    }
    // Sets up real files and a folder in the scratch folder, writes the tested value into apples
    // and decoy paths into the others, then middle-clicks Bread. Bread is not selected, and with
    // no selection nothing opens, so the target comes from the first selected row in list order,
    // not from the row under the mouse. The selection must also be left as it was.
    void middleClick()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, withSelection);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, answer);
        QFETCH(QString, dialog);
        QFETCH(QString, dialogText);
        QFETCH(OpenCalls, opened);
        ViewerFixture f;
        f.load(ThreeTasks());
        const QString dir = f.dir.path();
        // Each temporary QFile creates an empty file and closes it when it is destroyed at the end
        // of the statement.
        QFile(dir + QStringLiteral("/notes.txt")).open(QIODevice::WriteOnly);
        QFile(dir + QStringLiteral("/decoy.txt")).open(QIODevice::WriteOnly);
        QDir(dir).mkdir(QStringLiteral("Folder"));
        const std::string keyName = key.toStdString();
        // apples comes first in the list; the others hold decoys that must not be opened.
        f.document.WriteText("{A}", keyName, QString(value).replace(QStringLiteral("%DIR%"), dir));
        for (const char* other : {"{B}", "{C}"})
            f.document.WriteText(other, keyName, dir + QStringLiteral("/decoy.txt"));
        ShowAndWait(f.viewer);
        if (withSelection)
            f.viewer.selectRows({f.rowOf("cheese"), f.rowOf("apples")});
        // Kept to check afterwards that the middle click changed no selection.
        const std::vector<int> selectedBefore = f.viewer.selectedRowsInListOrder();

        RecordingOpener opener;
        ModalAnswerer answerer(answer);
        const QPoint underMouse = CellCentre(f.viewer, f.rowOf("Bread"), 0);
        QTest::mousePress(f.viewer.lvToDo->viewport(), Qt::MiddleButton, modifiers, underMouse);
        QTest::mouseRelease(f.viewer.lvToDo->viewport(), Qt::MiddleButton, modifiers, underMouse);

        if (dialog.isEmpty()) {
            QCOMPARE(answerer.seen.size(), 0);
        } else {
            QCOMPARE(answerer.seen.size(), 1);
            QCOMPARE(answerer.seen[0].name, dialog);
            // A question's text is compared whole; a warning only has to contain the value.
            if (dialog == QLatin1String("TfrmAsk"))
                QCOMPARE(answerer.seen[0].text, dialogText);
            else
                QVERIFY2(answerer.seen[0].text.contains(dialogText), qPrintable(answerer.seen[0].text));
        }
        // The expected paths get the real scratch folder so they can be compared with the recorded
        // calls.
        for (auto& call : opened)
            call.second.replace(QStringLiteral("%DIR%"), dir);
        QCOMPARE(opener.calls, opened);
        QCOMPARE(f.viewer.selectedRowsInListOrder(), selectedBefore);
    }

    // The lambda records Bread's complete flag at each listClicked. Clicking the check box must
    // tick Bread before the signal comes, and a later click on the priority cell must not untick
    // it, only select Bread alone.
    void leftClickSavesAfterTheTick()
    {
        ViewerFixture f;
        f.load(ThreeTasks());
        ShowAndWait(f.viewer);
        const int bread = f.rowOf("Bread");
        QList<bool> completeWhenSignalled;
        QObject::connect(&f.viewer, &TfrmViewer::listClicked, &f.viewer,
                         [&] { completeWhenSignalled << f.document.Model().at(bread).complete; });

        QTest::mouseClick(f.viewer.lvToDo->viewport(), Qt::LeftButton, {}, CheckBoxOf(f.viewer, bread));
        QCOMPARE(completeWhenSignalled, QList<bool>{true});
        QTest::mouseClick(f.viewer.lvToDo->viewport(), Qt::LeftButton, {}, CellCentre(f.viewer, bread, 1));
        QCOMPARE(completeWhenSignalled, (QList<bool>{true, true}));
        QCOMPARE(f.viewer.selectedRowsInListOrder(), std::vector<int>{bread});
    }

    // A click, a double-click and a release on a row give one editRequested and leave that row
    // selected. QTRY_COMPARE waits because the signal may come later through the event loop.
    void doubleClickAsksForEdit()
    {
        ViewerFixture f;
        f.load(ThreeTasks());
        ShowAndWait(f.viewer);
        QSignalSpy edits(&f.viewer, &TfrmViewer::editRequested);
        QWidget* list = f.viewer.lvToDo->viewport();
        const QPoint cheese = CellCentre(f.viewer, f.rowOf("cheese"), 1);
        QTest::mouseClick(list, Qt::LeftButton, {}, cheese);
        QTest::mouseDClick(list, Qt::LeftButton, {}, cheese);
        QTest::mouseRelease(list, Qt::LeftButton, {}, cheese);
        QTRY_COMPARE(edits.size(), 1);
        QCOMPARE(f.viewer.firstSelectedRow(), f.rowOf("cheese"));

        // 5 pixels above the viewport's bottom, below the three rows, so this double-click hits no
        // row.
        const QPoint belowRows(20, f.viewer.lvToDo->viewport()->height() - 5);
        QTest::mouseClick(list, Qt::LeftButton, {}, belowRows);
        QTest::mouseDClick(list, Qt::LeftButton, {}, belowRows);
        // Gives a late editRequested time to arrive before checking that none did.
        QTest::qWait(20);
        QCOMPARE(edits.size(), 1);
    }

    void selectDeleteCompleteSelectsTickedRows_data()
    {
        QTest::addColumn<QByteArray>("tasks");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("two ticked") << ThreeTasks() << QStringList{"apples", "cheese"};
        // A single task with no completion flag, so no row should end up selected.
        QTest::newRow("none ticked") << QByteArray("[Content]\r\nCount=1\r\n1={X}\r\n[{X}]\r\nTitle=x\r\n")
                                     << QStringList{};
    }
    // Everything is selected first; the lambda records the selection at the moment
    // deleteSelectedRequested comes and then "asked". The expected list shows that the signal
    // comes once, after the selection is cut down to the ticked rows in list order, and still
    // comes when none are ticked.
    void selectDeleteCompleteSelectsTickedRows()
    {
        QFETCH(QByteArray, tasks);
        QFETCH(QStringList, selected);
        ViewerFixture f;
        f.load(tasks);
        f.viewer.selectAllRows();
        QStringList selectedWhenAsked;
        QObject::connect(&f.viewer, &TfrmViewer::deleteSelectedRequested, &f.viewer, [&] {
            for (const int row : f.viewer.selectedRowsInListOrder())
                selectedWhenAsked << f.document.Model().at(row).title;
            selectedWhenAsked << QStringLiteral("asked");
        });
        f.viewer.actSelectDeleteComplete->trigger();
        QCOMPARE(selectedWhenAsked, selected + QStringList{"asked"});
    }

    void shortcutsWorkInTheViewer_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QKeySequence>("keys");
        // Only the first row is the viewer's own action; the rest are found on the fixture's
        // owner, as the lookup below falls back to it.
        QTest::newRow("own command") << "actSelectDeleteComplete" << QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C);
        QTest::newRow("new") << "actFileNew" << QKeySequence(Qt::CTRL | Qt::Key_N);
        QTest::newRow("edit") << "actTaskEdit" << QKeySequence(Qt::CTRL | Qt::Key_Return);
        QTest::newRow("delete") << "actTaskDelete" << QKeySequence(Qt::CTRL | Qt::Key_Delete);
        QTest::newRow("select all") << "actToolsSelectAll" << QKeySequence(Qt::CTRL | Qt::Key_A);
        QTest::newRow("properties") << "actFileProperties" << QKeySequence(Qt::Key_F5);
    }
    void shortcutsWorkInTheViewer()
    {
        QFETCH(QString, command);
        QFETCH(QKeySequence, keys);
        ViewerFixture f;
        f.load(ThreeTasks());
        ShowAndWait(f.viewer);
        // The window is made active and the list given focus before the keys are sent, so the
        // shortcuts are tried from inside the viewer.
        f.viewer.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&f.viewer));
        f.viewer.lvToDo->setFocus();
        f.viewer.selectRows({0});
        QAction* action = f.viewer.findChild<QAction*>(command);
        if (!action)
            action = f.owner.findChild<QAction*>(command);
        QSignalSpy triggered(action, &QAction::triggered);
        QTest::keySequence(f.viewer.lvToDo, keys);
        // Exactly one trigger per key sequence.
        QCOMPARE(triggered.size(), 1);
    }

    // A click on the priority cell makes Bread the current row; each Space then flips its complete
    // flag in the document model.
    void spaceTogglesTheCurrentRow()
    {
        ViewerFixture f;
        f.load(ThreeTasks());
        ShowAndWait(f.viewer);
        const int bread = f.rowOf("Bread");
        QTest::mouseClick(f.viewer.lvToDo->viewport(), Qt::LeftButton, {}, CellCentre(f.viewer, bread, 1));
        QTest::keyClick(f.viewer.lvToDo, Qt::Key_Space);
        QVERIFY(f.document.Model().at(bread).complete);
        QTest::keyClick(f.viewer.lvToDo, Qt::Key_Space);
        QVERIFY(!f.document.Model().at(bread).complete);
    }

    // close() gives false because the close is refused, yet the window ends up hidden and is not
    // set to be deleted on close.
    void closeOnlyHides()
    {
        ViewerFixture f;
        ShowAndWait(f.viewer);
        QVERIFY(!f.viewer.close());
        QVERIFY(!f.viewer.isVisible());
        QVERIFY(!f.viewer.testAttribute(Qt::WA_DeleteOnClose));
    }

    // The window need not be shown for the button to emit closeButtonClicked once.
    void closeButtonSignals()
    {
        ViewerFixture f;
        QSignalSpy clicks(&f.viewer, &TfrmViewer::closeButtonClicked);
        f.viewer.SpeedButton1->click();
        QCOMPARE(clicks.size(), 1);
    }

    // Rows: visible and switched to normal, visible and set on top while already on top, hidden
    // and switched to normal.
    void stayOnTopToggles_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("onTop");
        QTest::newRow("visible, to normal") << true << false;
        QTest::newRow("visible, stays on top") << true << true;
        QTest::newRow("hidden, to normal") << false << false;
    }
    // The viewer starts on top and frameless. Visibility and geometry are checked after each
    // switch because changing window flags in Qt hides a shown window; the stay-on-top command's
    // check state must follow, and the frameless flag must survive.
    void stayOnTopToggles()
    {
        QFETCH(bool, visible);
        QFETCH(bool, onTop);
        ViewerFixture f;
        QVERIFY(f.viewer.staysOnTop());
        QVERIFY(f.viewer.windowFlags().testFlag(Qt::FramelessWindowHint));
        f.viewer.setGeometry(40, 50, 300, 200);
        if (visible)
            ShowAndWait(f.viewer);

        f.viewer.setStaysOnTop(onTop);
        QCOMPARE(f.viewer.staysOnTop(), onTop);
        QCOMPARE(f.viewer.isVisible(), visible);
        QCOMPARE(f.viewer.geometry(), QRect(40, 50, 300, 200));
        QCOMPARE(f.commands.actViewStayOnTop->isChecked(), onTop);
        QVERIFY(f.viewer.windowFlags().testFlag(Qt::FramelessWindowHint));

        f.viewer.setStaysOnTop(!onTop);
        QCOMPARE(f.viewer.staysOnTop(), !onTop);
        QCOMPARE(f.viewer.isVisible(), visible);
    }

    // Compares the two popup menus item by item through Describe, then the toolbar's widgets in
    // order.
    void menusAndToolbar()
    {
        ViewerFixture f;
        const QStringList associated{"View Associated URL", "-", "View Associated File", "View Associated File &Folder"};
        QCOMPARE(Describe(f.viewer.popViewAssociated), associated);
        const QStringList viewerMenu{"&Add To Do",
                                     "&Edit",
                                     "&Delete",
                                     "-",
                                     "Select and Delete &Completed",
                                     "-",
                                     "&New",
                                     "&Open",
                                     "-",
                                     "&Save",
                                     "Save As...",
                                     "-",
                                     "Asssociated{" + associated.join(',') + "}",
                                     "-",
                                     "&Export{Export To HTML List,Export Progress &Report,Export to Details HTML File}",
                                     "-",
                                     "&Properties"};
        QCOMPARE(Describe(f.viewer.popViewer), viewerMenu);

        QStringList buttons;
        // Separators are listed by their action's name; other entries are "widget=action", except
        // ToolButton15 whose action name is not compared.
        for (QAction* action : f.viewer.tbViewer->actions()) {
            QWidget* widget = f.viewer.tbViewer->widgetForAction(action);
            buttons << (action->isSeparator() ? action->objectName() : widget->objectName());
            if (!action->isSeparator() && widget->objectName() != QLatin1String("ToolButton15"))
                buttons.last() += QLatin1Char('=') + action->objectName();
        }
        QCOMPARE(buttons, (QStringList{"ToolButton7=actFileNew", "ToolButton8=actFileOpen", "ToolButton11",
                                       "ToolButton9=actFileSave", "ToolButton12", "ToolButton10=actFileSaveAs",
                                       "ToolButton13", "ToolButton6=actFileProperties", "ToolButton14",
                                       "ToolButton1=actTaskAdd", "ToolButton2=actTaskEdit", "ToolButton3",
                                       "ToolButton4=actTaskDelete", "ToolButton5", "ToolButton15", "ToolButton16",
                                       "ToolButton17=actViewStayOnTop"}));
        // ToolButton15 is the drop-down that opens the associated-item menu, with the button's own
        // action on its main part and the menu on its arrow.
        auto* dropDown = f.viewer.tbViewer->findChild<QToolButton*>(QStringLiteral("ToolButton15"));
        QCOMPARE(dropDown->menu(), f.viewer.popViewAssociated);
        QCOMPARE(dropDown->popupMode(), QToolButton::MenuButtonPopup);
    }

    // Checks the designed size, title, strip tooltip and cursor, column widths and multi-row
    // selection. It also checks that the caption label inside the strip follows
    // setTitleStripCaption, and that every command of the fixture's command set, plus
    // actSelectDeleteComplete, is among the viewer's own actions.
    void windowLook()
    {
        ViewerFixture f;
        QCOMPARE(f.viewer.size(), QSize(336, 235));
        QVERIFY(f.viewer.tbViewer->sizeHint().width() <= 336);  // every button shows at the designed width
        QCOMPARE(f.viewer.windowTitle(), QStringLiteral("zeliToDoSimple"));
        QCOMPARE(f.viewer.Panel1->toolTip(), QStringLiteral("zeliToDo - Simple - Click/Drag to Move Window"));
        QCOMPARE(f.viewer.Panel1->cursor().shape(), Qt::SizeAllCursor);
        QCOMPARE(f.viewer.lvToDo->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Task"));
        QCOMPARE(f.viewer.lvToDo->columnWidth(0), 230);
        QCOMPARE(f.viewer.lvToDo->columnWidth(1), 102);
        QCOMPARE(f.viewer.lvToDo->selectionMode(), QAbstractItemView::ExtendedSelection);
        auto* caption = f.viewer.Panel1->findChild<QLabel*>();
        QCOMPARE(caption->text(), QStringLiteral("Task Viewer"));
        f.viewer.setTitleStripCaption(QStringLiteral("Shopping"));
        QCOMPARE(caption->text(), QStringLiteral("Shopping"));
        const QList<QAction*> held = f.viewer.actions();
        for (QAction* command : f.commands.all())
            QVERIFY2(held.contains(command), qPrintable(command->objectName()));
        QVERIFY(held.contains(f.viewer.actSelectDeleteComplete));
    }
};

// QTEST_MAIN supplies main(); the moc output is included because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
