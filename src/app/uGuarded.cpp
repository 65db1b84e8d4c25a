/*
 * Runs a step and turns any std::exception it throws into a warning, returning false.
 */
#include "uGuarded.h"

#include "uWarning.h"

#include <exception>

bool RunGuarded(const std::function<void()>& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& error) {
        ShowWarning(QStringLiteral("zeliToDoSimple"), QString::fromLocal8Bit(error.what()));
        return false;
    }
}
