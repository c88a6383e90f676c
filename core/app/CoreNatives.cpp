/*
 * Answers macro calls about the printer, display, help files and closing, and offers the core
 * helpers for paths, numbers, menus and combo boxes. The macro functions take their arguments from
 * the frame and put the answer into the result value. Objects are reached mostly by property and
 * method name through calls that report failure instead of raising it, with a default in place of
 * an unreadable value. Where a conversion can still throw, the exception is caught and the run
 * time's error state cleared, so that the failure does not linger into later macro code.
 */
#include "CoreNatives.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../commands/DocumentCommands.h"
#include "../maclib/FunctionKeyBar.h"
#include "../maclib/MenuService.h"
#include "../proxies/ProcessHandles.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentWindowEvents.h"
#include "FullScreenToolbars.h"
#include "GuardedMembers.h"
#include "InplaceServer.h"
#include "MacroCalls.h"
#include "ObjectCreation.h"
#include "SystemHelpers.h"
#include "win/Handles.h"
#include "win/Window.h"

namespace core {

namespace {

struct HelpFile {
  int32_t id;
  const char16_t* file;
  // Name under which GetInstallFolderPath looks up the folder; it is not a path itself. Ids 2000
  // and 2001 share one.
  const char16_t* folderValue;
};

constexpr HelpFile kHelpFileTable[] = {{1000, u"HOLLEN.HLP", u"HOLLENWIN9"},
                                       {2000, u"PEMROSE.HLP", u"PMRWIN8"},
                                       {2001, u"PMREXCEL.HLP", u"PMRWIN8"},
                                       {3000, u"TILBO.HLP", u"TILBO8"},
                                       {4000, u"DRAVIK11.HLP", u"DRAVIK11"}};

}  // namespace

void DravDocumentRedraw(shared::ArgFrame*, shared::ScriptValue*) {
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  TryCallMethodByName(document.Object(), u"Redraw", nullptr);
}

void DravGetPrinter(shared::ArgFrame*, shared::ScriptValue* result) {
  IScriptObject* printer = nullptr;
  // Whatever is thrown ends here: printer stays null and the macro receives Nothing instead of an
  // error.
  try {
    printer = GetPrinterSetup();
  } catch (...) {
    ScriptErrorCodeFromException(std::current_exception());
    SprClearErrorState();
  }
  shared::MakeObjectValueOrNothing(*result, printer);
  // Gives back the reference obtained from GetPrinterSetup; the result has to hold its own by now.
  if (printer) printer->Release();
}

void DravGetDisplayFullScreen(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetLong(GetDisplayFullScreen());
}

void DravGetVisibleFunctionKey(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetLong(FunctionKeyBarShownFlag() ? 1 : 0);
}

void DravGetAppCloseResult(shared::ArgFrame*, shared::ScriptValue* result) {
  result->SetLong(static_cast<int32_t>(QuitRefusalCode()));
}

// Joins the folder looked up for the id with the file name of its row. For id 2001 and a folder
// C:\Apps the path becomes C:\Apps\PMREXCEL.HLP; an empty folder leaves the bare file name. For an
// unknown id path is not touched.
bool HelpFileOfId(int32_t id, shared::CScriptString& path) {
  for (const HelpFile& row : kHelpFileTable) {
    if (row.id != id) continue;
    shared::CScriptString folder;
    GetInstallFolderPath(shared::CScriptString(row.folderValue), folder);
    std::u16string full(folder.Text());
    // A folder stored without its closing separator still names the file
    // inside it.
    if (!full.empty() && full.back() != u'\\') full += u'\\';
    full += row.file;
    path = shared::CScriptString(full.c_str());
    return true;
  }
  return false;
}

void DravCbHelpConvertFileIdToFileName(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::CScriptString path;
  // An unknown id leaves the result as the caller passed it.
  if (HelpFileOfId(frame->GetLongArg(0), path)) result->InitFromScriptString(path);
}

int32_t IsDocumentObjectDocument() {
  // Without an open document the answer is 0 before the Document object is asked for.
  if (OpenDocumentCount() == 0) return 0;
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  return TryReadBoolean(document.Object(), u"xbwDocObject").value_or(false) ? 1 : 0;
}

int32_t PathExists(const shared::CScriptString& path) {
  std::u16string stripped(path.Text());
  while (!stripped.empty() && stripped.back() == u'\\') stripped.pop_back();
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue answer;
  if (TryCallWith(utility.Object(), u"ExistFile",
                  {shared::ScriptArg::InitWideString(stripped.c_str())}, &answer) != kCallDone) {
    return 0;
  }
  try {
    // Any non-zero answer counts as found, so a true given as -1 also becomes 1.
    return answer.ToLong() != 0 ? 1 : 0;
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

// Writes value with a fixed number of decimals, cut from at most digits significant digits.
// Answers 1, or 0 with the buffer untouched when the digits or the buffer do not suffice.
int FormatFixedPoint(double value, int digits, int decimals, char* buffer, size_t size) {
  if (digits <= 0 || !buffer) return 0;
  // Half a unit of the last decimal is added because the digits are cut off later: 1.996 with 2
  // decimals becomes 2.001 and prints as 2.00.
  if (decimals > 0) value += 0.5 * std::pow(10.0, -decimals);
  int point = 0;
  int negative = 0;
  // Copied into a string at once, since ecvt returns a static buffer that a later call overwrites.
  // point is the position of the decimal point relative to the first digit.
  const std::string significant = ecvt(value, digits, &point, &negative);
  const int integerDigits = point > 0 ? point : 0;
  // A negative point counts the zeros between the decimal point and the first digit. For 0.0042
  // with 4 decimals and 6 digits, ecvt gives 425000 and point -2: two zeros, then the two digits
  // 42, hence 0.0042.
  const int leadingZeros = decimals > 0 ? std::min(decimals, point < 0 ? -point : 0) : 0;
  const int decimalDigits = decimals > 0 ? decimals - leadingZeros : 0;
  // 123.4 with 2 decimals needs 3 + 2 = 5 digits, so digits = 3 is refused.
  if (digits < integerDigits + decimalDigits ||
      significant.size() < static_cast<size_t>(integerDigits + decimalDigits)) {
    return 0;
  }
  std::string text = negative ? "-" : "";
  text += integerDigits > 0 ? significant.substr(0, static_cast<size_t>(integerDigits)) : "0";
  if (decimals > 0) {
    text += '.';
    text.append(static_cast<size_t>(leadingZeros), '0');
    text +=
        significant.substr(static_cast<size_t>(integerDigits), static_cast<size_t>(decimalDigits));
  }
  // size includes the closing zero: 3.14 needs 5 bytes.
  if (text.size() + 1 > size) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}

void ShowPopupMenuAtClient(int32_t menuNumber) {
  constexpr int32_t kPopupAlignment = 1;
  constexpr int32_t kPopupFlag = 2;
  constexpr int32_t kInsideClientArea = 1;
  IScriptObject* found = nullptr;
  GetMenuObject(shared::ScriptArg::InitLong(menuNumber), &found, kMenuObjectFlag);
  CScriptObjectProxy menu(found);
  int32_t left = 0;
  int32_t top = 0;
  // As an in-place server the menu is placed by the document view's window rectangle, otherwise by
  // the application's client position. Values that cannot be read leave the corner at 0, 0.
  if (IsInplaceServer()) {
    CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
    const HWND view = BwHandleFromValue<HWND>(
        static_cast<DWORD>(TryReadLong(window.Object(), u"xbwWindowHandle").value_or(0)));
    RECT rect{};
    if (view && GetWindowRect(view, &rect)) {
      left = rect.left;
      top = rect.top;
    }
  } else {
    CScriptObjectProxy root(TryGetRootObject());
    left = TryReadLong(root.Object(), u"ClientLeft").value_or(0);
    top = TryReadLong(root.Object(), u"ClientTop").value_or(0);
  }
  using shared::ScriptArg;
  TryCallWith(menu.Object(), u"TrackPopup",
              {ScriptArg::InitLong(kPopupAlignment), ScriptArg::InitLong(kPopupFlag),
               ScriptArg::InitLong(left + kInsideClientArea),
               ScriptArg::InitLong(top + kInsideClientArea)});
}

int32_t SelectComboItemByText(IScriptObject* control, const char16_t* text) {
  const int32_t count = TryReadLong(control, u"ListCount").value_or(0);
  // The list counts from 1, which leaves 0 free to mean not found. The comparison is exact,
  // including case, and the first of several equal entries wins; without a match the selection is
  // not changed. text must not be null.
  for (int32_t i = 1; i <= count; ++i) {
    const shared::ScriptArg index = shared::ScriptArg::InitLong(i);
    shared::OwnedScriptValue entry;
    const shared::ScriptArg* args[] = {&index};
    // An entry that cannot be read or converted is passed over, and the search goes on with the
    // next.
    if (TryGetPropertyByName(control, u"List", &entry, 1, args) != kCallDone) continue;
    shared::CScriptString entryText;
    try {
      entry.ToScriptString(entryText);
    } catch (const CSprException&) {
      SprClearErrorState();
      continue;
    }
    if (std::u16string_view(entryText.Text()) == text) {
      TryPutLong(control, u"ListIndex", i);
      return i;
    }
  }
  return 0;
}

}  // namespace core
