#pragma once

#include <QList>
#include <QRect>
#include <QSize>

// The screens a window can be put on, in desktop coordinates.
struct ScreenLayout {
    QList<QRect> screens;
    QRect primary;
};

ScreenLayout CurrentScreenLayout();

// All screens together: the range the viewer's position and size may take.
QRect VirtualDesktop(const ScreenLayout& layout);

// Where a viewer stored at `stored` should appear so that it can be found: its size is kept between `minimum`
// (still usable) and the whole desktop; a placement that lies wholly outside every screen (a monitor since
// removed) is centred on the primary screen, shrunk to fit it.
QRect PlacementOnScreen(const QRect& stored, const QSize& minimum, const ScreenLayout& layout);
QRect PlacementOnScreen(const QRect& stored, const QSize& minimum);
