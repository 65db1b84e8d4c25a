/*
 * Data-driven Qt Test cases for the window placement helpers. PlacementOnScreen takes a stored
 * rectangle, a minimum size and a ScreenLayout of screens plus a primary, and returns where the
 * window goes. The rows show that a window overlapping any screen stays put, one wholly off every
 * screen or only touching an edge is centred on the primary, sizes are raised to the minimum and
 * clipped to the desktop, and with no screens the stored rectangle comes back unchanged.
 */
#include "uViewerPlacement.h"

#include <QTest>

Q_DECLARE_METATYPE(ScreenLayout)

namespace {

const QRect primary(0, 0, 1920, 1080);
const QRect leftOfPrimary(-1280, 0, 1280, 1024);
const QSize minimum(300, 100);

} // namespace

class TestViewerPlacement : public QObject {
    Q_OBJECT
private slots:
    void placement_data()
    {
        QTest::addColumn<ScreenLayout>("layout");
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QRect>("expected");
        const ScreenLayout one{{primary}, primary};
        const ScreenLayout two{{primary, leftOfPrimary}, primary};
        // (1920 - 336) / 2 = 792 and (1080 - 235) / 2 = 422 with integer division.
        const QRect centred(792, 422, 336, 235);  // 336 x 235 in the middle of the primary screen

        QTest::newRow("inside") << one << QRect(10, 20, 336, 235) << QRect(10, 20, 336, 235);
        QTest::newRow("partly off the left edge") << one << QRect(-200, 20, 336, 235) << QRect(-200, 20, 336, 235);
        QTest::newRow("wholly right of the screen") << one << QRect(2500, 20, 336, 235) << centred;
        QTest::newRow("wholly above the screen") << one << QRect(10, -500, 336, 235) << centred;
        // x = 1920 is just past the screen's last column 1919, so the rectangle touches but does
        // not overlap.
        QTest::newRow("touching the edge only") << one << QRect(1920, 20, 336, 235) << centred;
        QTest::newRow("no size") << one << QRect(10, 20, 0, 0) << QRect(10, 20, 300, 100);
        QTest::newRow("negative size") << one << QRect(10, 20, -50, -50) << QRect(10, 20, 300, 100);
        QTest::newRow("larger than the desktop") << one << QRect(0, 0, 5000, 3000) << QRect(0, 0, 1920, 1080);
        QTest::newRow("larger and off the desktop") << one << QRect(9000, 0, 5000, 3000) << QRect(0, 0, 1920, 1080);
        QTest::newRow("on the second screen") << two << QRect(-1000, 100, 336, 235) << QRect(-1000, 100, 336, 235);
        // The left screen ends at y = 1024, so y 1030 lies on no screen; the height is raised to
        // 100 and centred at (1080 - 100) / 2 = 490.
        QTest::newRow("in the gap below the second screen") << two << QRect(-1000, 1030, 336, 40)
                                                            << QRect(792, 490, 336, 100);
        QTest::newRow("wider than one screen, fits the desktop") << two << QRect(-1280, 0, 3000, 400)
                                                                 << QRect(-1280, 0, 3000, 400);
        QTest::newRow("second screen removed") << one << QRect(-1000, 100, 336, 235) << centred;
        QTest::newRow("no screens") << ScreenLayout{} << QRect(-1000, 100, 0, 0) << QRect(-1000, 100, 0, 0);
    }
    void placement()
    {
        QFETCH(ScreenLayout, layout);
        QFETCH(QRect, stored);
        QFETCH(QRect, expected);
        QCOMPARE(PlacementOnScreen(stored, minimum, layout), expected);
    }

    void desktopUnitesTheScreens()
    {
        // Union of both screens: x from -1280 to 1920, a width of 3200, and the taller height
        // 1080.
        QCOMPARE(VirtualDesktop({{primary, leftOfPrimary}, primary}), QRect(-1280, 0, 3200, 1080));
        QCOMPARE(VirtualDesktop({}), QRect());
    }

    void currentLayoutHasThePrimaryScreen()
    {
        const ScreenLayout layout = CurrentScreenLayout();
        QVERIFY(!layout.primary.isEmpty());
        QVERIFY(layout.screens.contains(layout.primary));
    }
};

QTEST_MAIN(TestViewerPlacement)
#include "tst_viewerplacement.moc"
