/*
 * Rewrites dialog templates in memory before their windows are made, and reads the extras
 * resource. PrepareDialogTemplate parses the bytes, applies the style masks, reorders group boxes,
 * then takes the items one by one: an item either leaves the template as windowless or stays,
 * perhaps with a substituted class. The template is written back only when something changed.
 * ReplaceOldDialogFont is a separate pass over template bytes, and ParseDialogExtras shares no
 * state with either. Results reach the caller's output only on success.
 */
#include "DialogTemplate.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "ControlRegistry.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"

namespace {

std::atomic<DWORD>& FlagWord() {
  static std::atomic<DWORD> flags{kFrameworkFlagsInitial};
  return flags;
}

// Button styles that keep a button's window: icon, bitmap, multi-line,
// push-like and flat.
constexpr DWORD kButtonPictureStyles = 0xB0C0;
// The list-only combo box.
constexpr DWORD kComboDropDownList = 0x0003;

bool IsPredefined(const BwDialogItem& item, WORD ordinal) {
  return item.windowClass.isOrdinal && item.windowClass.ordinal == ordinal;
}

bool IsGroupBox(const BwDialogItem& item) {
  return IsPredefined(item, kDialogClassButton) && (item.style & BS_TYPEMASK) == BS_GROUPBOX;
}

// Whether the top-left corner of `inner` lies inside `box` (edges as
// PtInRect: left and top inside, right and bottom outside).
bool CornerInside(const BwDialogItem& inner, const BwDialogItem& box) {
  return inner.x >= box.x && inner.x < box.x + box.cx && inner.y >= box.y &&
         inner.y < box.y + box.cy;
}

// The text records of an extras resource.
constexpr WORD kExtraListStringCode = 0xC002;
constexpr WORD kExtraComboStringCode = 0xC004;
constexpr WORD kExtraToolTipCode = 0xC005;

// True when applying the masks would change nothing: all add bits are already set and no remove
// bit is. Empty masks match any value.
bool MasksMatch(DWORD value, DWORD add, DWORD remove) {
  return (value & add) == add && (value & remove) == 0;
}

}  // namespace

DWORD FrameworkFlags() { return FlagWord().load(); }

// A failed exchange reloads old with the current word, so the new value is worked out afresh and a
// concurrent change is not lost. With the word at 0x73 and bits 0x10, the word becomes 0x13 and
// the answer is 0x70.
DWORD SetFrameworkHelpFlags(DWORD bits) {
  DWORD old = FlagWord().load();
  while (!FlagWord().compare_exchange_weak(
      old, (old & ~kFrameworkHelpBits) | (bits & kFrameworkHelpBits))) {
  }
  return old & kFrameworkHelpBits;
}

bool DialogUsesWindowless(DWORD frameworkFlags, DWORD optionFlags) {
  return (frameworkFlags & kFrameworkWindowless) && !(optionFlags & kDialogNoWindowless);
}

bool DialogSubstitutesControls(DWORD frameworkFlags, DWORD optionFlags) {
  return (frameworkFlags & kFrameworkSubstitute) && !(optionFlags & kDialogNoSubstitution);
}

// The type is compared as a whole value under its mask, because button and static types are
// numbers and not single bits. Group boxes and default push buttons pass the test too; items whose
// class is given by name never do.
bool ItemBecomesWindowless(const BwDialogItem& item) {
  if (IsPredefined(item, kDialogClassButton)) {
    const DWORD type = item.style & BS_TYPEMASK;
    return type != BS_USERBUTTON && type != BS_OWNERDRAW && !(item.style & kButtonPictureStyles);
  }
  if (IsPredefined(item, kDialogClassStatic)) {
    const DWORD type = item.style & SS_TYPEMASK;
    return type != SS_USERITEM && type != SS_OWNERDRAW && type != SS_ENHMETAFILE;
  }
  return false;
}

BOOL PrepareDialogTemplate(const void* data, size_t size, HINSTANCE instance, DWORD frameworkFlags,
                           DWORD optionFlags, BxStyleMasks* masks, BxPreparedTemplate* out) {
  if (!masks || !out) return FALSE;
  BwDialogTemplate t;
  if (!BwParseDialogTemplate(data, size, &t)) return FALSE;
  BxPreparedTemplate prepared;
  const bool windowless = DialogUsesWindowless(frameworkFlags, optionFlags);
  const bool substitute = DialogSubstitutesControls(frameworkFlags, optionFlags);

  // The caption's help button goes unless caption-button help is on.
  if (!(frameworkFlags & kFrameworkCaptionHelp)) {
    // Added to the masks before they are compared with the header below, so a template that
    // carries the help button is rewritten even when the caller's own masks are empty.
    masks->exStyleRemove |= WS_EX_CONTEXTHELP;
  } else if (t.exStyle & WS_EX_CONTEXTHELP) {
    masks->exStyleAdd |= WS_EX_CONTEXTHELP;
  }
  bool rewrite = !MasksMatch(t.style, masks->styleAdd, masks->styleRemove) ||
                 !MasksMatch(t.exStyle, masks->exStyleAdd, masks->exStyleRemove);

  // Without windowless items a group box goes before the run of items just
  // before it that start inside it, so it lies under them.
  if (!windowless && t.items.size() > 1) {
    // For items A, B, G, with the corners of A and B inside group box G, first goes back to 0 and
    // the rotation gives G, A, B. The walk stops at the first item outside the box, so earlier
    // items keep their places. After the rotation, slot i holds an item already visited, so going
    // on at i + 1 skips nothing.
    for (size_t i = 1; i < t.items.size(); ++i) {
      if (!IsGroupBox(t.items[i])) continue;
      size_t first = i;
      while (first > 0 && CornerInside(t.items[first - 1], t.items[i])) --first;
      if (first == i) continue;
      std::rotate(t.items.begin() + static_cast<std::ptrdiff_t>(first),
                  t.items.begin() + static_cast<std::ptrdiff_t>(i),
                  t.items.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      rewrite = true;
    }
  }

  bool itemsChanged = false;
  // When only the items bring us here, the masks already match the header and the next two
  // assignments leave it as it was.
  if (rewrite || !t.items.empty()) {
    t.style = (t.style & ~masks->styleRemove) | masks->styleAdd;
    t.exStyle = (t.exStyle & ~masks->exStyleRemove) | masks->exStyleAdd;
    std::vector<BwDialogItem> kept;
    for (BwDialogItem& item : t.items) {
      BxPreparedItem entry;
      if (IsPredefined(item, kDialogClassStatic) && !(item.style & SS_CENTERIMAGE)) {
        // Single-line labels are centred vertically.
        item.style |= SS_CENTERIMAGE;
        itemsChanged = true;
      }
      // With several default push buttons the last one in template order wins. The id is noted
      // before the windowless test, so it is kept even when the button loses its window.
      if (IsPredefined(item, kDialogClassButton) && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        prepared.defaultId = static_cast<WORD>(item.id);
      // A windowless item is recorded in prepared.items but not pushed to kept, so the written
      // template no longer holds it and no window is made for it.
      if (windowless && ItemBecomesWindowless(item)) {
        entry.windowless = true;
        entry.imeSetting = kImeSettingOff;
        itemsChanged = true;
      } else {
        if (substitute) {
          // The registry works on a copy, and the item takes over class and styles only when the
          // substitution succeeds.
          BxTemplateItem offered;
          offered.instance = instance;
          if (item.windowClass.isOrdinal) {
            offered.ordinal = item.windowClass.ordinal;
          } else {
            offered.className = item.windowClass.text;
          }
          offered.style = item.style;
          offered.exStyle = item.exStyle;
          std::unique_ptr<CBxBuiltInCtrl> built;
          if (SubstituteBuiltInControl(offered, &built)) {
            entry.builtControl = std::move(built);
            if (offered.className.empty()) {
              item.windowClass = BwDialogName{true, offered.ordinal, {}};
            } else {
              item.windowClass = BwDialogName{false, 0, offered.className};
            }
            item.style = offered.style;
            item.exStyle = offered.exStyle;
            itemsChanged = true;
          }
        }
        if (!item.windowClass.isOrdinal)
          EnsureDialogItemClass(item.windowClass.text.c_str(), instance);
        // Tested after the substitution, so an item that has just become a standard list or combo
        // box gets the setting as well. The combo type sits in the low two bits: 3 matches, while
        // 2, the combo with an edit field, does not.
        if (IsPredefined(item, kDialogClassListBox) ||
            (IsPredefined(item, kDialogClassComboBox) && (item.style & 0x3) == kComboDropDownList))
          entry.imeSetting = kImeSettingOff;
        kept.push_back(item);
      }
      entry.item = item;
      prepared.items.push_back(std::move(entry));
    }
    t.items = std::move(kept);
  }
  if (rewrite || itemsChanged) {
    prepared.rewritten = true;
    prepared.bytes = BwWriteDialogTemplate(t);
  }
  *out = std::move(prepared);
  return TRUE;
}

BOOL ReplaceOldDialogFont(const void* data, size_t size, std::vector<BYTE>* out) {
  if (!out) return FALSE;
  BwDialogTemplate t;
  if (!BwParseDialogTemplate(data, size, &t)) return FALSE;
  WORD pointSize = 0;
  // A template without a font leaves pointSize at 0, which asks for the stock font's size further
  // down. An old face of size 8 does the same, while one of size 10 keeps its 10.
  if (t.style & DS_SETFONT) {
    const bool oldFace = t.face == u"MS Sans Serif" || t.face == u"Helv";
    if (!oldFace || !GetSystemMetrics(SM_DBCSENABLED)) return FALSE;
    pointSize = t.pointSize == 8 ? 0 : t.pointSize;
  }
  HGDIOBJ stock = GetStockObject(DEFAULT_GUI_FONT);
  if (!stock) stock = GetStockObject(SYSTEM_FONT);
  LOGFONTW font{};
  if (!stock || !GetObjectW(stock, sizeof font, &font)) return FALSE;
  if (!pointSize) {
    // The stock font's height in points at the screen's resolution.
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    const int height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
    // Half the resolution is added so that the division rounds to nearest: a height of 11 pixels
    // at 96 dpi gives (792 + 48) / 96 = 8 points.
    pointSize = static_cast<WORD>((height * 72 + (dpi > 0 ? dpi : 96) / 2) / (dpi > 0 ? dpi : 96));
  }
  t.style |= DS_SETFONT;
  t.pointSize = pointSize;
  t.face = font.lfFaceName;
  // Only the extended template format has fields for weight, italic and character set.
  if (t.extended) {
    t.weight = static_cast<WORD>(font.lfWeight);
    t.italic = font.lfItalic;
    t.charSet = font.lfCharSet;
  }
  *out = BwWriteDialogTemplate(t);
  return TRUE;
}

BOOL ParseDialogExtras(const void* data, size_t size, std::vector<BxDialogExtra>* out) {
  if (!out) return FALSE;
  std::vector<BxDialogExtra> records;
  const BYTE* bytes = static_cast<const BYTE*>(data);
  size_t at = 0;
  // The offset at never passes size, so size - at cannot wrap. A single byte left over ends the
  // reading without an error.
  while (data && size - at >= 2) {
    WORD id = 0;
    std::memcpy(&id, bytes + at, 2);
    if (id == 0) break;
    // A record header takes 8 bytes: id, code, then a 32-bit length. The closing id of 0 is tested
    // first and so needs only its own two bytes.
    if (size - at < 8) return FALSE;
    BxDialogExtra record;
    record.controlId = id;
    std::memcpy(&record.code, bytes + at + 2, 2);
    DWORD length = 0;
    std::memcpy(&length, bytes + at + 4, 4);
    at += 8;
    const bool text = record.code == kExtraListStringCode || record.code == kExtraComboStringCode ||
                      record.code == kExtraToolTipCode;
    if (length == 0 && text) {
      // A text whose length is taken from the text: it runs to its NUL,
      // which must lie inside the resource.
      const BYTE* end = static_cast<const BYTE*>(std::memchr(bytes + at, 0, size - at));
      if (!end) return FALSE;
      record.data.assign(bytes + at, end);
      // The NUL is stepped over but not stored: "OK" leaves 2 bytes in data and moves at by 3.
      at = static_cast<size_t>(end - bytes) + 1;
      records.push_back(std::move(record));
      continue;
    }
    // The scan moves in pairs counted from the start of the text, so two zero bytes that belong to
    // neighbouring characters are not taken for the end.
    if (length == 0 && record.code == kExtraWideText) {
      // A wide text runs to its 16-bit NUL, inside the resource.
      size_t end = at;
      while (end + 1 < size && (bytes[end] | bytes[end + 1]) != 0) end += 2;
      if (end + 1 >= size) return FALSE;
      record.data.assign(bytes + at, bytes + end);
      at = end + 2;
      records.push_back(std::move(record));
      continue;
    }
    // Compared with what is left, since at + length could overflow where size_t has 32 bits. A
    // length of 0 with any other code passes and gives a record with empty data.
    if (length > size - at) return FALSE;
    record.data.assign(bytes + at, bytes + at + length);
    at += length;
    records.push_back(std::move(record));
  }
  *out = std::move(records);
  return TRUE;
}
