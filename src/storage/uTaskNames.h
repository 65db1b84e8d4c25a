#pragma once

#include <string>

// A new task's section name: a fresh GUID in upper case with braces, as
// "{A1B2C3D4-E5F6-A7B8-C9D0-E1F2A3B4C5D6}".
std::string NewTaskSectionName();
