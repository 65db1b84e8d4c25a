/*
 * Switches Qt to its X11 backend on a Wayland session when an X server is reachable through
 * DISPLAY and the user has set no platform.
 */
#include "uDisplayServer.h"

#include <QByteArray>
#include <QString>

void PreferXWaylandUnlessChosen()
{
#ifndef _WIN32
    const bool userChose = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
    const bool waylandSession = qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")
                                || qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
    if (waylandSession && !userChose && qEnvironmentVariableIsSet("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
}
