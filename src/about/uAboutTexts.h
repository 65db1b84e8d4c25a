/*
 * Fixed narrow strings that the About dialog decodes with QString::fromUtf8, along with the credit
 * table for its thanks page.
 */
#pragma once
// The prose of the About dialog's pages.

#include "uAddresses.h"

namespace AboutTexts {

// Tree captions show it behind the word "About".
inline constexpr char ProductName[] = "zeliToDo - Simple";
// Used as the heading of the maker page and in tree captions. The "Other … Software" caption takes
// only its first space-separated word.
inline constexpr char MakerName[] = "Korvan";

// The blank lines made by "\n\n" appear as paragraph breaks in the read-only text box on the first
// page.
inline constexpr char AboutProduct[] =
    "zeliToDo - Simple keeps plain lists of things to do: a shopping list, the open points of a "
    "project, the chores of the week.\n\n"
    "It lives in the system tray. A left click on its icon shows or hides a small window with the "
    "list, a middle click adds a task, and a right click opens a menu with every command.\n\n"
    "Each list is one text file that you can copy, back up or mail like any other document. Every "
    "change is saved at once, and a copy of each list is kept in the Blackbox folder in case "
    "something goes wrong.";

// The dialog decodes this as UTF-8, so the escape shows as one character only when the narrow
// execution character set is UTF-8.
inline constexpr char CopyrightNotice[] = "Copyright \u00A9 2024 Korvan";

// Name is the caption of a link label, Address is where a click on it leads, and UsedFor is the
// text in the box beside it.
struct TCredit {
    const char* Name;
    const char* Address;
    const char* UsedFor;
};

// Each entry becomes one row on the thanks page, in this order. The widgets are named
// lblCredit1/memCredit1 onward.
inline constexpr TCredit Credits[] = {
    {"Qt", Addresses::QtWebSite,
     "The windows, the tray icon, the dialogs and the network access of this program are built with "
     "the Qt toolkit."},
    {"CMake", Addresses::CMakeWebSite, "CMake configures and drives the build on every platform."},
    {"GoogleTest", Addresses::GoogleTestWebSite,
     "The file engine's tests are written with GoogleTest, which keeps the lists safe from one "
     "release to the next."},
};

// Shown in italics in a fixed-height box above the subject and message fields.
inline constexpr char FeedbackInvitation[] =
    "Found a bug, missing a feature, or just happy with the program? Write a few lines below and "
    "press the button: your e-mail program opens with the message ready to send.";

// Shown centred and word-wrapped above the testing-area link.
inline constexpr char LinksSentence[] =
    "Korvan's testing area holds early builds of new programs and features. Try them out and tell "
    "us what you think before they are released.";

inline constexpr char AboutMaker[] =
    "Korvan writes small, dependable desktop tools that do one job well and stay out of the way.\n\n"
    "Every program is free to use, keeps your data in plain files, and never phones home except when "
    "you ask it to check for a new version.";

// Shown word-wrapped above the scrolling list of program buttons and links.
inline constexpr char OtherSoftwareHint[] =
    "Click an icon or a name to open that program's page in your browser.";

// The donations page shows this above the two donation links, and the thanks line below them.
inline constexpr char DonationsIntro[] =
    "zeliToDo - Simple is free. If it saves you time, a small donation helps to keep it and the "
    "other Korvan programs maintained.";
inline constexpr char DonationsThanks[] = "Thank you for your support!";

inline constexpr char ReleaseNotesInstruction[] =
    "Press \"Check for New Version\" below to look for a newer version of zeliToDo - Simple.\n\n"
    "The release notes of the version on the Internet will appear here.\n\n"
    "When the Internet version number differs from yours, it turns red and the download button "
    "becomes available.";

}  // namespace AboutTexts
