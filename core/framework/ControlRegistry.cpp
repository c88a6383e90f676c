/*
 * Maps the class names found in dialog templates to the built-in controls and creates their
 * windows. A static table of entries fills the lookup maps at load; BxCreateDialogItem then
 * replaces a template item's class through SubstituteBuiltInControl, makes sure the window class
 * is registered and creates the window. Control objects come about in two ways: classes registered
 * here build theirs in BuiltInControlWndProc at the first message, while items based on a system
 * list box or combo box get one beforehand, which is then subclassed onto the window. The maps
 * hold plain pointers to entries owned by the table, so the maps must outlive it.
 */
#include "ControlRegistry.h"

#include <cstdio>
#include <new>
#include <unordered_map>
#include <vector>

#include "../controls/BuiltInControls.h"
#include "win/Image.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "zidu/ModuleState.h"

namespace {

// Folds only A to Z; other characters must match exactly. Keys are folded when stored and when
// looked up, so both sides have to use this function.
std::u16string Fold(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return folded;
}

// Three ways to the same entries, none of them owning. The first two are filled by the entry's
// constructor, byAtom only once an entry has registered its window class.
struct Maps {
  std::unordered_map<std::u16string, CBxControlClass*> byText;
  std::unordered_map<std::u16string, CBxControlClass*> byWindowClass;
  std::unordered_map<ATOM, CBxControlClass*> byAtom;
};

// The maps live from the library's load to its unload; the entries, made
// after them, go first at unload and take themselves out of the maps.
Maps& RegistryMaps() {
  static Maps maps;
  return maps;
}

struct EntryTable {
  EntryTable() = default;
  // The move constructor is spelled out because the declared destructor suppresses the implicit
  // one, and a vector of unique_ptr cannot be copied out of the function that builds the table.
  EntryTable(EntryTable&&) = default;
  ~EntryTable() { entries.clear(); }
  std::vector<std::unique_ptr<CBxControlClass>> entries;
};

// The factory kept in each entry. With a window the object is attached at once, for a window
// already receiving messages; with null it stays unattached until the caller subclasses a window
// with it. Answers null when memory runs out.
template <typename T>
CBxBuiltInCtrl* Make(HWND window) {
  auto* control = new (std::nothrow) T;
  if (!control) return nullptr;
  if (window) {
    control->Attach(window);
    control->StockPart().AttachWindow(window);
  }
  return control;
}

// A control object whose window procedure is running. An event handler
// may destroy the window in the middle of a message (a dialog closed from
// a key's event): the object then stays until the outermost message of
// its window returns, so that the code still running on it finds it whole
// (and its window gone).
class RunningControl {
 public:
  explicit RunningControl(CWnd* wnd) : wnd_(wnd), outer_(Innermost()) { Innermost() = this; }
  RunningControl(const RunningControl&) = delete;
  RunningControl& operator=(const RunningControl&) = delete;
  ~RunningControl() {
    Innermost() = outer_;
    if (!windowGone_) return;
    // Only the outermost frame of the same window may delete. If a key message leads to
    // WM_NCDESTROY, the inner frame finds the key message's frame, passes the mark on and returns;
    // the key message's frame finds no further one and deletes the object. Frames of other windows
    // in between are stepped over.
    for (RunningControl* outer = outer_; outer; outer = outer->outer_) {
      if (outer->wnd_ == wnd_) {
        outer->windowGone_ = true;
        return;
      }
    }
    delete wnd_;
  }
  void WindowGone() { windowGone_ = true; }

 private:
  // The messages in progress are chained through the stack frames that
  // handle them, innermost first; nothing is allocated.
  static RunningControl*& Innermost() {
    thread_local RunningControl* innermost = nullptr;
    return innermost;
  }
  CWnd* wnd_;
  RunningControl* outer_;
  bool windowGone_ = false;
};

// The first two are class styles used when a window class is registered. The others are combined
// with a template item's own style, kClientEdge with its extended style.
constexpr UINT kParentDblClks = 0x88;
constexpr UINT kParentDc = 0x80;
constexpr DWORD kBorder = 0x800000;
constexpr DWORD kClientEdge = 0x200;
constexpr DWORD kIconListStyle = 0x901350;
constexpr DWORD kPickerListStyle = 0xA00151;
constexpr DWORD kPickerComboStyle = 0x200213;
constexpr DWORD kFontComboStyle = 0x200252;

// The 49 entries, in registration order; made once and kept for the
// process (the window classes they registered go with the process).
const EntryTable& Entries() {
  static const EntryTable table = [] {
    // This call completes the maps before the table is complete. Statics are destroyed in reverse
    // order, so the entries can still reach the maps when they go.
    RegistryMaps();
    EntryTable e;
    e.entries.reserve(49);
    auto add = [&](LPCWSTR text, LPCWSTR window, WORD ordinal, BxControlFactory f, UINT cs,
                   DWORD style, DWORD ex) {
      e.entries.push_back(
          std::make_unique<CBxControlClass>(text, window, ordinal, f, cs, style, ex));
    };
    // The first nine entries have no class text, so a template item cannot be substituted through
    // them; they are found by window class alone.
    add(nullptr, u"BWBitmapButton10", 0, Make<BWBitmapButton10>, kParentDblClks, 0, 0);
    add(nullptr, u"BWPictureOptionButton10", 0, Make<BWPictureOptionButton10>, kParentDblClks, 0,
        0);
    add(nullptr, u"BWPopupMenuButton10", 0, Make<BWPopupMenuButton10>, kParentDc, 0, 0);
    add(nullptr, u"BWBitmapLabel10", 0, Make<BWBitmapLabel10>, kParentDblClks, 0, 0);
    add(nullptr, u"BWMultiBitmapLabel10", 0, Make<BWMultiBitmapLabel10>, kParentDblClks, 0, 0);
    add(nullptr, u"BWDIBButton10", 0, Make<BWDIBButton10>, kParentDblClks, 0, 0);
    add(nullptr, u"BWDIBLabel10", 0, Make<BWDIBLabel10>, kParentDblClks, 0, 0);
    add(nullptr, u"BWStandardCombo10", 0, Make<BWStandardCombo10>, kParentDblClks, 0, 0);
    add(nullptr, u"BWIconPatternEdit10", 0, Make<BWIconPatternEdit10>, kParentDblClks, 0, 0);
    add(u"{145E2333-03D5-11CF-96D6-0020AFD806F4}", u"BWDispIcon10", 0, Make<CBxDispIcon>,
        kParentDc, 0, 0);
    add(u"{8661A143-5F2C-11D1-9014-0060089D0D31}", u"BWLineStyleView10", 0, Make<BWLineStyleView10>,
        kParentDc, 0, 0);
    add(u"{467DAC83-5AA5-11D1-B562-0060089D0D31}", u"BWLineStyleEdit10", 0, Make<BWLineStyleEdit10>,
        kParentDc, 0, 0);
    add(u"{C1D68A33-0852-11CF-96E0-0020AFD806F4}", u"BWGradationBar10", 0, Make<BWGradationBar10>,
        kParentDc, 0, 0);
    add(u"{DA8AE987-4EE1-11D1-BE74-0020AF9CADDB}", u"BWHatchingPatternView10", 0,
        Make<BWHatchingPatternView10>, kParentDc, 0, 0);
    add(u"{DA8AE983-4EE1-11D1-BE74-0020AF9CADDB}", u"BWHatchingPatternEdit10", 0,
        Make<BWHatchingPatternEdit10>, kParentDc, 0, 0);
    add(u"{9C55C987-AEB0-11D1-BE74-0020AF9CADDB}", u"BWDropDownColorSelect10", 0,
        Make<BWDropDownColorSelect10>, kParentDc, kBorder, kClientEdge);
    add(u"{001EAA83-98B4-11D1-BE74-0020AF9CADDB}", u"BWDropDownGradationSelect10", 0,
        Make<BWDropDownGradationSelect10>, kParentDc, kBorder, kClientEdge);
    add(u"{C4A314E7-707D-11D1-BE74-0020AF9CADDB}", u"BWDropDownHatchingPatternSelect10", 0,
        Make<BWDropDownHatchingPatternSelect10>, kParentDc, kBorder, kClientEdge);
    add(u"{145E2023-03D5-11CF-96D6-0020AFD806F4}", u"BWEditValue10", 0, Make<BWEditValue10>,
        kParentDblClks, 0, 0);
    add(u"{9D1E8628-ACF6-11D0-8930-00C04FDD6BD4}", u"BWEditText10", 0, Make<BWEditText10>,
        kParentDblClks, 0, 0);
    add(u"{C1D68B33-0852-11CF-96E0-0020AFD806F4}", u"BWColorEdit10", 0, Make<BWColorEdit10>,
        kParentDblClks, 0, 0);
    add(u"{C1D68C33-0852-11CF-96E0-0020AFD806F4}", u"BWColorBar10", 0, Make<BWColorBar10>,
        kParentDblClks, 0, 0);
    add(u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}", u"BWListBox10", 0, Make<BWListBox10>,
        kParentDblClks, 0, 0);
    add(u"{C1D68D33-0852-11CF-96E0-0020AFD806F4}", u"BWGradationEdit10", 0, Make<BWGradationEdit10>,
        kParentDblClks, 0, 0);
    add(u"{212D42E3-C6E1-11D0-9D57-00C04F00081A}", u"BWBitmapList10", 0, Make<BWBitmapList10>,
        kParentDblClks, 0, 0);
    add(u"{145E23F3-03D5-11CF-96D6-0020AFD806F4}", u"BWCombo10", 0, Make<BWCombo10>, kParentDblClks,
        0, 0);
    add(u"{BFA613E3-7437-11D0-954E-0020AFD8084B}", u"BWImageList10", 0, Make<BWImageList10>,
        kParentDblClks, 0, 0);
    add(u"{18F4C063-B2AB-11D1-8D49-0060089D09A4}", u"BWDropDownList10", 0, Make<BWDropDownList10>,
        kParentDblClks, 0, 0);
    add(u"{9C55C983-AEB0-11D1-BE74-0020AF9CADDB}", u"BWColorSelect10", 0, Make<BWColorSelect10>,
        kParentDblClks, kBorder, kClientEdge);
    add(u"{641CB623-AD05-11D1-BE74-0020AF9CADDB}", u"BWGradationSelect10", 0,
        Make<BWGradationSelect10>, kParentDblClks, kBorder, kClientEdge);
    add(u"{C4A314E3-707D-11D1-BE74-0020AF9CADDB}", u"BWHatchingPatternSelect10", 0,
        Make<BWHatchingPatternSelect10>, kParentDblClks, kBorder, kClientEdge);
    struct Picker {
      LPCWSTR clsid;
      LPCWSTR name;
      WORD ordinal;
      BxControlFactory factory;
      DWORD style;
    };
    // These controls sit on the system's list box or combo box: they carry an ordinal in place of
    // a window class of their own, and styles that the template item receives in addition to its
    // own.
    const Picker pickers[] = {
        {u"{245E20A3-03D5-11CF-96D6-0020AFD806F4}", u"BWIconDisplay10", kOrdinalListBox,
         Make<BWIconDisplay10>, kIconListStyle},
        {u"{388FF919-B467-11CF-9DD7-00A0240CEBEF}", u"BWArrowStyleList10", kOrdinalListBox,
         Make<BWArrowStyleList10>, kPickerListStyle},
        {u"{BD2E0703-0852-11CF-9715-0020AFD806F4}", u"BWDecorationPatternList10", kOrdinalListBox,
         Make<BWDecorationPatternList10>, kPickerListStyle},
        {u"{245E2113-03D5-11CF-96D6-0020AFD806F4}", u"BWFontInformationList10", kOrdinalListBox,
         Make<BWFontInformationList10>, kPickerListStyle},
        {u"{7F03EF2D-6E1D-11D1-A6EA-0000F878E5C6}", u"BWLineStyleList10", kOrdinalListBox,
         Make<BWLineStyleList10>, kPickerListStyle},
        {u"{BD2E06A3-0852-11CF-9715-0020AFD806F4}", u"BWDecorationPatternSelect10",
         kOrdinalComboBox, Make<BWDecorationPatternSelect10>, kPickerComboStyle},
        {u"{CF991517-871D-11D1-A715-0000F878E5C6}", u"BWLineStyleSelect10", kOrdinalComboBox,
         Make<BWLineStyleSelect10>, kPickerComboStyle},
        {u"{245E2133-03D5-11CF-96D6-0020AFD806F4}", u"BWFontInformationSelect10", kOrdinalComboBox,
         Make<BWFontInformationSelect10>, kPickerComboStyle},
        {u"{245E2123-03D5-11CF-96D6-0020AFD806F4}", u"BWFontInformationCombo10", kOrdinalComboBox,
         Make<BWFontInformationCombo10>, kFontComboStyle},
    };
    // Each picker gets two entries, one under its class id and one under its name, both as class
    // text, so a template may use either. That makes 18 of the 49 entries.
    for (const Picker& p : pickers) add(p.clsid, nullptr, p.ordinal, p.factory, 0, p.style, 0);
    for (const Picker& p : pickers) add(p.name, nullptr, p.ordinal, p.factory, 0, p.style, 0);
    return e;
  }();
  return table;
}

// The registry exists from the library's load.
[[maybe_unused]] const bool kRegistryAtLoad = (Entries(), true);

CBxControlClass* Find(const std::unordered_map<std::u16string, CBxControlClass*>& map,
                      std::u16string_view key) {
  // Makes sure the maps are filled even when a lookup comes from another static initialiser that
  // runs before this one's.
  Entries();
  auto it = map.find(Fold(key));
  return it == map.end() ? nullptr : it->second;
}

BOOL ClassExists(HINSTANCE instance, LPCWSTR name) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  return GetClassInfoExW(instance, name, &wc);
}

// Reads ":" and a hexadecimal number of at most 32 bits; false when the
// text does not hold one there.
bool ReadPrivateNumber(std::u16string_view& rest, uint32_t* out) {
  // On success the number is taken off rest: ":1a:3" gives 0x1a and leaves ":3". After a failure
  // rest may already have lost its colon, so the caller has to give up on the text.
  if (rest.empty() || rest.front() != u':') return false;
  rest.remove_prefix(1);
  uint64_t value = 0;
  size_t digits = 0;
  while (digits < rest.size()) {
    const char16_t c = rest[digits];
    int d;
    if (c >= u'0' && c <= u'9') {
      d = c - u'0';
    } else if (c >= u'a' && c <= u'f') {
      d = c - u'a' + 10;
    } else if (c >= u'A' && c <= u'F') {
      d = c - u'A' + 10;
    } else {
      break;
    }
    value = value * 16 + static_cast<uint64_t>(d);
    // Checked after each digit, so value is at most 32 bits wide before the next multiplication
    // and cannot overflow its 64 bits.
    if (value > 0xFFFFFFFFu) return false;
    ++digits;
  }
  if (digits == 0) return false;
  rest.remove_prefix(digits);
  *out = static_cast<uint32_t>(value);
  return true;
}

// Lower case, without prefix or leading zeros. EnsureDialogItemClass compares whole names, so this
// spelling is part of the private class name's format.
std::u16string Hex(uintptr_t value) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%lx", static_cast<unsigned long>(value));
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

// RegisterWindowMessageW gives the same id for the same text throughout a session, so the texts
// must stay exactly as other modules register them.
const char16_t* const kRegisteredMessageNames[12] = {
    u"WM_TCT_COLORINFOCHANGED", u"WM_TCT_ADDCOLOR",
    u"WM_TCT_REMOVECOLOR",      u"WM_TCT_COPY",
    u"WM_TCT_REMOVEALL",        u"Bfex Window Message for Getting IBxCtrl",
    u"WM_QUERYMULTIEXEC",       u"WM_MULTIEXEC",
    u"WM_CSTMRESDLL",           u"BFX_WM_TSR_PROCESS",
    u"BFX_WM_TSR_MANAGER",      u"BFX_WM_TSR_TRAYICON",
};

const BxRegisteredMessages& RegisteredMessages() {
  static const BxRegisteredMessages messages = [] {
    UINT ids[12];
    for (int i = 0; i < 12; ++i) ids[i] = RegisterWindowMessageW(kRegisteredMessageNames[i]);
    // The ids are assigned by position: the order of the names and the order of the structure's
    // fields must change together.
    return BxRegisteredMessages{ids[0], ids[1], ids[2], ids[3], ids[4],  ids[5],
                                ids[6], ids[7], ids[8], ids[9], ids[10], ids[11]};
  }();
  return messages;
}

namespace {
[[maybe_unused]] const bool kMessagesAtLoad = (RegisteredMessages(), true);
}

// The texts are kept as pointers, not copied, and must live as long as the entry. A later entry
// with the same folded key takes the earlier one's place in the map.
CBxControlClass::CBxControlClass(LPCWSTR classText, LPCWSTR windowClass, WORD ordinal,
                                 BxControlFactory factory, UINT classStyle, DWORD addedStyle,
                                 DWORD addedExStyle)
    : classText_(classText),
      windowClass_(windowClass),
      ordinal_(ordinal),
      factory_(factory),
      classStyle_(classStyle),
      addedStyle_(addedStyle),
      addedExStyle_(addedExStyle) {
  Maps& maps = RegistryMaps();
  if (classText_) maps.byText[Fold(classText_)] = this;
  if (windowClass_) maps.byWindowClass[Fold(windowClass_)] = this;
}

CBxControlClass::~CBxControlClass() {
  Maps& maps = RegistryMaps();
  // An atom is present only when this entry registered a class itself; a class found already
  // registered is left alone.
  if (atom_) {
    UnregisterClassW(MAKEINTATOM(atom_), instance_);
    maps.byAtom.erase(atom_);
  }
  if (classText_) maps.byText.erase(Fold(classText_));
  // A private class name was put into windowClass_ after construction and never became a key, so
  // there is nothing to erase for it.
  if (windowClass_ && privateName_.empty()) maps.byWindowClass.erase(Fold(windowClass_));
}

CBxBuiltInCtrl* CBxControlClass::Build(HWND window) const { return factory_(window); }

// Makes the entry's class usable for the instance. The order of the tests matters: an entry with
// neither class nor ordinal gets a private class once and keeps its name, one with an ordinal
// relies on the system's class, and only the rest reach the registration below.
BOOL CBxControlClass::RegisterWindowClass(HINSTANCE instance) {
  if (!privateName_.empty()) return TRUE;
  if (!windowClass_ && !ordinal_) {
    privateName_ = MakePrivateClassName(instance, classStyle_, nullptr, nullptr, nullptr);
    windowClass_ = privateName_.c_str();
    return TRUE;
  }
  if (ordinal_) return TRUE;
  if (atom_ && instance_ == instance) return TRUE;
  // A class of this name that the instance already has is accepted as it is, and no atom is
  // recorded for it.
  if (ClassExists(instance, windowClass_)) {
    instance_ = instance;
    return TRUE;
  }
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = classStyle_;
  wc.lpfnWndProc = &BuiltInControlWndProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = windowClass_;
  const ATOM atom = RegisterClassExW(&wc);
  if (!atom) return FALSE;
  atom_ = atom;
  instance_ = instance;
  // BuiltInControlWndProc knows only the window's class atom at the first message; without this
  // key it could not find the factory.
  RegistryMaps().byAtom[atom] = this;
  return TRUE;
}

CBxControlClass* FindControlClassByText(std::u16string_view classText) {
  return Find(RegistryMaps().byText, classText);
}

CBxControlClass* FindControlClassByWindowClass(std::u16string_view windowClass) {
  return Find(RegistryMaps().byWindowClass, windowClass);
}

CBxControlClass* FindControlClassByAtom(ATOM atom) {
  Entries();
  auto it = RegistryMaps().byAtom.find(atom);
  return it == RegistryMaps().byAtom.end() ? nullptr : it->second;
}

// Gives 40 for the 49 entries, as nine have no class text.
size_t ControlClassTextKeyCount() {
  Entries();
  return RegistryMaps().byText.size();
}

// Gives 31, as the 18 picker entries have no window class of their own.
size_t ControlClassWindowClassKeyCount() {
  Entries();
  return RegistryMaps().byWindowClass.size();
}

BOOL RegisterControlClassByName(LPCWSTR windowClass, HINSTANCE instance) {
  CBxControlClass* entry = windowClass ? FindControlClassByWindowClass(windowClass) : nullptr;
  return entry ? entry->RegisterWindowClass(instance) : FALSE;
}

// Rewrites the item in place from its class text to the real window class or ordinal. When no
// entry matches or the registration fails, the item is left untouched and the answer is FALSE, so
// the caller can go on with the class it named.
BOOL SubstituteBuiltInControl(BxTemplateItem& item, std::unique_ptr<CBxBuiltInCtrl>* built) {
  if (built) built->reset();
  if (item.className.empty()) return FALSE;
  CBxControlClass* entry = FindControlClassByText(item.className);
  if (!entry || !entry->RegisterWindowClass(item.instance)) return FALSE;
  if (entry->WindowClass()) {
    item.className = entry->WindowClass();
    item.ordinal = 0;
  } else {
    // For example BWLineStyleList10 loses its class name, takes kOrdinalListBox and has 0xA00151
    // added to its style.
    item.className.clear();
    item.ordinal = entry->Ordinal();
  }
  item.style |= entry->AddedStyle();
  item.exStyle |= entry->AddedExStyle();
  // With an atom, the window procedure builds the object when the window is created. Without one
  // nobody else would, so an unattached object is made here for the caller to subclass.
  if (!entry->Atom() && built) built->reset(entry->Build(nullptr));
  return TRUE;
}

// Answers whether a window class can be used, registering it when it is a built-in or a private
// one. Null, an atom in place of a name, and a class id in braces pass without a check. The
// IS_INTRESOURCE test must come before the first character is read, since such a pointer is only a
// number.
BOOL EnsureDialogItemClass(LPCWSTR classText, HINSTANCE instance) {
  if (!classText || IS_INTRESOURCE(classText) || classText[0] == u'{') return TRUE;
  if (ClassExists(instance, classText) || RegisterControlClassByName(classText, instance)) {
    return TRUE;
  }
  std::u16string_view name(classText);
  constexpr std::u16string_view kPrefix = u"Bfex";
  if (name.substr(0, kPrefix.size()) != kPrefix) return FALSE;
  // What follows the prefix is the list of numbers MakePrivateClassName wrote: "Bfex:400000:88"
  // gives the instance 0x400000 and the class style 0x88, and the other three stay 0.
  std::u16string_view rest = name.substr(kPrefix.size());
  uint32_t numbers[5] = {0, 0, 0, 0, 0};
  int read = 0;
  while (read < 5 && !rest.empty()) {
    if (!ReadPrivateNumber(rest, &numbers[read])) return FALSE;
    ++read;
  }
  // Private names carry either two or five numbers; three, four, or text left over after the fifth
  // are refused.
  if (!rest.empty() || (read != 2 && read != 5)) return FALSE;
  try {
    const std::u16string made = MakePrivateClassName(
        reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(numbers[0])), numbers[1],
        reinterpret_cast<HCURSOR>(static_cast<uintptr_t>(numbers[2])),
        reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(numbers[3])),
        reinterpret_cast<HICON>(static_cast<uintptr_t>(numbers[4])));
    // Only the exact spelling counts. "Bfex:0400000:88" reads as the same numbers but is made as
    // "Bfex:400000:88", so the name asked for would still have no class.
    return made == name;
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

// Builds the name from the class's properties, so equal arguments share one class and a second
// call only returns the name. The last three numbers appear together once one of them is set: a
// background alone gives 0 for cursor and icon. Throws a resource exception when the registration
// fails.
std::u16string MakePrivateClassName(HINSTANCE instance, UINT style, HCURSOR cursor,
                                    HBRUSH background, HICON icon) {
  std::u16string name = u"Bfex:" + Hex(reinterpret_cast<uintptr_t>(instance)) + u":" + Hex(style);
  if (cursor || background || icon) {
    name += u":" + Hex(reinterpret_cast<uintptr_t>(cursor)) + u":" +
            Hex(reinterpret_cast<uintptr_t>(background)) + u":" +
            Hex(reinterpret_cast<uintptr_t>(icon));
  }
  if (!ClassExists(instance, name.c_str())) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = style;
    wc.lpfnWndProc = &PrivateClassWndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    // A null cursor is registered as the arrow, while the name still carries it as absent.
    wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = name.c_str();
    if (!RegisterClassExW(&wc)) AfxThrowResourceException();
  }
  return name;
}

LRESULT PrivateClassWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFONT:
      // The font handle lives in the window's user data, since DefWindowProcW does not keep one;
      // other code must not use that slot on windows of these classes. WM_GETFONT answers 0 until
      // a font is set.
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
      return 0;
    case WM_GETFONT:
      return GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// Finds or builds the control object for the window, then passes the message on. At the first
// message the window is not in the permanent map, so the entry found by class atom builds and
// attaches the object, and later messages find it directly. If there is no entry or no memory, the
// window gets default handling.
LRESULT BuiltInControlWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  AFX_MANAGE_STATE(AfxGetStaticModuleState());
  CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
  if (!wnd) {
    const auto atom = static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM));
    if (CBxControlClass* entry = FindControlClassByAtom(atom)) wnd = entry->Build(hwnd);
  }
  if (!wnd) return DefWindowProcW(hwnd, message, wParam, lParam);
  // Must stand before the call, so that a window destroyed by a handler further in still finds
  // this frame in the chain.
  RunningControl running(wnd);
  const LRESULT result = AfxCallWndProc(wnd, hwnd, message, wParam, lParam);
  // Marked only after WM_NCDESTROY has been handled. The deletion comes when running leaves its
  // scope, and result no longer depends on the object.
  if (message == WM_NCDESTROY) running.WindowGone();
  return result;
}

// The atom is read from a window, so an empty one is created for a moment and destroyed again.
// Answers 0 when the class is not registered.
ATOM GetClassAtom(LPCWSTR className) {
  HWND hwnd = CreateWindowExW(0, className, u"", 0, 0, 0, 0, 0, nullptr, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return 0;
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(hwnd, GCW_ATOM));
  DestroyWindow(hwnd);
  return atom;
}

const BxStandardAtoms& StandardClassAtoms() {
  // Read once for the process: a class that is not registered at the first call keeps the atom 0
  // from then on.
  static const BxStandardAtoms atoms{GetClassAtom(u"ComboBox"), GetClassAtom(u"ListBox"),
                                     GetClassAtom(u"Edit"), GetClassAtom(u"SysTreeView32"),
                                     GetClassAtom(u"SysListView32")};
  return atoms;
}

BOOL IsTextInputWindow(HWND window) {
  if (!window) return FALSE;
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(window, GCW_ATOM));
  const BxStandardAtoms& atoms = StandardClassAtoms();
  // The test for a zero atom keeps a failed read from matching a class whose own atom is 0.
  // Windows of other classes are asked through their control part.
  if (atom && (atom == atoms.comboBox || atom == atoms.edit || atom == atoms.treeView ||
               atom == atoms.listView)) {
    return TRUE;
  }
  IBxCtrl* part = FindNativeControl(window);
  return part && part->GetControlKind() == kBxKindTextInput;
}

// Creates one item of a dialog template as a child window. The item is taken by value because the
// substitution rewrites it. With a null built, no object is made for a control based on a system
// class, and the window keeps that class's plain behaviour.
HWND BxCreateDialogItem(BxTemplateItem item, HWND dialog, UINT id, const RECT& rect,
                        std::unique_ptr<CBxBuiltInCtrl>* built) {
  std::unique_ptr<CBxBuiltInCtrl> made;
  SubstituteBuiltInControl(item, built ? &made : nullptr);
  LPCWSTR cls = nullptr;
  // Without a class name, only the list box and combo box ordinals lead to a window; any other
  // ordinal ends in null.
  if (item.className.empty()) {
    cls = item.ordinal == kOrdinalListBox    ? WC_LISTBOXW
          : item.ordinal == kOrdinalComboBox ? WC_COMBOBOXW
                                             : nullptr;
  } else {
    cls = item.className.c_str();
  }
  if (!cls || !EnsureDialogItemClass(cls, item.instance)) return nullptr;
  HWND hwnd =
      CreateWindowExW(item.exStyle, cls, u"", item.style | WS_CHILD, rect.left, rect.top,
                      rect.right - rect.left, rect.bottom - rect.top, dialog,
                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), item.instance, nullptr);
  if (!hwnd) return nullptr;
  // When subclassing fails the object is dropped but the window stays, so the caller can receive a
  // window together with an empty built.
  if (made && !made->SubclassWindow(hwnd)) made.reset();
  if (built) *built = std::move(made);
  return hwnd;
}
