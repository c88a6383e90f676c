// The pages of the current document, its current page, its page setup, the
// process-wide collection of named drawing page setups and the document's
// slide-show setup. Each constructor binds at once; the proxies bound
// through a temporary proxy of the document (or of the page collection)
// follow ComponentBinding.h with autoRelease kept for an unusable object.
#pragma once

#include <cstdint>

#include "ComponentBinding.h"
#include "ScriptObjectProxy.h"

namespace core {

// The document's page collection ("Pages" with its optional argument
// omitted), walked through "_NewEnum" (GetNewEnum). The page arguments
// ("Item", "Insert", "Delete", "Move", "Copy") are passed as the caller
// built them: page numbers 1 to 99 are normal pages, numbers below 1
// background pages.
#define BW_PAGES_MEMBERS(X)                    \
  X(Item, Method, kObject, kAny)               \
  X(Current, Get, kObject)                     \
  X(Insert, Method, kNone, kAny, kLong)        \
  X(Delete, Method, kNone, kAny, kLong, kBool) \
  X(Move, Method, kNone, kAny, kAny, kAny)     \
  X(Copy, Method, kNone, kAny, kAny, kAny, kBool, kLong)
class CPagesProxy : public CScriptCollectionProxy {
 public:
  CPagesProxy();
  BW_PAGES_MEMBERS(BW_PROXY_MEMBER)
};

// One page: its planes (texts of plane letters), index, assist-line groups
// and the animated-GIF frame values, which a page gives as 32-bit values.
#define BW_PAGE_MEMBERS(X)                                   \
  X(InputPlane, GetPut, kText)                               \
  X(ViewPlane, GetPut, kText)                                \
  X(SelectPlane, GetPut, kText)                              \
  X(ViewBackPages, GetPut, kText)                            \
  X(Index, Get, kShort)                                      \
  X(DrawAssistLineGroup, Get, kLong)                         \
  X(DrawAssistLineGroupNumber, Method, kNone, kBool, kShort) \
  X(AGifWidth, Get, kLong)                                   \
  X(AGifHeight, Get, kLong)                                  \
  X(AGifXPOS, Get, kLong)                                    \
  X(AGifYPOS, Get, kLong)                                    \
  X(AGifDelay, Get, kLong)
class CPageProxy : public CScriptObjectProxy {
 public:
  // The document's current page (the page collection's "Current").
  CPageProxy() { AttachCurrentPage(); }
  // Takes over one reference of a page the caller got from the
  // collection's "Item" (which may be null).
  explicit CPageProxy(IScriptObject* page) : CScriptObjectProxy(page) {}
  BW_PAGE_MEMBERS(BW_PROXY_MEMBER)

 private:
  void AttachCurrentPage();
};

// A document's page setup: its name, its text drawing style (a record, as
// any value), the units of its dialog and its settings as a byte block.
#define BW_PAGE_SETUP_MEMBERS(X)           \
  X(Name, Get, kText)                      \
  X(TextDrawingStyle, GetPutValue)         \
  X(xbwDialogMarginUnit, GetPut, kShort)   \
  X(xbwDialogCharSizeUnit, GetPut, kShort) \
  X(xbwDialogSpacingUnit, GetPut, kShort)  \
  X(xbwBinaryData, GetBytes)
class CPageSetupProxy : public CScriptObjectProxy {
 public:
  // The current document's page setup, through the path
  // "Document.PageSetup" (which reports its own failures and gives null).
  CPageSetupProxy() { AttachDocumentPageSetup(); }
  // Takes over one reference of pageSetup (which may be null).
  explicit CPageSetupProxy(IScriptObject* pageSetup) : CScriptObjectProxy(pageSetup) {}
  BW_PAGE_SETUP_MEMBERS(BW_PROXY_MEMBER)

  // Member "PageNumberPosition" of the record "TextDrawingStyle" as a
  // 16-bit value; 0 when it cannot be read.
  int16_t GetPageNumberPosition() const;

 private:
  void AttachDocumentPageSetup();
};

// The process-wide collection of named drawing page setups
// (GetPageSetupsObject); Next walks it.
#define BW_PAGE_SETUPS_MEMBERS(X) \
  X(Item, Method, kObject, kText) \
  X(Add, Method, kObject, kText)  \
  X(Delete, Method, kBool, kText) \
  X(Load, Method, kLong, kText)   \
  X(Save, Method, kLong, kText)
class CPageSetupsProxy : public CScriptCollectionProxy {
 public:
  CPageSetupsProxy();
  BW_PAGE_SETUPS_MEMBERS(BW_PROXY_MEMBER)
};

// The document's slide-show setup: the show's look and transition effects,
// its running state ("IsSlideMode", "InputMode" 1 and 2 while it runs) and
// the methods that start, end and refresh it.
#define BW_SLIDE_SETUP_MEMBERS(X)                  \
  X(BackgroundColor, GetPut, kLong)                \
  X(IsSlideMode, Get, kBool)                       \
  X(InputMode, GetPut, kLong)                      \
  X(DisplayType, Get, kLong)                       \
  X(EffectType, GetPut, kLong)                     \
  X(EffectFramesCount, GetPut, kLong)              \
  X(EffectCompleteTime, GetPut, kLong)             \
  X(EffectCount, Get, kLong)                       \
  X(MarkerType, GetPut, kLong)                     \
  X(MarkerSize, GetPut, kLong)                     \
  X(MarkerColor, GetPut, kLong)                    \
  X(BackgroundType, GetPut, kLong)                 \
  X(Gradation, Get, kObject)                       \
  X(BitmapArrangeType, GetPut, kLong)              \
  X(BitmapPathName, GetPut, kText)                 \
  X(BaseColorWhite, GetPut, kBool)                 \
  X(xbwRunAnimation, GetPut, kBool)                \
  X(EnterSlideMode, Method, kBool, kShort)         \
  X(ExitSlideMode, Method, kBool)                  \
  X(EffectName, Method, kText, kLong)              \
  X(xbwEffectNumberToDefine, Method, kLong, kLong) \
  X(ApplyNow, Method, kNone)
class CSlideSetupProxy : public CScriptObjectProxy {
 public:
  CSlideSetupProxy();
  BW_SLIDE_SETUP_MEMBERS(BW_PROXY_MEMBER)
};

}  // namespace core
