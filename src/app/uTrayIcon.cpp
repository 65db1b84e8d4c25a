/*
 * Renders the tray icon as a navy square with the given text in white monospace, laid out for 24
 * pixels and scaled to the requested size. An icon engine repaints it at each size the tray asks
 * for instead of stretching one bitmap.
 */
#include "uTrayIcon.h"

#include "uPlatform.h"

#include <QIconEngine>
#include <QPainter>

namespace {

constexpr int referenceSize = 24;
constexpr int referenceTextTop = 8;
constexpr qreal referenceFontPoints = 10;
const QColor navy(0, 0, 128);

void PaintTrayIcon(QPainter& painter, const QRect& area, const QString& text)
{
    // A 48-pixel area gives scale 2 and a font of 10 * 96 / 72 * 2 = 26.67, rounded to 27 pixels,
    // with the text starting 16 pixels down.
    const qreal scale = qreal(area.height()) / referenceSize;
    painter.fillRect(area, navy);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    // Points as the reference screen (96 dpi) renders them, so every screen gets the same layout.
    font.setPixelSize(qRound(referenceFontPoints * 96 / 72 * scale));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.setBackground(navy);
    // Opaque mode paints the text's own background navy as well.
    painter.setBackgroundMode(Qt::OpaqueMode);
    const QPointF topLeft(area.left(), area.top() + referenceTextTop * scale);
    painter.drawText(QRectF(topLeft, QSizeF(area.width(), area.height() - referenceTextTop * scale)),
                     Qt::AlignLeft | Qt::AlignTop, text);
}

class TrayIconEngine : public QIconEngine {
public:
    explicit TrayIconEngine(QString text)
        : FText(std::move(text))
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        PaintTrayIcon(*painter, rect, FText);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // Using the smaller side keeps the image square.
        return QPixmap::fromImage(DrawTrayIconImage(FText, qMin(size.width(), size.height())));
    }

    // QIcon copies its engine through clone, so each copy keeps the same text.
    QIconEngine* clone() const override { return new TrayIconEngine(FText); }

private:
    QString FText;
};

} // namespace

QString TrayIconText(const QString& currentFile)
{
    return ExtractFileName(currentFile).left(2);
}

QImage DrawTrayIconImage(const QString& text, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    PaintTrayIcon(painter, image.rect(), text);
    return image;
}

QIcon TrayIcon(const QString& text)
{
    return QIcon(new TrayIconEngine(text));
}

QString TrayHint(const QString& currentFile)
{
    return ExtractFileName(currentFile) + QStringLiteral("\nL.Click to Toggle Task View\nM.Click To Add To Do\nR.Click for Menu");
}
