/*
 * Registers type libraries and reads the registry back for two cases. When the id and version
 * match the library that the module announces, the entries come from its description; otherwise
 * they come from the arguments of the call. Both tests use the same library id, so each removes
 * its own version at the end.
 */
#include <gtest/gtest.h>

#include "com/TypeLib.h"
#include "win/Registry.h"
#include "zidu/OleFactory.h"

namespace ole_type_lib_test {

constexpr GUID kAnnouncedLib = com::MakeGuid("0A0B0C0D-0000-1111-2222-333344447777");
constexpr GUID kAnnouncedIid = com::MakeGuid("0A0B0C0D-0000-1111-2222-333344448888");
constexpr com::TypeDescription kTypes[] = {
    {kAnnouncedIid, TKIND_DISPATCH, u"_DSample", nullptr, 0, {}, {}},
};
// Version 2.1 decides which case applies: the first test asks for exactly this version and the
// second for 3.0.
constexpr com::TypeLibDescription kLibrary{
    kAnnouncedLib, 2, 1, 0, LIBFLAG_FCONTROL, u"SampleLib", u"Sample controls", nullptr, kTypes};
// The test program announces its library, as a control module does.
const com::ModuleTypeLib announcement(kLibrary);

std::u16string ReadDefault(const std::u16string& path) {
  WCHAR data[512] = {};
  LONG size = sizeof data;
  if (RegQueryValueW(HKEY_CLASSES_ROOT, path.c_str(), data, &size) != ERROR_SUCCESS) {
    return u"<none>";
  }
  return data;
}

TEST(OleTypeLib, RegistersTheLibraryTheModuleAnnounces) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  // The last argument loses to the announced description, so the key below reads "Sample controls"
  // and not "ignored".
  ASSERT_TRUE(AfxOleRegisterTypeLib(AfxGetInstanceHandle(), kAnnouncedLib, 2, 1, u"ignored"));
  const std::u16string key = u"TypeLib\\{0A0B0C0D-0000-1111-2222-333344447777}\\2.1";
  EXPECT_EQ(ReadDefault(key), u"Sample controls");
  // The flags come from the description too: LIBFLAG_FCONTROL has the value 2.
  EXPECT_EQ(ReadDefault(key + u"\\FLAGS"), u"2");
  EXPECT_EQ(ReadDefault(key + u"\\0\\win32"), AfxGetModuleFileName().str());

  // The registration leads back to the library the module describes.
  ITypeLib* lib = nullptr;
  // Asks for 2.0 in locale 0x411 although 2.1 is registered for locale 0. A higher minor version
  // and the neutral locale both satisfy the request.
  ASSERT_EQ(LoadRegTypeLib(kAnnouncedLib, 2, 0, 0x411, &lib), S_OK);
  ITypeInfo* info = nullptr;
  EXPECT_EQ(lib->GetTypeInfoOfGuid(kAnnouncedIid, &info), S_OK);
  info->Release();
  lib->Release();

  ASSERT_TRUE(AfxOleUnregisterTypeLib(kAnnouncedLib, 2, 1));
  EXPECT_EQ(ReadDefault(u"TypeLib\\{0A0B0C0D-0000-1111-2222-333344447777}"), u"<none>");
  // The module still announces the library, but loading goes by the registry, where the entry is
  // gone.
  EXPECT_EQ(LoadRegTypeLib(kAnnouncedLib, 2, 0, 0, &lib), TYPE_E_LIBNOTREGISTERED);
}

TEST(OleTypeLib, OtherVersionIsRegisteredFromTheArguments) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  ASSERT_TRUE(AfxOleRegisterTypeLib(AfxGetInstanceHandle(), kAnnouncedLib, 3, 0, u"Third"));
  const std::u16string key = u"TypeLib\\{0A0B0C0D-0000-1111-2222-333344447777}\\3.0";
  EXPECT_EQ(ReadDefault(key), u"Third");
  // No description applies to version 3.0, so no flags are known and 0 is written.
  EXPECT_EQ(ReadDefault(key + u"\\FLAGS"), u"0");
  ASSERT_TRUE(AfxOleUnregisterTypeLib(kAnnouncedLib, 3, 0));
}

}  // namespace ole_type_lib_test
