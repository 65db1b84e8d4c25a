#pragma once

#include <string>
#include <vector>

#include "uBigIni.h"

// Every section (empty ones too) as "[name]" followed by its lines, joined with "|".
inline std::string Dump(TBigIniFile& ini)
{
    std::vector<std::string> names;
    ini.ReadSections(names);
    std::string dump;
    for (const std::string& name : names) {
        dump += (dump.empty() ? "[" : "|[") + name + "]";
        std::vector<std::string> lines;
        ini.ReadSectionValues(name, lines);
        for (const std::string& line : lines)
            dump += "|" + line;
    }
    return dump;
}
