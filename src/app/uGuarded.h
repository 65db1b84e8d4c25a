#pragma once

#include <functional>

// Runs one step of a command; a failure to read or write a file is shown to the user with its path and
// reason, and the program goes on with everything still in memory. Returns whether the step succeeded.
bool RunGuarded(const std::function<void()>& step);
