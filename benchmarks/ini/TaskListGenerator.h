#pragma once

#include <string>

// A task-list file as the program writes it: a Content index and one GUID-named section per task
// with its seven keys; titles and notes carry UTF-8, ";", ",", '"' and Windows paths. CR LF line ends.
std::string GenerateTaskList(int tasks, unsigned seed);
