#pragma once
// Every address the About dialog and the update check use. The maker's host lives under the reserved
// ".example" domain until the project has a public site, so no link can lead to a stranger's server.

#include <QString>
#include <QtGlobal>

namespace Addresses {

inline constexpr char MakerWebSite[] = "https://www.korvan.example/";
inline constexpr char ProductPage[] = "https://www.korvan.example/software/zelitodo-simple/";
inline constexpr char TestingAreaPage[] = "https://labs.korvan.example/";
inline constexpr char ContactMail[] = "feedback@korvan.example";
// The update-definition file; a plain http address whose path the released programs rely on.
inline constexpr char UpdateFile[] = "http://www.korvan.example/files/zeliToDoSimple.korvanUDF";
// Shown as the application's web page when the update-definition file names none.
inline constexpr char DefaultApplicationPage[] = "https://www.korvan.example/";
inline constexpr char DonationPageCard[] = "https://www.korvan.example/donate/card/";
inline constexpr char DonationPageTransfer[] = "https://www.korvan.example/donate/bank-transfer/";

// Projects this program is built with, credited on the thanks page.
inline constexpr char QtWebSite[] = "https://www.qt.io/";
inline constexpr char CMakeWebSite[] = "https://cmake.org/";
inline constexpr char GoogleTestWebSite[] = "https://github.com/google/googletest";

struct TNamedAddress {
    const char* Name;
    const char* Address;
};

// The maker's other programs.
inline constexpr TNamedAddress OtherSoftware[] = {
    {"Korvan Notepad", "https://www.korvan.example/software/notepad/"},
    {"Korvan Notepad Portable", "https://www.korvan.example/software/notepad-portable/"},
    {"Korvan Screen Ruler", "https://www.korvan.example/software/screen-ruler/"},
    {"Korvan Colour Picker", "https://www.korvan.example/software/colour-picker/"},
    {"Korvan Hash Check", "https://www.korvan.example/software/hash-check/"},
    {"Korvan Batch Rename", "https://www.korvan.example/software/batch-rename/"},
    {"Korvan Clipboard Keeper", "https://www.korvan.example/software/clipboard-keeper/"},
    {"Korvan Kitchen Timer", "https://www.korvan.example/software/kitchen-timer/"},
};

// ZELITODO_UPDATE_URL replaces the update address, for packagers and tests.
inline QString UpdateAddress() {
    const QString overridden = qEnvironmentVariable("ZELITODO_UPDATE_URL");
    return overridden.isEmpty() ? QString::fromLatin1(UpdateFile) : overridden;
}

}  // namespace Addresses
