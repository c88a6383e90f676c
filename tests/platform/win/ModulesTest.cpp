/*
 * Checks the Win32-style module calls against shared libraries built beside the test program:
 * loading by path or bare name, finding entries by name or ordinal, reading resources, and loading
 * a file as data only. Loaded modules are counted across the whole process, so a test that expects
 * GetModuleHandleW to find nothing relies on earlier tests having freed what they loaded. Error
 * codes are read straight after the failing call, often with SetLastError(0) before it so an old
 * code can't pass for a new one.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "TestSupport.h"
#include "win/Modules.h"
#include "win/Paths.h"
#include "win/Resources.h"
#include "win/Text.h"

namespace {

using AnswerFn = int (*)();
using SelfFn = HMODULE (*)();

// Names the module by its Windows file name. The file on disk is libbwtestmodule.so, so a load by
// this path also checks that "name.dll" is turned into "libname.so".
std::u16string ModulePathInBin() {
  return win::WindowsPathFromLinux(testsupport::BinDir()) + u"\\bwtestmodule.dll";
}

TEST(Modules, LoadByWindowsPathCallAndFree) {
  HMODULE module = LoadLibraryW(ModulePathInBin().c_str());
  ASSERT_NE(module, nullptr);
  auto answer = reinterpret_cast<AnswerFn>(GetProcAddress(module, "BwTestModuleAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  auto self = reinterpret_cast<SelfFn>(GetProcAddress(module, "BwTestModuleSelf"));
  // The entry reports the handle the module knows itself by, which has to be the one the loader
  // gave out.
  EXPECT_EQ(self(), module);
  EXPECT_EQ(GetProcAddress(module, "NoSuchEntry"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(module));
  // One load and one free bring the count to zero. GetModuleHandleW adds no reference, so asking
  // leaves nothing to free.
  EXPECT_EQ(GetModuleHandleW(ModulePathInBin().c_str()), nullptr);
}

TEST(Modules, OrdinalsAreLookedUpInTheModulesOwnTable) {
  HMODULE module = LoadLibraryW(u"bwtestmodule.dll");
  ASSERT_NE(module, nullptr);
  // MAKEINTRESOURCEA puts the number 7 into the pointer itself, so GetProcAddress has to tell an
  // ordinal from a name without reading through it.
  auto answer = reinterpret_cast<AnswerFn>(GetProcAddress(module, MAKEINTRESOURCEA(7)));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(9)),
            GetProcAddress(module, "BwTestModuleSelf"));
  // Ordinals 7 and 9 exist, so 8 is a gap between them and 10 lies past the last one tried.
  // Ordinal 0 arrives as a null pointer.
  for (WORD missing : {0, 8, 10}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCEA(missing)), nullptr) << missing;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  }
  // The program offers no ordinals of its own.
  EXPECT_EQ(GetProcAddress(GetModuleHandleW(nullptr), MAKEINTRESOURCEA(7)), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST(Modules, BareNameIsFoundBesideTheProgramAndNameCaseIsIgnored) {
  HMODULE module = LoadLibraryW(u"BWTESTMODULE.DLL");
  ASSERT_NE(module, nullptr);
  // Without an extension ".dll" is assumed, so this reaches the same module and takes a second
  // reference, which needs its own FreeLibrary.
  HMODULE again = LoadLibraryA("bwtestmodule");
  EXPECT_EQ(again, module);
  EXPECT_EQ(GetModuleHandleW(u"bwtestmodule.dll"), module);
  FreeLibrary(again);
  EXPECT_EQ(GetModuleHandleW(u"bwtestmodule.dll"), module);  // still one reference
  FreeLibrary(module);
}

// A library planted in the working directory (where a document may lie) is
// never found by a bare name, not even when the configured path names the
// working directory relatively.
TEST(Modules, BareNameIsNeverLookedUpInTheWorkingDirectory) {
  namespace fs = std::filesystem;
  const fs::path planted = fs::temp_directory_path() / ("bwplanted-" + std::to_string(getpid()));
  fs::create_directories(planted);
  // A copy of a loadable library under a name not used beside the program: if the load fails, it
  // is because the file wasn't found, not because it is unusable.
  fs::copy_file(fs::path(testsupport::BinDir()) / "libbwtestmodule.so", planted / "libbwplanted.so",
                fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(planted);
  const char* oldPath = std::getenv("BW_LIBRARY_PATH");
  // Copied because setenv may invalidate the pointer getenv returned.
  const std::string kept = oldPath ? oldPath : "";
  // Read as a colon-separated list this holds a dot, an empty entry and a relative name, three
  // ways in which the working directory could slip into the search.
  setenv("BW_LIBRARY_PATH", ".::bwplanted", 1);

  SetLastError(0);
  HMODULE module = LoadLibraryW(u"bwplanted.dll");
  // Saved now, since the clean-up calls below may change the last error. The expectations wait
  // until environment, directory and files are restored.
  const DWORD error = GetLastError();

  if (oldPath) {
    setenv("BW_LIBRARY_PATH", kept.c_str(), 1);
  } else {
    unsetenv("BW_LIBRARY_PATH");
  }
  fs::current_path(previous);
  if (module) FreeLibrary(module);
  fs::remove_all(planted);
  EXPECT_EQ(module, nullptr);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST(Modules, MissingModuleFails) {
  SetLastError(0);
  EXPECT_EQ(LoadLibraryW(u"no_such_module.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // A made-up handle must be refused rather than followed as a pointer.
  EXPECT_FALSE(FreeLibrary(reinterpret_cast<HMODULE>(0x1000)));
}

TEST(Modules, ModuleFileNameIsAWindowsPath) {
  HMODULE module = LoadLibraryW(ModulePathInBin().c_str());
  ASSERT_NE(module, nullptr);
  WCHAR name[1024];
  DWORD n = GetModuleFileNameW(module, name, 1024);
  EXPECT_EQ(std::u16string(name, n), ModulePathInBin());
  WCHAR tiny[4];
  // When the path doesn't fit, the result is the buffer size, here 4: three units of the path and
  // the NUL.
  EXPECT_EQ(GetModuleFileNameW(module, tiny, 4), 4u);
  EXPECT_EQ(tiny[3], u'\0');
  FreeLibrary(module);
}

TEST(Modules, ResourcesOfALoadedModule) {
  HMODULE module = LoadLibraryW(ModulePathInBin().c_str());
  ASSERT_NE(module, nullptr);
  WCHAR text[64];
  EXPECT_EQ(LoadStringW(module, 7, text, 64), 7);
  EXPECT_EQ(std::u16string(text), u"図形モジュール");
  // Strings are stored in blocks of 16, numbered from 1: 300 / 16 = 18, so string 300 sits in
  // block 19.
  EXPECT_EQ(LoadStringW(module, 300, text, 64), 8);
  EXPECT_EQ(std::u16string(text), u"block 19");
  // Id 8 shares block 1 with id 7 but has no text, which gives 0.
  EXPECT_EQ(LoadStringW(module, 8, text, 64), 0);
  // Truncation keeps max - 1 units and the NUL.
  EXPECT_EQ(LoadStringW(module, 7, text, 3), 2);
  EXPECT_EQ(std::u16string(text), u"図形");
  // max 0 hands out the read-only text itself.
  const WCHAR* direct = nullptr;
  // With size 0 the buffer argument is taken as the address of a pointer. The text it receives
  // needn't end in a NUL, so the length 7 is used below.
  EXPECT_EQ(LoadStringW(module, 7, reinterpret_cast<LPWSTR>(&direct), 0), 7);
  EXPECT_EQ(std::u16string(direct, 7), u"図形モジュール");
  char ansi[64];
  // The ANSI count is in bytes: seven characters of two bytes each.
  EXPECT_EQ(LoadStringA(module, 7, ansi, 64), 14);
  EXPECT_EQ(win::AnsiToWide(ansi), u"図形モジュール");

  HRSRC raw = FindResourceW(module, u"greeting", RT_RCDATA);
  ASSERT_NE(raw, nullptr);
  ASSERT_EQ(SizeofResource(module, raw), 4u);
  EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(module, raw))), 3),
            "raw");
  EXPECT_EQ(FindResourceW(module, u"other", RT_RCDATA), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));

  // Without a language the first stored one is found; with one, only that.
  struct Case {
    std::optional<WORD> language;
    const char* text;
  };
  const Case cases[] = {
      {std::nullopt, "en"},
      {MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), "ja"},
      {MAKELANGID(0x09, SUBLANG_DEFAULT), "en"},
      {MAKELANGID(0x07, SUBLANG_DEFAULT), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language.value_or(0));
    // The two calls take type and name in opposite order.
    HRSRC found = c.language ? FindResourceExW(module, RT_RCDATA, MAKEINTRESOURCEW(5), *c.language)
                             : FindResourceW(module, MAKEINTRESOURCEW(5), RT_RCDATA);
    if (!c.text) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_LANG_NOT_FOUND));
      continue;
    }
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(static_cast<const char*>(LockResource(LoadResource(module, found))), c.text);
  }
  // The sublanguage sits above the low ten bits: (1 << 10) | 0x11 = 1041.
  EXPECT_EQ(MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT), 1041);
  FreeLibrary(module);
  // Unloading takes the module's resources away with it.
  EXPECT_EQ(LoadStringW(module, 7, text, 64), 0);
}

}  // namespace

namespace {

std::u16string DataModulePath() {
  return win::WindowsPathFromLinux(testsupport::BinDir()) + u"\\bwtestdatamodule.dll";
}

}  // namespace

TEST(ModulesAsDataFiles, ResourcesAreFoundWithoutRunningTheModule) {
  // Cleared first, so that finding it set after the load can only mean the module's code ran.
  unsetenv("BW_TEST_DATA_MODULE_RAN");
  HMODULE module = LoadLibraryExW(DataModulePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  // The low bit marks a data file's handle, so it can't be used directly as an address.
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(module) & 1, 1u) << "a data file's handle";
  EXPECT_EQ(std::getenv("BW_TEST_DATA_MODULE_RAN"), nullptr) << "its code ran";
  WCHAR text[32];
  ASSERT_EQ(LoadStringW(module, 5, text, 32), 6);
  EXPECT_EQ(std::u16string(text), u"データ文字列");
  EXPECT_EQ(GetProcAddress(module, "BwTestModuleAnswer"), nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  // String 5 lies in block 1, so this lookup had something to find until the handle was freed.
  EXPECT_EQ(FindResourceW(module, MAKEINTRESOURCEW(1), RT_STRING), nullptr) << "freed";
  EXPECT_FALSE(FreeLibrary(module));
}

TEST(ModulesAsDataFiles, EachLoadIsItsOwnAndAnsiNamesWork) {
  HMODULE first = LoadLibraryExA("bwtestdatamodule.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  HMODULE second = LoadLibraryExW(u"BWTESTDATAMODULE.DLL", nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  // Loading as code gives the same handle again, but each data load gets a separate one with its
  // own lifetime.
  EXPECT_NE(first, second);
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_NE(FindResourceW(second, MAKEINTRESOURCEW(1), RT_STRING), nullptr)
      << "freeing one load leaves the other";
  EXPECT_TRUE(FreeLibrary(second));
}

TEST(ModulesAsDataFiles, AModuleWithCodeIsReadAsData) {
  HMODULE data = LoadLibraryExW(ModulePathInBin().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(GetModuleHandleW(u"bwtestmodule.dll"), nullptr) << "not loaded as code";
  WCHAR text[16];
  EXPECT_EQ(LoadStringW(data, 7, text, 16), 7);
  EXPECT_EQ(std::u16string(text), u"図形モジュール");
  FreeLibrary(data);
}

TEST(ModulesAsDataFiles, MissingOrForeignFilesFail) {
  namespace fs = std::filesystem;
  SetLastError(0);
  EXPECT_EQ(LoadLibraryExW(u"no_such_module.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

  const fs::path dir = fs::temp_directory_path() / ("bwdatafile-" + std::to_string(getpid()));
  fs::create_directories(dir);
  // Not an ELF file, and an ELF header whose section table lies past the end.
  {
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // load.
    std::ofstream(dir / "libbwtext.so") << "MZ not a module";
    std::string elf(64, '\0');
    // The literal is split because E and F are hex digits and would be read as part of the \x7F
    // escape. The byte 2 marks a 64-bit file.
    elf.replace(0, 5,
                "\x7F"
                "ELF\x02");
    // As the low byte this makes the offset 127, already past the 64 bytes of the file; three
    // entries of 64 bytes would reach to 319.
    elf[40] = '\x7F';  // e_shoff far past the file
    elf[58] = 64;      // e_shentsize
    elf[60] = 3;       // e_shnum
    std::ofstream(dir / "libbwcut.so", std::ios::binary) << elf;
  }
  const std::u16string folder = win::WindowsPathFromLinux(dir.string());
  for (const char16_t* name : {u"\\bwtext.dll", u"\\bwcut.dll"}) {
    SetLastError(0);
    EXPECT_EQ(LoadLibraryExW((folder + name).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE), nullptr);
    // Both files are found, so the error must speak of their format, not of a missing module.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_FORMAT));
  }
  fs::remove_all(dir);
}
