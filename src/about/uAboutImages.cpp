/*
 * Draws the badge on a transparent pixmap: a rounded square in the given colour, with white bold
 * letters centred on it.
 */
#include "uAboutImages.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

QIcon LetterIcon(const QString& letters, const QColor& background) {
    constexpr int kSize = 32;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(background);
    painter.drawRoundedRect(QRectF(1, 1, kSize - 2, kSize - 2), 6, 6);
    QFont font = painter.font();
    font.setBold(true);
    // Two letters get the smaller pixel size so that they fit inside the 32-pixel square.
    font.setPixelSize(letters.size() > 1 ? 13 : 18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letters);
    painter.end();
    return QIcon(pixmap);
}
