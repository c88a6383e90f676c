// Stand-in of the outside parts control {789B4EA3-0770-11CF-96DA-0020AFD806F4}:
// an automation object that reads a parts library file (PartsFile.h) and
// answers the parts commands' dispatch ids.
//
// Its IDispatch is also IPartsControl, through which tests look at it.
// Property 1 (text) is the file the control works on, as a Windows path;
// putting it reads the file, and each member below answers from what was
// read. Members whose first argument is the error cell (a 32-bit integer
// by reference) put 0 there on success, else one of the error codes below,
// and then answer the empty value of their type:
//   53 get              the file's title
//   56 get / put        the current part number
//   59 get (path)       the format index of that file
//   71 (part, name)     the part's name, into the second argument when it
//                       is a text by reference
//   73 get (part, entry, kind)  the name of the part's entry (from 1) when
//                       it is a macro of kind, else empty
//   74 (part)           the number of macro entries of the part
//   75 get (part, entry, kind)  the text of that entry, as 73
//   40 (kind, part)     TRUE when the part has a macro of kind (3 paste)
//   44 (part, kind)     non-zero when the part's paste macro may not run
//   58 get (kind, part) the text of the part's first macro of kind
//   47 (kind, part)     0 when that text is in the old dialect, else 1
//   32 (part, name)     renames the part and writes the file
//   27 (part)           TransferPart: with ControlMode (14) 4, replaces the
//                       figures of the work page set's page with the part's;
//                       else makes it the current part
//   76 (path)           converts the old parts file at path into one of the
//                       same title with the extension ".ptm" beside it
// Without an error cell: 49 (path) answers -1 when that file is no
// readable parts file, else 0; 29 (n) asks for a redraw (counted); 17
// (four block handles) AttachWorkPageSet answers TRUE and keeps the page
// set unless a handle is 0; 18 (page) SetWorkPage keeps the page the
// figures go to; 21 SetWorkPageNumbers is taken and not needed. Any
// other property put is kept and given back by its get, as a standard
// control keeps its settings.
#pragma once

#include <string>
#include <vector>

#include "com/Dispatch.h"

namespace outside {

inline constexpr CLSID kPartsControlClsid = com::MakeGuid("789B4EA3-0770-11CF-96DA-0020AFD806F4");

// The control's own error codes (the error cell).
// No parts file is set, or it does not exist.
inline constexpr LONG kPartsFileMissing = 0x02010E9B;
// The file exists but is not a whole parts file.
inline constexpr LONG kPartsFileBroken = 0x02010E9C;
// A file could not be written.
inline constexpr LONG kPartsFileNotWritten = 0x02010F86;
// The part number is not one of the file's parts.
inline constexpr LONG kNoSuchPart = 0x02010EA2;
// The stand-in's own: no work page set was attached, or the figure store
// refused the part's figures there (that page is then left empty).
inline constexpr LONG kWorkPageSetRefused = 0x02010EA3;

struct IPartsControl : IDispatch {
  // The file property 1 holds (as put).
  virtual std::u16string File() = 0;
  // How many redraws were asked for (dispatch 29).
  virtual ULONG RedrawCount() = 0;
  // The short value put on property id without index, or -1 when none.
  virtual LONG ShortProperty(DISPID id) = 0;

 protected:
  ~IPartsControl() = default;
};
inline constexpr IID IID_IPartsControl = com::MakeGuid("6C2F5D40-8B4E-4F22-A062-3E1B7C8D9F01");

// Registers the parts control's class object in this process for the
// object's lifetime; the controls it made stay reachable.
class PartsControlClass {
 public:
  PartsControlClass();
  ~PartsControlClass();
  PartsControlClass(const PartsControlClass&) = delete;
  PartsControlClass& operator=(const PartsControlClass&) = delete;

  // The controls made so far, oldest first (each AddRef'd by this object).
  const std::vector<IPartsControl*>& Made() const { return made_; }

 private:
  class Factory;
  DWORD cookie_ = 0;
  std::vector<IPartsControl*> made_;
};

}  // namespace outside
