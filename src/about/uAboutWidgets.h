#pragma once
// Small builders for the About dialog's controls, so its pages share one look.

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QPlainTextEdit;
class QWidget;

inline constexpr QColor kNavy(0, 0, 128);
inline constexpr QColor kBlue(0, 0, 255);

QFont PixelFont(const QString& family, int pixelSize, bool bold = false);
void SetTextColor(QWidget* widget, QPalette::ColorRole role, const QColor& color);
// A page heading: static text with a single border.
QLabel* NewHeading(const QString& text, const char* name);
QPlainTextEdit* NewReadOnlyText(const QString& text, const char* name);
QLabel* NewWrappedLabel(const QString& text, const char* name);
void SetLinkLook(QLabel* label, const QFont& font, const QColor& color);
