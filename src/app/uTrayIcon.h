#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// The tray icon shows the first two characters of the open list's file name, white on navy.
QString TrayIconText(const QString& currentFile);

// Paints the icon at any size; 24 x 24 is the reference layout, larger sizes scale it so it stays crisp.
QImage DrawTrayIconImage(const QString& text, int size);

// An icon that paints the text afresh for every size the tray asks for.
QIcon TrayIcon(const QString& text);

// The tray hint: the file name, then the three mouse buttons.
QString TrayHint(const QString& currentFile);
