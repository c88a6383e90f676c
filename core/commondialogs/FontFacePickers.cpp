/*
 * Fills a face combo and a style list box from preset texts and the cached font lists, and keeps
 * the caller's face and style in step with what the controls show. FillFontPicker does the work:
 * it fetches the font list for the kind, refills the faces if needed, settles the face through
 * ChooseFace and only then fills the styles, which depend on that face. The preset lists are
 * shared by all pickers and should be set before a picker is filled. The Japanese and Latin
 * functions only pass on their kind.
 */
#include "FontFacePickers.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "../framework/FontListCache.h"
#include "bwmisc32/MiscString.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Window.h"

namespace core {

namespace {

constexpr uint32_t kJapaneseFontKey = 0xEA1F;
constexpr uint32_t kLatinFontKey = 0x041F;
constexpr uint32_t kCreationFontKey = 0x1000;
// A face name in the font lists: 32 UTF-16 units with the end, up to two
// bytes a unit in the system code page.
constexpr int kFaceNameBytes = 64;

std::array<std::vector<std::u16string>, kFontPresetListCount>& PresetLists() {
  static std::array<std::vector<std::u16string>, kFontPresetListCount> lists;
  return lists;
}

// Any kind other than kLatinFontKind gets the Japanese lists, here as in StylePresets and KeyOf.
const std::vector<std::u16string>& FacePresets(int kind) {
  return PresetLists()[kind == kLatinFontKind ? 2 : 0];
}

const std::vector<std::u16string>& StylePresets(int kind) {
  return PresetLists()[kind == kLatinFontKind ? 3 : 1];
}

// With creation the keys become 0xFA1F and 0x141F, so the cache looks those lists up apart from
// the plain 0xEA1F and 0x041F ones.
uint32_t KeyOf(int kind, bool creation) {
  return (kind == kLatinFontKind ? kLatinFontKey : kJapaneseFontKey) |
         (creation ? kCreationFontKey : 0);
}

// The font list takes names in multibyte form, the controls in UTF-16. A negative result counts as
// 0, since cast to size_t it would become a huge length.
std::string Multibyte(const std::u16string& text) {
  char bytes[kFaceNameBytes + 1] = {};
  if (text.empty()) return {};
  const int n =
      MiscWideToMultiByte(text.c_str(), static_cast<int>(text.size()), bytes, kFaceNameBytes);
  return std::string(bytes, static_cast<size_t>(std::max(n, 0)));
}

std::u16string Wide(const std::string& bytes) {
  WCHAR text[kFaceNameBytes + 1] = {};
  if (bytes.empty()) return {};
  const int n =
      MiscMultiByteToWide(bytes.c_str(), static_cast<int>(bytes.size()), text, kFaceNameBytes);
  return std::u16string(text, static_cast<size_t>(std::max(n, 0)));
}

std::u16string ComboItemText(HWND combo, int index) {
  const LRESULT length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  // The control writes a closing NUL as well, so the buffer gets one more unit, which the resize
  // below cuts off again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
               reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

std::u16string ListItemText(HWND list, int index) {
  const LRESULT length = SendMessageW(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
  if (length < 0) return {};
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(length));
  return text;
}

void AddToCombo(HWND combo, const std::u16string& text) {
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void AddToList(HWND list, const std::u16string& text) {
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void RefillFaces(HWND faceControl, int kind, FontList& fonts) {
  SendMessageW(faceControl, CB_RESETCONTENT, 0, 0);
  for (const std::u16string& preset : FacePresets(kind)) AddToCombo(faceControl, preset);
  // The font list numbers its faces from 1.
  for (int n = 1; n <= fonts.FaceCount(); ++n) {
    std::string name;
    fonts.GetFaceName(n, name);
    AddToCombo(faceControl, Wide(name));
  }
}

// The face's number in the font list; the control's first entry stands in
// for a face the refilled control lacks.
int ChooseFace(HWND faceControl, FontList& fonts, std::u16string& face, bool refill) {
  // Without a refill the combo's selection is left alone and the caller's face is looked up as it
  // stands.
  if (refill) {
    // A start index of -1 searches the whole list from its first entry.
    LRESULT at = SendMessageW(faceControl, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(face.c_str()));
    if (at == CB_ERR && SendMessageW(faceControl, CB_GETCOUNT, 0, 0) > 0) {
      at = 0;
      face = ComboItemText(faceControl, 0);
    }
    if (at != CB_ERR) SendMessageW(faceControl, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  // Looked up only after face may have been replaced above. A name that is not in the font list,
  // as a preset may be, gives 0.
  return fonts.FindFace(Multibyte(face).c_str());
}

void FillStyles(HWND styleList, int kind, FontList& fonts, int faceNumber, std::u16string& style,
                bool allStyles) {
  EnableWindow(styleList, TRUE);
  for (const std::u16string& preset : StylePresets(kind)) AddToList(styleList, preset);
  // Styles also count from 1. The sign test below looks at bit 31: a value of 0x80000001 is left
  // out unless allStyles is set, 0x00000001 is listed.
  for (int n = 1; n <= fonts.GetDetailCount(faceNumber); ++n) {
    // A style flagged negative is one the face keeps for itself.
    if (!allStyles && static_cast<int32_t>(fonts.GetDetailValue(faceNumber, n)) < 0) continue;
    std::string name;
    fonts.GetDetailName(faceNumber, n, name);
    AddToList(styleList, Wide(name));
  }
  // This call both finds and selects the entry, so on success nothing is left to do and style
  // keeps the caller's text.
  if (SendMessageW(styleList, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(style.c_str())) != LB_ERR) {
    return;
  }
  // With no entry at all there is nothing to fall back on, and style stays unchanged.
  if (SendMessageW(styleList, LB_GETCOUNT, 0, 0) <= 0) return;
  SendMessageW(styleList, LB_SETCURSEL, 0, 0);
  style = ListItemText(styleList, 0);
}

}  // namespace

void SetPresetList(const std::vector<std::u16string>& strings, int list) {
  // Checked while still signed; a negative number cast to size_t would index far outside the
  // array.
  if (list < 0 || list >= kFontPresetListCount) return;
  // A filled picker shows new face presets only after its next refill, whereas style presets are
  // read again whenever the styles are filled.
  PresetLists()[static_cast<size_t>(list)] = strings;
}

void SetJapaneseFacePresets(const std::vector<std::u16string>& strings) {
  SetPresetList(strings, 0);
}
void SetJapaneseStylePresets(const std::vector<std::u16string>& strings) {
  SetPresetList(strings, 1);
}
void SetLatinFacePresets(const std::vector<std::u16string>& strings) { SetPresetList(strings, 2); }
void SetLatinStylePresets(const std::vector<std::u16string>& strings) { SetPresetList(strings, 3); }

void FillFontPicker(int kind, HWND faceControl, HWND styleList, std::u16string& face,
                    std::u16string& style, bool refill, bool allStyles, bool creation, int filter) {
  // The style list may be disabled below, and a disabled window should not hold the keyboard
  // focus. Whether it had the focus is noted first, because moving it loses that fact.
  const bool styleFocused = styleList && GetFocus() == styleList;
  if (styleFocused) SetFocus(faceControl);
  SendMessageW(styleList, LB_RESETCONTENT, 0, 0);
  const uint32_t key = KeyOf(kind, creation);
  FontListCache& cache = TheFontListCache();
  // Must be asked before GetList, which makes a missing list; afterwards a new list could not be
  // told from an old one, and the combo would keep outdated faces.
  const bool made = cache.FindList(key) == nullptr;
  FontList* fonts = cache.GetList(key, 0, 0, filter);
  if (!fonts) {
    EnableWindow(faceControl, FALSE);
    EnableWindow(styleList, FALSE);
  } else {
    EnableWindow(faceControl, TRUE);
    const bool refilling = refill || made;
    if (refilling) RefillFaces(faceControl, kind, *fonts);
    const int faceNumber = ChooseFace(faceControl, *fonts, face, refilling);
    const std::vector<std::u16string>& presets = FacePresets(kind);
    // Tested after ChooseFace, which may have put the combo's first entry into face.
    const bool preset = std::find(presets.begin(), presets.end(), face) != presets.end();
    // The single entry only displays the face; the caller's style is not overwritten, so it is
    // still there when a face with styles is chosen.
    if (preset || fonts->GetDetailCount(faceNumber) == 0) {
      AddToList(styleList, face);
      SendMessageW(styleList, LB_SETCURSEL, 0, 0);
      EnableWindow(styleList, FALSE);
    } else {
      FillStyles(styleList, kind, *fonts, faceNumber, style, allStyles);
    }
  }
  if (styleFocused) SetFocus(styleList);
}

void FillJapaneseFontPicker(HWND faceControl, HWND styleList, std::u16string& face,
                            std::u16string& style, bool refill, bool allStyles, bool creation,
                            int filter) {
  FillFontPicker(kJapaneseFontKind, faceControl, styleList, face, style, refill, allStyles,
                 creation, filter);
}

void FillLatinFontPicker(HWND faceControl, HWND styleList, std::u16string& face,
                         std::u16string& style, bool refill, bool allStyles, bool creation,
                         int filter) {
  FillFontPicker(kLatinFontKind, faceControl, styleList, face, style, refill, allStyles, creation,
                 filter);
}

bool IsFontInList(int kind, const std::u16string& face, bool creation, int filter) {
  // GetList may make the list here; without one, no face counts as listed.
  FontList* fonts = TheFontListCache().GetList(KeyOf(kind, creation), 0, 0, filter);
  return fonts && fonts->FindFace(Multibyte(face).c_str()) != 0;
}

bool IsJapaneseFontInList(const std::u16string& face, bool creation, int filter) {
  return IsFontInList(kJapaneseFontKind, face, creation, filter);
}

bool IsLatinFontInList(const std::u16string& face, bool creation, int filter) {
  return IsFontInList(kLatinFontKind, face, creation, filter);
}

// After this FindList finds no list, so the next FillFontPicker refills its face control even when
// not asked to.
void ResetFontLists() { DiscardFontListCache(); }

void ReleaseFontPickerLists() {
  // The lists are emptied but the array stays, so presets can be set again later.
  for (std::vector<std::u16string>& list : PresetLists()) list.clear();
  ResetFontLists();
}

}  // namespace core
