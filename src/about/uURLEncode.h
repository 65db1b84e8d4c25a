#pragma once

#include <QString>

// Percent-encodes the UTF-8 bytes of `Text`: only 0-9, A-Z and a-z stay as they are; a space becomes
// "+" when `SpaceAsPlus` is set and "%20" otherwise; every other byte becomes "%XX" (upper case).
QString URLEncode(const QString& Text, bool SpaceAsPlus);
