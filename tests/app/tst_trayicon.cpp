/*
 * Checks the tray icon helpers: the two-character label taken from a list file's name, the
 * white-on-navy square drawn at several sizes, the QIcon that paints any requested size, and the
 * tooltip hint. Each _data slot adds rows that QFETCH hands to the slot of the same name, and the
 * image tests share two pixel scanners, one looking for light pixels and one for rows of exact
 * navy.
 */
#include "uTrayIcon.h"

#include <QTest>

namespace {

// Compared exactly, so a single pixel tinted by the text fails RowsAreNavy.
const QColor navy(0, 0, 128);

// Lightness above 200 on Qt's 0 to 255 scale counts as white, which lets antialiased text pass; no
// rows at or below fromRow gives false.
bool HasWhite(const QImage& image, int fromRow)
{
    for (int y = fromRow; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)).lightness() > 200)
                return true;
    return false;
}

// Rows run from fromRow up to but not including toRow, so an empty range counts as navy.
bool RowsAreNavy(const QImage& image, int fromRow, int toRow)
{
    for (int y = fromRow; y < toRow; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QColor(image.pixel(x, y)) != navy)
                return false;
    return true;
}

} // namespace

class TestTrayIcon : public QObject {
    Q_OBJECT
private slots:
    void text_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("text");
        // The expected text is the first two characters of the name without its folder, so a
        // one-letter name takes the dot and a one-character name gives just itself.
        QTest::newRow("one letter and the dot") << "/lists/x.zeliToDoSimple" << "x.";
        QTest::newRow("two letters") << "/lists/Shopping.zeliToDoSimple" << "Sh";
        QTest::newRow("one character name") << "/lists/a" << "a";
        // Shows that two characters are taken, not two UTF-8 bytes.
        QTest::newRow("non-ASCII") << "/lists/Ärger.zeliToDoSimple" << QStringLiteral("Är");
    }
    void text()
    {
        QFETCH(QString, file);
        QFETCH(QString, text);
        QCOMPARE(TrayIconText(file), text);
    }

    void whiteTextOnNavy_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("reference") << 24;
        QTest::newRow("high dpi") << 48;
        QTest::newRow("small tray") << 16;
    }
    void whiteTextOnNavy()
    {
        QFETCH(int, size);
        const QImage image = DrawTrayIconImage(QStringLiteral("Sh"), size);
        QCOMPARE(image.size(), QSize(size, size));
        // Nothing is drawn above the text's top line, which sits a third of the way down.
        QVERIFY(RowsAreNavy(image, 0, size / 3 - 1));
        // For size 24, rows 0 to 6 must be navy and some white must appear from row 8 down; for
        // 16, rows 0 to 3 and from row 5.
        QVERIFY(HasWhite(image, size / 3));
        // The bottom-right corner stays navy, so the text stops short of the edge.
        QCOMPARE(QColor(image.pixel(size - 1, size - 1)), navy);
    }

    void emptyTextIsPlainNavy()
    {
        const QImage image = DrawTrayIconImage(QString(), 24);
        QVERIFY(RowsAreNavy(image, 0, 24));
    }

    void iconPaintsEveryRequestedSize()
    {
        const QIcon icon = TrayIcon(QStringLiteral("Sh"));
        // Also asks for 22, 32 and 64, sizes not among the drawing rows, and checks each comes
        // back at that width with text.
        for (const int size : {16, 22, 24, 32, 64}) {
            const QImage image = icon.pixmap(size, size).toImage();
            QCOMPARE(image.width(), size);
            QVERIFY(HasWhite(image, size / 3));
        }
    }

    void hint()
    {
        // The hint is the file name without its folder, then three lines of mouse actions.
        QCOMPARE(TrayHint(QStringLiteral("/a/Home.zeliToDoSimple")),
                 QStringLiteral("Home.zeliToDoSimple\nL.Click to Toggle Task View\nM.Click To Add To Do\nR.Click for Menu"));
    }
};

QTEST_MAIN(TestTrayIcon)
#include "tst_trayicon.moc"
