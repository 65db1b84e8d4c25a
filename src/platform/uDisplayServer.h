#pragma once

// On a Wayland session the viewer's placement, dragging and stay-on-top need X11 (XWayland);
// a platform the user chose with QT_QPA_PLATFORM is left alone. Call before the application object exists.
void PreferXWaylandUnlessChosen();
