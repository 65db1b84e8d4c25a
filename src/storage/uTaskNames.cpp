/*
 * Builds section names for new tasks from random UUIDs.
 */
#include "uTaskNames.h"

#include <QUuid>

std::string NewTaskSectionName()
{
    // QUuid::toString gives lower-case hex, so toUpper is needed for the upper-case form.
    return QUuid::createUuid().toString(QUuid::WithBraces).toUpper().toStdString();
}
