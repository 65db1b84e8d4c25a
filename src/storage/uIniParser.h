#pragma once

#include <string_view>

#include "uFileCommit.h"
#include "uSectionList.h"

struct TIniReadOptions {
    bool dropCommentLines = false;
    bool dropLinesWithoutEquals = false;
    bool trimAroundEquals = false;
    bool stripValueQuotes = false;
    bool trimLineEnds = false;
};

// Adds the sections and lines of `content` after those already in `sections`; the list keeps the buffer.
// A section whose name is already there (case-insensitive) is dropped with its lines.
// Returns true when a section was dropped that way.
bool ParseIniText(TFileContent content, const TIniReadOptions& options, TSectionList& sections);
