/*
 * Builds the table of natives through which a macro names one of its own functions for a callback
 * slot. One list of Declare entries feeds both the class descriptor and the name-to-slot array, so
 * the two agree in content and order. A call runs the DeclareFunction instance of its entry, which
 * hands the text to SetCallbackSlotName.
 */
#include "AppLibraryNatives.h"

#include <array>

#include "../app/CallbackSlots.h"
#include "../app/CoreIds.h"
#include "shared/DeziClass.h"
#include "shared/ScriptString.h"

namespace core {

namespace {

using shared::Arg;
using shared::DeziMethod;
using shared::DeziName;
using shared::kDeziNone;
using shared::kDeziString;

// The slot is a template argument because the native's signature has no room for it: each slot
// gets its own function.
template <int16_t Slot>
void DeclareFunction(shared::ArgFrame* frame, shared::ScriptValue*) {
  shared::CScriptString name;
  frame->GetStringArg(0, name);
  SetCallbackSlotName(Slot, name.Text());
}

// Slots 0 and 1 each stand under two names, so a declaration through either name replaces the one
// made through the other.
template <DeziName Name, int16_t Slot>
struct Declare : DeziMethod<Name, kDeziNone, &DeclareFunction<Slot>, Arg(kDeziString)> {
  static constexpr int16_t kSlot = Slot;
};

template <typename... Natives>
struct AppLibraryTables {
  using Tables = shared::DeziObjectClass<IID_BWAppLibrary, Natives...>;
  // Expands the same pack as Tables; a new Declare entry appears in both without further edits.
  static constexpr std::array<DeclareFunctionNative, sizeof...(Natives)> declared = {
      DeclareFunctionNative{Natives::kName, Natives::kSlot}...};
};

using AppLibrary =
    AppLibraryTables<Declare<u"APLIB_REGDECLAREFUNCTION_QUERYSYSTEMREGDATA", 0>,
                     Declare<u"APLIB_REGDECLAREFUNCTION_QUERYSYSTEMREGDATAARRAY", 0>,
                     Declare<u"APLIB_REGDECLAREFUNCTION_QUERYDIALOGREGDATA", 1>,
                     Declare<u"APLIB_REGDECLAREFUNCTION_QUERYDIALOGREGDATAARRAY", 1>,
                     Declare<u"APLIB_DLGDECLAREFUNCTION_CONVERTDIALOGNAME", 2>,
                     Declare<u"APLIB_DLGDECLAREFUNCTION_CONVERTPROJECTNAME", 3>,
                     Declare<u"APLIB_SLDECLAREFUNCTION_CLICKGADGET", 4>,
                     Declare<u"APLIB_HLPDECLAREFUNCTION_CONVERTFILEIDTOFILENAME", 5>,
                     Declare<u"APLIB_TBXDECLAREFUNCTION_CHANGEJPRMFONTNAME_CMB", 6>,
                     Declare<u"APLIB_DLGDECLAREFUNCTION_GETFONTSIZELIST", 7>,
                     Declare<u"APLIB_TBXDECLAREFUNCTION_DISPLAYINFOMATION", 8>,
                     Declare<u"APLIB_MNUDECLAREFUNCTION_EXECUTEMENUCOMMAND", 9>,
                     Declare<u"APLIB_COMDECLAREFUNCTION_GETINITIALKEYASSIGN", 10>,
                     Declare<u"APLIB_COMDECLAREFUNCTION_GETINITIALKEYMODE", 11>,
                     Declare<u"APLIB_COMDECLAREFUNCTION_EXECUTEMACRO", 12>,
                     Declare<u"APLIB_REGDECLAREFUNCTION_QUERYSYSTEMREGDATAVALUE", 13>,
                     Declare<u"APLIB_HLINKDECLAREFUNCTION_JUMPFROMHISTORY", 14>,
                     Declare<u"APLIB_TBXDECLAREFUNCTION_FULLSCREENTOOLBOXUSE", 15>>;

}  // namespace

const shared::DeziClassDescriptor& AppLibraryDescriptor() { return AppLibrary::Tables::descriptor; }

// The span views a static constexpr array, so it stays valid for the whole run.
std::span<const DeclareFunctionNative> DeclareFunctionNatives() { return AppLibrary::declared; }

}  // namespace core
