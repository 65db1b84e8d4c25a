/*
 * Tests the file-properties dialog TfrmDLGProperties, both on its own (layout, page selector,
 * slider ranges) and through RunPropertiesDialog against a ViewerFixture. There, WhenModalShown
 * supplies a callback that reads and drives the dialog once it is up, then ends it. The checks
 * cover the values shown, what OK writes to the document (in memory only), and that Cancel or the
 * close box writes nothing and restores the viewer's placement. They also cover how placement is
 * held to slider ranges taken from the desktop and the viewer's minimum size.
 */
#include "ModalDriver.h"
#include "ViewerFixture.h"
#include "uDLGProperties.h"
#include "uModalResult.h"
#include "uPlatform.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

// Reads the whole file as bytes, used to show that the file on disk stayed unchanged.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Returns null when the modal widget is not this dialog.
TfrmDLGProperties* Dialog(QWidget* modal)
{
    return qobject_cast<TfrmDLGProperties*>(modal);
}

// There is no Properties section, so the dialog shows its defaults, and Visible=0 leaves the
// viewer hidden after loading.
const QByteArray noProperties = "[Content]\r\nCount=0\r\n[Viewer]\r\nVisible=0\r\n";

} // namespace

class TestDLGProperties : public QObject {
    Q_OBJECT
private slots:
    void layout()
    {
        TfrmDLGProperties dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("zeliToDo - Simple :: File Properties"));
        QCOMPARE(dialog.size(), QSize(502, 277));
        QCOMPARE(dialog.tvSelector->topLevelItemCount(), 3);
        // Three selector nodes but four stacked pages, with the first page current when the dialog
        // opens.
        QCOMPARE(dialog.nbSelector->count(), 4);
        QCOMPARE(dialog.nbSelector->currentWidget(), dialog.Page1);
        QCOMPARE(dialog.chkStayOnTop->text(), QStringLiteral("Keep On Top Of Other Windows ? "));
        QCOMPARE(dialog.chkDoNotifiers->text(), QStringLiteral("Do Notifications ? "));
        QStringList captions;
        // The captions come from Page2's non-empty labels, in the order findChildren returns them.
        for (const QLabel* label : dialog.Page2->findChildren<QLabel*>())
            if (!label->text().isEmpty())
                captions << label->text();
        QCOMPARE(captions, (QStringList{" Viewer Properties", "Top : ", "Left : ", "Width : ", "Height : ",
                                        "Stay On Top : "}));
    }

    void selectorShowsPages_data()
    {
        QTest::addColumn<int>("node");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("page");
        QTest::newRow("Properties") << 0 << "Properties" << "Page1";
        QTest::newRow("Viewer") << 1 << "Viewer" << "Page2";
        QTest::newRow("Options") << 2 << "Options" << "Page3";
    }
    void selectorShowsPages()
    {
        QFETCH(int, node);
        QFETCH(QString, text);
        QFETCH(QString, page);
        TfrmDLGProperties dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTreeWidgetItem* item = dialog.tvSelector->topLevelItem(node);
        QCOMPARE(item->text(0), text);
        const QPoint at = dialog.tvSelector->visualItemRect(item).center();
        // Clicks the centre of the node's rectangle, so the page changes through real mouse input.
        QTest::mouseClick(dialog.tvSelector->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(dialog.nbSelector->currentWidget()->objectName(), page);
    }

    void defaultsShownAndWrittenOnOK()
    {
        ViewerFixture f;
        const QString file = f.load(noProperties);
        const QByteArray before = ReadAll(file);
        QVERIFY(!f.viewer.isVisible());
        f.viewer.setGeometry(40, 50, 336, 235);

        QStringList shown;
        bool viewerVisibleMeanwhile = false;
        WhenModalShown([&](QWidget* modal) {
            TfrmDLGProperties* dialog = Dialog(modal);
            shown << dialog->txtTitle->text() << dialog->txtAuthor->text() << dialog->txtEmail->text()
                  << dialog->txtWebsite->text();
            // Taken while the dialog is open; the viewer is shown for editing even though the file
            // said Visible=0.
            viewerVisibleMeanwhile = f.viewer.isVisible();
            QVERIFY(dialog->chkStayOnTop->isChecked());
            QVERIFY(dialog->chkDoNotifiers->isChecked());
            dialog->txtTitle->setText(QStringLiteral("Weekend\nplans"));
            dialog->txtEmail->setText(QStringLiteral("me@example.com"));
            dialog->chkStayOnTop->setChecked(false);
            dialog->chkDoNotifiers->setChecked(false);
            dialog->btnOK->click();
        });
        QCOMPARE(RunPropertiesDialog(f.document, f.viewer, nullptr), mrOk);

        QCOMPARE(shown, (QStringList{"Shopping", CurrentUserName(), "", "http://"}));
        QVERIFY(viewerVisibleMeanwhile);
        QVERIFY(f.viewer.isVisible());
        // A title with a line break is stored unchanged.
        QCOMPARE(f.document.ReadText("Properties", "Title", {}), QStringLiteral("Weekend\nplans"));
        QCOMPARE(f.document.ReadText("Properties", "Author", {}), CurrentUserName());
        QCOMPARE(f.document.ReadText("Properties", "Email", {}), QStringLiteral("me@example.com"));
        QCOMPARE(f.document.ReadText("Properties", "Website", {}), QStringLiteral("http://"));
        QCOMPARE(ReadAll(file), before);  // written in memory only
        QVERIFY(!f.document.DoNotifier());
        QVERIFY(!f.document.StayOnTop());
        QVERIFY(!f.viewer.staysOnTop());
        // The viewer's placement is written into the document's viewer fields.
        QCOMPARE(f.document.ViewerFields(), QRect(40, 50, 336, 235));
        QCOMPARE(f.viewer.geometry(), QRect(40, 50, 336, 235));
    }

    void storedPropertiesShown()
    {
        ViewerFixture f;
        f.load("[Properties]\r\nTitle=Groceries\r\nAuthor=Ann\r\nEmail=ann@example.com\r\nWebsite=https://ann.example\r\n"
               "[Viewer]\r\nStayOnTop=0\r\n[Options]\r\nDoNotifier=0\r\n");
        QStringList shown;
        WhenModalShown([&](QWidget* modal) {
            TfrmDLGProperties* dialog = Dialog(modal);
            shown << dialog->txtTitle->text() << dialog->txtAuthor->text() << dialog->txtEmail->text()
                  << dialog->txtWebsite->text();
            QVERIFY(!dialog->chkStayOnTop->isChecked());
            QVERIFY(!dialog->chkDoNotifiers->isChecked());
            dialog->btnCancel->click();
        });
        QCOMPARE(RunPropertiesDialog(f.document, f.viewer, nullptr), mrCancel);
        QCOMPARE(shown, (QStringList{"Groceries", "Ann", "ann@example.com", "https://ann.example"}));
    }

    void cancelWritesNothingAndRestoresThePlacement_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << "btnCancel";
        QTest::newRow("close box") << "close";
    }
    void cancelWritesNothingAndRestoresThePlacement()
    {
        QFETCH(QString, how);
        ViewerFixture f;
        f.load(noProperties);
        const QRect before(40, 50, 336, 235);
        f.viewer.setGeometry(before);

        QRect followedLive;
        WhenModalShown([&](QWidget* modal) {
            TfrmDLGProperties* dialog = Dialog(modal);
            dialog->txtTitle->setText(QStringLiteral("changed"));
            dialog->chkDoNotifiers->setChecked(false);
            dialog->chkStayOnTop->setChecked(false);
            // The sliders move the viewer live: left 120 and height 300 turn (40,50,336,235) into
            // (120,50,336,300).
            dialog->sbLeft->setValue(120);
            dialog->sbHeight->setValue(300);
            followedLive = f.viewer.geometry();
            if (how == QLatin1String("close"))
                dialog->close();
            else
                dialog->btnCancel->click();
        });
        QCOMPARE(RunPropertiesDialog(f.document, f.viewer, nullptr), mrCancel);

        QCOMPARE(followedLive, QRect(120, 50, 336, 300));
        // Cancel and the close box both put the viewer back where it was before the dialog.
        QCOMPARE(f.viewer.geometry(), before);
        QVERIFY(f.viewer.isVisible());
        // The "none" default comes back, which shows that no Title was written.
        QCOMPARE(f.document.ReadText("Properties", "Title", QStringLiteral("none")), QStringLiteral("none"));
        QVERIFY(f.document.DoNotifier());
        QVERIFY(f.document.StayOnTop());
        QVERIFY(f.viewer.staysOnTop());
    }

    void sliderRangesCoverTheDesktop_data()
    {
        QTest::addColumn<QRect>("desktop");
        QTest::addColumn<QSize>("minimum");
        QTest::addColumn<QRect>("leftTopMinima");  // x = left min, y = top min, width/height = left/top max
        QTest::addColumn<QSize>("sizeMinima");
        QTest::addColumn<QSize>("sizeMaxima");
        // Left and top maxima are the desktop's far edge minus the minimum size: 1920-300=1620 and
        // 1080-100=980. With the second screen, -1280+3200-300 is again 1620, and a screen smaller
        // than the minimum gives maxima of 0 and size ranges collapsed to 200x80.
        QTest::newRow("one screen") << QRect(0, 0, 1920, 1080) << QSize(300, 100)
                                    << QRect(QPoint(0, 0), QPoint(1620, 980)) << QSize(300, 100) << QSize(1920, 1080);
        QTest::newRow("second screen on the left") << QRect(-1280, 0, 3200, 1080) << QSize(300, 100)
                                                   << QRect(QPoint(-1280, 0), QPoint(1620, 980)) << QSize(300, 100)
                                                   << QSize(3200, 1080);
        QTest::newRow("minimum beyond a tiny screen") << QRect(0, 0, 200, 80) << QSize(300, 100)
                                                      << QRect(QPoint(0, 0), QPoint(0, 0)) << QSize(200, 80)
                                                      << QSize(200, 80);
    }
    void sliderRangesCoverTheDesktop()
    {
        QFETCH(QRect, desktop);
        QFETCH(QSize, minimum);
        QFETCH(QRect, leftTopMinima);
        QFETCH(QSize, sizeMinima);
        QFETCH(QSize, sizeMaxima);
        TfrmDLGProperties dialog;
        dialog.setPlacementRanges(desktop, minimum);
        QCOMPARE(QPoint(dialog.sbLeft->minimum(), dialog.sbTop->minimum()), leftTopMinima.topLeft());
        QCOMPARE(QPoint(dialog.sbLeft->maximum(), dialog.sbTop->maximum()), leftTopMinima.bottomRight());
        QCOMPARE(QSize(dialog.sbWidth->minimum(), dialog.sbHeight->minimum()), sizeMinima);
        QCOMPARE(QSize(dialog.sbWidth->maximum(), dialog.sbHeight->maximum()), sizeMaxima);
    }

    void placementOnOK_data()
    {
        QTest::addColumn<QRect>("before");
        QTest::addColumn<QRect>("after");  // -1 for the smallest, 9999 for the largest value of the range
        QTest::newRow("inside") << QRect(10, 20, 336, 235) << QRect(10, 20, 336, 235);
        // Placement outside the desktop is held to the slider range when OK writes it back.
        QTest::newRow("left of and above the screen") << QRect(-50, -40, 336, 235) << QRect(-1, -1, 336, 235);
        QTest::newRow("right of and below the screen") << QRect(5000, 5000, 336, 235) << QRect(9999, 9999, 336, 235);
        QTest::newRow("wider and taller than the screen") << QRect(0, 0, 6000, 6000) << QRect(-1, -1, 9999, 9999);
        // A size below the minimum is raised to the smallest value the sliders allow.
        QTest::newRow("too small to use") << QRect(10, 20, 0, 5) << QRect(10, 20, -1, -1);
    }
    void placementOnOK()
    {
        QFETCH(QRect, before);
        QFETCH(QRect, after);
        ViewerFixture f;
        f.load(noProperties);
        f.viewer.setGeometry(before);
        QRect expected;
        WhenModalShown([&](QWidget* modal) {
            TfrmDLGProperties* dialog = Dialog(modal);
            // Maps the sentinel values to the limits of the live slider, so the expected rectangle
            // follows whatever range the dialog set.
            const auto bound = [](const QScrollBar* slider, int value) {
                return value == -1 ? slider->minimum() : value == 9999 ? slider->maximum() : value;
            };
            expected = QRect(bound(dialog->sbLeft, after.x()), bound(dialog->sbTop, after.y()),
                             bound(dialog->sbWidth, after.width()), bound(dialog->sbHeight, after.height()));
            dialog->btnOK->click();
        });
        QCOMPARE(RunPropertiesDialog(f.document, f.viewer, nullptr), mrOk);
        QCOMPARE(f.viewer.geometry(), expected);
        QCOMPARE(f.document.ViewerFields(), expected);
    }

    void slidersUseTheScreensAndTheViewersMinimum()
    {
        ViewerFixture f;
        f.load(noProperties);
        // Uses the machine's real screen layout, so the expected ranges match what
        // RunPropertiesDialog computes.
        const QRect desktop = VirtualDesktop(CurrentScreenLayout());
        const QSize minimum = f.viewer.minimumUsableSize();
        QVERIFY(minimum.height() > 26 + 22);
        QVERIFY(minimum.width() > 23);
        // The viewer's minimum usable size must sit above these floors and still fit inside the
        // 336x235 placement.
        QVERIFY(minimum.width() <= 336 && minimum.height() <= 235);

        QRect smallest;
        WhenModalShown([&](QWidget* modal) {
            TfrmDLGProperties* dialog = Dialog(modal);
            QCOMPARE(dialog->sbLeft->minimum(), desktop.left());
            QCOMPARE(dialog->sbWidth->maximum(), desktop.width());
            QCOMPARE(dialog->sbHeight->maximum(), desktop.height());
            // Setting 0 is held to the slider minimum, which must equal the viewer's minimum
            // usable size, and the viewer follows at once.
            dialog->sbWidth->setValue(0);
            dialog->sbHeight->setValue(0);
            smallest = f.viewer.geometry();
            dialog->btnOK->click();
        });
        RunPropertiesDialog(f.document, f.viewer, nullptr);
        QCOMPARE(smallest.size(), minimum);
        QCOMPARE(f.viewer.size(), minimum);
    }
};

// Supplies main() to create the application object that the widget tests need, then runs every
// private slot of the class as a test.
QTEST_MAIN(TestDLGProperties)
#include "tst_dlgproperties.moc"
