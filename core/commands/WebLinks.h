// Web pages and files opened in the user's programs through the shell, the
// addresses the user may set under the maker's common settings
// ("Common\HomePageURL", one text value per link), and the look-up of the
// sign-up program of the internet disk.
//
// Addresses and paths cross to the shell in the system code page; one that
// cannot be written in it cannot be opened and is reported like a page
// without a program.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// The address or file could not be opened: no program for it, or no
// address set up.
inline constexpr uint32_t kAddressNotOpenedMessage = 0x0203119F;

// The links of the product's pages: the value name under
// "Common\HomePageURL" that replaces the built-in address.
inline constexpr char16_t kProductPageLink[] = u"Dravik11";
inline constexpr char16_t kProductWebServiceLink[] = u"DravikWeb11";
inline constexpr char16_t kWordProcessorPageLink[] = u"HollenWeb11";
inline constexpr char16_t kInternetDiskLink[] = u"DravikIDisk11";
inline constexpr char16_t kInternetDiskSignUpLink[] = u"DravikIDiskSignUp11";

// Opens an address or file with the shell (its default verb, shown
// normally); a program is started with the argument, when one is given, as
// its one parameter, so that a path with blanks stays whole. When the shell
// finds no program for it (31) the failure is reported
// (kAddressNotOpenedMessage). Answers the shell's result (above 32 when
// opened).
intptr_t OpenWithShell(const std::u16string& file, const std::u16string& argument = u"");

// Opens the address set under the value name of "Common\HomePageURL" when
// it holds 1 to 255 bytes, else the built-in address.
void OpenLink(const char16_t* valueName, const char16_t* builtInAddress);
// Opens the address set under the value name of "Common\HomePageURL"; a
// missing key or value is reported (kAddressNotOpenedMessage) and opens
// nothing.
void OpenHomePageEntry(const char16_t* valueName);

// Where the sign-up program of the internet disk is, in path: 2 when the
// program registered under "App Paths" exists, 1 when its set-up program
// ("bnsetup.exe" in the folder of the "Corvane" install-folder value)
// exists, else 0.
inline constexpr size_t kProgramPathBytes = 261;
int FindSiblingProgram(std::u16string& path);

}  // namespace core
