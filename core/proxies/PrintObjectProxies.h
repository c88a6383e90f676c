// Proxies over the macro engine's paper-information collection, one paper
// of it, and the printer-setup object. Unlike the proxies by name, these
// reach every member by its dispatch id (get 2, put 4, method 1) and never
// look a name up. Nothing is guarded: errors pass to the caller.
#pragma once

#include <cstdint>

#include "ProxyMembers.h"
#include "bwpre/ScriptObject.h"
#include "win/WinTypes.h"

namespace core {

// Size of the printer paper information PaperNameOfInfo reads.
inline constexpr uint32_t kPrinterPaperInfoBytes = 256;

// A shared object reached by dispatch id; it holds one reference, released
// when the proxy ends.
class CDispIdProxy {
 public:
  ~CDispIdProxy();
  CDispIdProxy(const CDispIdProxy&) = delete;
  CDispIdProxy& operator=(const CDispIdProxy&) = delete;

  IScriptObject* Object() const { return object_; }

 protected:
  // Takes over one reference of object; an unusable object is released
  // and the proxy holds nothing.
  explicit CDispIdProxy(IScriptObject* object);
  IScriptObject* ProxyTarget() const { return object_; }

 private:
  IScriptObject* object_;
};

// The paper-information collection: the count, items by 1-based index or
// by name, adding a paper, the collection's last error code, and the paper
// name that a block of printer paper information describes.
#define BW_PAPER_INFORMATIONS_MEMBERS(X) \
  X(Count, 1, Get, kLong)                \
  X(Item, 2, Method, kObject, kAny)      \
  X(Add, 3, Method, kObject, kAny, kAny) \
  X(LastErrorCode, 7, Get, kLong)        \
  X(PaperNameOfInfo, 8, Method, kText, kBytes)
class CPaperInformationsProxy : public CDispIdProxy {
 public:
  // The process's collection (GetPaperInformations); no item held.
  CPaperInformationsProxy();
  // Releases the held item when one is set.
  ~CPaperInformationsProxy();

  // The item the caller keeps with the collection (released at the end).
  IScriptObject*& HeldItem() { return item_; }

  BW_PAPER_INFORMATIONS_MEMBERS(BW_PROXY_ID_MEMBER)

 private:
  IScriptObject* item_ = nullptr;
};

// The printer-setup object: the printers (an array value), the current
// printer and its type, location and copies limit, its property dialog,
// the notifications of changed system settings and device mode, and the
// print options record.
#define BW_PRINTER_SETUP_MEMBERS(X)              \
  X(Printers, 3, GetValue)                       \
  X(CurrentPrinter, 4, GetPut, kText)            \
  X(PrinterType, 5, Get, kText)                  \
  X(PrinterLocation, 6, Get, kText)              \
  X(MaxCopies, 7, Get, kLong)                    \
  X(ShowProperties, 8, Method, kNone)            \
  X(SystemSettingsChanged, 9, Method, kNone)     \
  X(DeviceModeChanged, 10, Method, kNone, kText) \
  X(PrintOptions, 11, Put, kAny)
class CPrinterSetupProxy : public CDispIdProxy {
 public:
  // The process's printer-setup object (GetPrinterSetup).
  CPrinterSetupProxy();

  BW_PRINTER_SETUP_MEMBERS(BW_PROXY_ID_MEMBER)
};

// The text a printer label shows when no printer can be read.
inline constexpr char16_t kNoPrinterText[] = u"ﾌﾟﾘﾝﾀが選択されていません";
// Writes the current printer's name into the window (a label of the print
// dialogs) and answers 0; when the name cannot be read the window shows
// kNoPrinterText instead and the run-time error code is answered.
int32_t SetPrinterNameText(HWND target);

// One paper of the collection (lengths in millimetres). Each limit pair
// holds the two bounds the dialogs allow, in the object's own order.
#define BW_PAPER_INFORMATION_MEMBERS(X)       \
  X(Group, 1, Get, kLong)                     \
  X(Name, 2, GetPut, kText)                   \
  X(SheetKind, 3, GetPut, kLong)              \
  X(Direction, 4, GetPut, kLong)              \
  X(Width, 5, GetPut, kDouble)                \
  X(Length, 6, GetPut, kDouble)               \
  X(PaperType, 7, GetPut, kLong)              \
  X(SealsAcross, 8, GetPut, kLong)            \
  X(SealsDown, 9, GetPut, kLong)              \
  X(SealSpacingX, 10, GetPut, kDouble)        \
  X(SealSpacingY, 11, GetPut, kDouble)        \
  X(TackMarginTop, 12, GetPut, kDouble)       \
  X(TackMarginBottom, 13, GetPut, kDouble)    \
  X(TackMarginLeft, 14, GetPut, kDouble)      \
  X(TackMarginRight, 15, GetPut, kDouble)     \
  X(Measure16, 16, Get, kDouble)              \
  X(Measure17, 17, Get, kDouble)              \
  X(RawValue18, 18, GetValue)                 \
  X(WidthLimit1, 19, Get, kDouble)            \
  X(WidthLimit2, 20, Get, kDouble)            \
  X(LengthLimit1, 21, Get, kDouble)           \
  X(LengthLimit2, 22, Get, kDouble)           \
  X(SealsAcrossLimit1, 23, Get, kLong)        \
  X(SealsAcrossLimit2, 24, Get, kLong)        \
  X(SealsDownLimit1, 25, Get, kLong)          \
  X(SealsDownLimit2, 26, Get, kLong)          \
  X(SealSpacingXLimit1, 27, Get, kDouble)     \
  X(SealSpacingXLimit2, 28, Get, kDouble)     \
  X(SealSpacingYLimit1, 29, Get, kDouble)     \
  X(SealSpacingYLimit2, 30, Get, kDouble)     \
  X(TackMarginTopLimit1, 31, Get, kDouble)    \
  X(TackMarginTopLimit2, 32, Get, kDouble)    \
  X(TackMarginBottomLimit1, 33, Get, kDouble) \
  X(TackMarginBottomLimit2, 34, Get, kDouble) \
  X(TackMarginLeftLimit1, 35, Get, kDouble)   \
  X(TackMarginLeftLimit2, 36, Get, kDouble)   \
  X(TackMarginRightLimit1, 37, Get, kDouble)  \
  X(TackMarginRightLimit2, 38, Get, kDouble)  \
  X(Remove, 39, Method, kLong)
class CPaperInformationProxy {
 public:
  // As Attach.
  CPaperInformationProxy(IScriptObject* item, BOOL autoRelease) { Attach(item, autoRelease); }
  ~CPaperInformationProxy();
  CPaperInformationProxy(const CPaperInformationProxy&) = delete;
  CPaperInformationProxy& operator=(const CPaperInformationProxy&) = delete;

  // Keeps item when it is usable (else nothing) and the flag; with the flag
  // set the proxy owns one reference (an unusable item's is released at
  // once). The item held before is released first when it was owned.
  void Attach(IScriptObject* item, BOOL autoRelease);

  IScriptObject* Object() const { return object_; }
  BOOL AutoRelease() const { return autoRelease_; }

  BW_PAPER_INFORMATION_MEMBERS(BW_PROXY_ID_MEMBER)

 private:
  IScriptObject* ProxyTarget() const { return object_; }
  void Detach();

  IScriptObject* object_ = nullptr;
  BOOL autoRelease_ = FALSE;
};

}  // namespace core
