/*
 * A clickable link label that reports a click only for a left press followed by a left release
 * inside it.
 */
#include "uLinkLabel.h"

#include <QMouseEvent>

TLinkLabel::TLinkLabel(const QString& caption, const QString& target, QWidget* parent)
    : QLabel(caption, parent) {
    // The target is stored as a property, not as a tooltip.
    setProperty(kHintProperty, target);
    setCursor(Qt::PointingHandCursor);
}

void TLinkLabel::mousePressEvent(QMouseEvent* event) {
    // Only a left press arms the click.
    FPressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release on the label, as with a button.
    const bool click = FPressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    // Cleared on every release, so a later release without a fresh press is not taken as a click.
    FPressed = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted after the base handler has finished.
    if (click) emit clicked();
}

void TLinkLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    emit mouseEntered();
}

void TLinkLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    emit mouseLeft();
}
