/*
 * Decides where the viewer window goes: the current screens are read into a ScreenLayout, and
 * PlacementOnScreen clamps the stored size, then moves the window to the primary screen only when
 * it touches no screen at all.
 */
#include "uViewerPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

ScreenLayout CurrentScreenLayout()
{
    ScreenLayout layout;
    for (const QScreen* screen : QGuiApplication::screens())
        layout.screens.append(screen->geometry());
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        layout.primary = primary->geometry();
    return layout;
}

QRect VirtualDesktop(const ScreenLayout& layout)
{
    QRect desktop;
    // The union is the bounding box of all screens, so it can cover gaps between monitors; that is
    // why the placement is also tested against each screen.
    for (const QRect& screen : layout.screens)
        desktop |= screen;
    return desktop;
}

QRect PlacementOnScreen(const QRect& stored, const QSize& minimum, const ScreenLayout& layout)
{
    const QRect desktop = VirtualDesktop(layout);
    if (desktop.isEmpty())
        return stored;
    // Example: stored 100x50, minimum 200x120 and desktop 1920x1080 give 200x120; a minimum larger
    // than the desktop is cut back to the desktop.
    const QSize size = stored.size().expandedTo(minimum).boundedTo(desktop.size());
    const QRect placed(stored.topLeft(), size);
    const bool onSomeScreen = std::any_of(layout.screens.cbegin(), layout.screens.cend(),
                                          [&placed](const QRect& screen) { return screen.intersects(placed); });
    if (onSomeScreen)
        return placed;
    QRect centred(QPoint(), size.boundedTo(layout.primary.size()));
    centred.moveCenter(layout.primary.center());
    return centred;
}

QRect PlacementOnScreen(const QRect& stored, const QSize& minimum)
{
    return PlacementOnScreen(stored, minimum, CurrentScreenLayout());
}
