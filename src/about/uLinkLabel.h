#pragma once

#include <QLabel>
#include <QString>

// The property that holds a link's target address on link labels and link buttons. It is data of
// the form: never shown as a tooltip.
inline constexpr char kHintProperty[] = "hint";

// A label used as a link: hand cursor, and signals for the click and the hover handlers of its form.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& caption, const QString& target, QWidget* parent = nullptr);

signals:
    void clicked();
    void mouseEntered();
    void mouseLeft();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool FPressed = false;
};
