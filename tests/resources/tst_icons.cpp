// The bundled pictures must render without any icon theme, as on a bare desktop.
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QTest>

namespace {

// The command pictures are numbered 0 to 22 and are checked at a size of 22 pixels.
constexpr int commandPictureCount = 23;
constexpr int commandPictureSize = 22;

QString CommandPicture(int image)
{
    return QStringLiteral(":/icons/command-%1.svg").arg(image);
}

QImage Render(const QString& path, int size)
{
    // The pixmap can come back at another size than asked; the size check in the render test
    // catches that.
    return QIcon(path).pixmap(QSize(size, size)).toImage();
}

// Share of the picture's pixels that are not fully transparent.
double CoveredShare(const QImage& image)
{
    // Converting to ARGB32 gives every pixel an alpha value whatever format the pixmap had. At 22
    // by 22 there are 484 pixels, so at least 49 must be covered to pass the 0.1 check.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            covered += qAlpha(argb.pixel(x, y)) > 0 ? 1 : 0;
    return double(covered) / double(argb.width() * argb.height());
}

} // namespace

class TestIcons : public QObject {
    Q_OBJECT

private slots:
    void svgSupport_isInstalled();
    void picture_rendersVisiblyAtItsSize_data();
    void picture_rendersVisiblyAtItsSize();
    void commandPictures_areAllDifferent();
};

void TestIcons::svgSupport_isInstalled()
{
    // Without this plugin every .svg icon renders null. This test names the cause instead of
    // letting each picture fail on its own.
    QVERIFY2(QImageReader::supportedImageFormats().contains("svg"),
             "Qt's SVG image-format plugin is missing (Debian package libqt6svg6)");
}

void TestIcons::picture_rendersVisiblyAtItsSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    for (int image = 0; image < commandPictureCount; ++image)
        QTest::addRow("command %d", image) << CommandPicture(image) << commandPictureSize;
    // "app" appears at two sizes. The row name includes the size, so the two rows stay distinct.
    const struct {
        const char* name;
        int size;
    } glyphs[] = {
        {"close", 22},
        {"globe", 22},
        {"folder", 22},
        {"folder-arrow", 22},
        {"warning", 128},
        {"properties-document", 32},
        {"properties-viewer", 32},
        {"properties-options", 32},
        {"app", 16},
        {"app", 128},
    };
    for (const auto& glyph : glyphs)
        QTest::addRow("%s %d", glyph.name, glyph.size)
            << QStringLiteral(":/icons/%1.svg").arg(QLatin1String(glyph.name)) << glyph.size;
}

void TestIcons::picture_rendersVisiblyAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    // The path is checked first, so a missing resource is reported by name rather than as a null
    // image.
    QVERIFY2(QFile::exists(path), qPrintable(path));
    const QImage image = Render(path, size);
    QVERIFY(!image.isNull());
    // QCOMPARE on the sizes catches a pixmap rendered smaller than its square.
    QCOMPARE(image.size(), QSize(size, size));
    // A broken drawing renders empty or as a tiny speck; every picture fills a good part of its square.
    QVERIFY2(CoveredShare(image) > 0.1, qPrintable(path));
}

void TestIcons::commandPictures_areAllDifferent()
{
    QList<QImage> pictures;
    for (int image = 0; image < commandPictureCount; ++image)
        pictures.append(Render(CommandPicture(image), commandPictureSize));
    // Each pair is compared once, 253 comparisons for 23 pictures. QImage's != compares pixels, so
    // two files drawing the same picture fail.
    for (int first = 0; first < commandPictureCount; ++first)
        for (int second = first + 1; second < commandPictureCount; ++second)
            QVERIFY2(pictures[first] != pictures[second],
                     qPrintable(QStringLiteral("command-%1 and command-%2 look the same").arg(first).arg(second)));
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
