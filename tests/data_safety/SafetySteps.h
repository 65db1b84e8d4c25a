#pragma once

#include "FakeDocumentView.h"
#include "SafetyFolder.h"
#include "TaskDocument.h"

#include <QByteArray>

// A document as the main form holds it, with a stand-in for the viewer, over the files of `folder`.
struct SafetyDocument {
    explicit SafetyDocument(const SafetyFolder& folder);

    FakeDocumentView view;
    TaskDocument document;
};

// A realistic list: `tasks` tasks with notes (some with line breaks), addresses, check marks and
// priorities, the viewer's placement and a few document properties.
QByteArray GeneratedList(int tasks);

// The change that save number `step` brings, the same whenever it is applied to the same list:
// a task added, ticked, retitled or deleted in turn, and the viewer moved, so every save writes.
void ApplyStep(SafetyDocument& open, int step);

// What the list holds after save `step` when it held `before`: the step redone on a copy in a
// scratch folder, with the real document and engine.
QByteArray ListAfterStep(const QByteArray& before, int step);
