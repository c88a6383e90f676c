/*
 * Keeps a numbered list of colour palettes in the common settings and holds one of them as the
 * current palette. The palettes lie in keys numbered from 1 to the store's "Count" without gaps,
 * and are looked up by name. The current one lives in two places that must change together: the
 * shared palette object, and its name and key path kept here. SelectCurrentColorPalette has to run
 * before the functions that register, delete or edit, because these do nothing while no palette is
 * current. Each edit of a colour is saved to the store at once.
 */
#include "ColorPaletteStore.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "../app/RegistryKeys.h"
#include "../framework/ResourceModules.h"
#include "DefaultColorPalettes.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr size_t kBytesPerColor = 3;

// The current palette's name and key below "Common"; an empty key: no
// palette is current.
struct CurrentPaletteState {
  std::u16string name;
  std::u16string path;
};

CurrentPaletteState& Current() {
  // Never destroyed, like the current palette itself: the library's unload
  // empties it, which may come after the program's static objects are gone.
  alignas(CurrentPaletteState) static unsigned char storage[sizeof(CurrentPaletteState)];
  // The initialiser runs once, on the first call, and builds the object inside the static bytes,
  // so no destructor is registered for it.
  static CurrentPaletteState* state = new (storage) CurrentPaletteState;
  return *state;
}

// The path decides, not the name: a palette whose name cannot be read can still be current.
bool HasCurrentPalette() { return !Current().path.empty(); }

std::u16string Decimal(int number) {
  const std::string digits = std::to_string(number);
  // The digits are plain ASCII, so copying them char by char gives valid UTF-16.
  return std::u16string(digits.begin(), digits.end());
}

std::u16string PaletteKeyName(int number) { return u"Palette" + Decimal(number); }

std::u16string PalettePath(int number) { return u"ColorPalette\\" + PaletteKeyName(number); }

bool FitsStoredText(const std::u16string& text) {
  // With no output buffer the call only returns the number of bytes needed. An empty text gives 0
  // and fits.
  const int bytes =
      WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(text.c_str()),
                          static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  return static_cast<size_t>(bytes) <= kLongestStoredPaletteTextBytes;
}

// A text of the store: empty when missing, of another kind or longer than
// the store reads.
std::u16string ReadStoreText(CBxCommonKey& key, const char16_t* subKey, const char16_t* name) {
  std::u16string text;
  if (key.ReadText(subKey, name, text) != ERROR_SUCCESS || !FitsStoredText(text)) return {};
  return text;
}

int ReadCount(CBxCommonKey& key) {
  LONG count = 0;
  // A missing or negative count becomes 0, so loops from 1 to the count do not run.
  if (key.QueryValue(nullptr, u"Count", &count) != ERROR_SUCCESS || count < 0) return 0;
  return static_cast<int>(count);
}

// The number of the first palette of the name, 0 when none bears it. A
// palette whose name cannot be read is nobody's: an empty name never
// matches.
int FindPalette(CBxCommonKey& key, const std::u16string& name, int count) {
  if (name.empty()) return 0;
  for (int n = 1; n <= count; ++n) {
    // Names need not be unique; the lowest number wins.
    if (ReadStoreText(key, PaletteKeyName(n).c_str(), u"Name") == name) return n;
  }
  return 0;
}

std::u16string ResourceText(unsigned id) {
  CString text;
  if (!LoadResourceStringW(text, id)) return {};
  return text.str();
}

// Writes one palette's three values below the store's key.
void WritePalette(CBxCommonKey& key, int number, const std::u16string& name,
                  const std::vector<uint32_t>& rgbColours) {
  std::vector<uint8_t> bytes;
  bytes.reserve(rgbColours.size() * kBytesPerColor);
  for (uint32_t colour : rgbColours) {
    // Stores red, green and blue in this order and drops the top byte: 0x00336699 becomes the
    // bytes 33 66 99.
    bytes.insert(bytes.end(), {static_cast<uint8_t>(colour >> 16),
                               static_cast<uint8_t>(colour >> 8), static_cast<uint8_t>(colour)});
  }
  const std::u16string sub = PaletteKeyName(number);
  key.WriteText(sub.c_str(), u"Name", name.c_str());
  // This "Count" is the number of colours in the palette, unlike the one on the store's own key,
  // which counts palettes.
  key.SetValue(sub.c_str(), u"Count", static_cast<LONG>(rgbColours.size()));
  key.WriteBinary(sub.c_str(), u"RGB", bytes.data(), static_cast<DWORD>(bytes.size()));
}

// The palette at the number becomes current: its name, its key, and the
// current palette a copy of it.
void MakeCurrent(const CBxColorPalette& palette, int number) {
  Current().path = PalettePath(number);
  Current().name = palette.GetName();
  SetCurrentColorPalette(palette);
}

// Needs a current palette, since the path is empty without one; callers check that first.
void SaveCurrentPalette() { CurrentColorPalette().Save(Current().path.c_str()); }

bool IsColorNumber(int number) {
  // The test for 1 comes first, so that a negative number never reaches the cast to an unsigned
  // type.
  return number >= 1 && static_cast<size_t>(number) <= CurrentColorPalette().ColorCount();
}

}  // namespace

std::string PaletteNameBytes(const std::u16string& name) {
  const auto* wide = reinterpret_cast<LPCWSTR>(name.c_str());
  const int units = static_cast<int>(name.size());
  // The first call measures and the second fills. As the length is passed explicitly, no
  // terminating null is counted or written.
  const int size = WideCharToMultiByte(CP_ACP, 0, wide, units, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(std::max(size, 0)), '\0');
  if (size > 0) WideCharToMultiByte(CP_ACP, 0, wide, units, bytes.data(), size, nullptr, nullptr);
  return bytes;
}

bool LoadColorPalette(const char16_t* path, CBxColorPalette& palette) { return palette.Load(path); }

int GetColorPaletteCount() {
  CBxCommonKey key;
  if (!key.Open(kColorPaletteKey)) return 0;
  return ReadCount(key);
}

void SetColorPaletteCount(int count) {
  CBxCommonKey key;
  if (key.Open(kColorPaletteKey, kKeyWriteCreate)) key.SetValue(nullptr, u"Count", count);
}

std::u16string ColorPaletteName(int number) {
  CBxCommonKey key;
  if (!key.Open(kColorPaletteKey)) return {};
  return ReadStoreText(key, PaletteKeyName(number).c_str(), u"Name");
}

void SetCurrentColorPaletteName(const std::u16string& name) {
  CBxCommonKey key;
  if (key.Open(kColorPaletteKey, kKeyWriteCreate))
    key.WriteText(nullptr, u"Current2", name.c_str());
  // The name in memory changes even when the key could not be opened.
  Current().name = name;
}

std::u16string ReadCurrentColorPaletteName() {
  CBxCommonKey key;
  if (!key.Open(kColorPaletteKey)) return {};
  return ReadStoreText(key, nullptr, u"Current2");
}

void WriteDefaultColorPalettes() {
  CBxCommonKey key;
  if (!key.Open(kColorPaletteKey, kKeyWriteCreate)) return;
  constexpr DefaultColorPalette kDefaults[] = {
      DefaultColorPalette::kDefault, DefaultColorPalette::kGreyScale, DefaultColorPalette::kPastel,
      DefaultColorPalette::kCrayon, DefaultColorPalette::kStandard};
  constexpr int kDefaultCount = static_cast<int>(std::size(kDefaults));
  key.SetValue(nullptr, u"Count", kDefaultCount);
  // The two values name different palettes: "Current" gets the first default and "Current2" the
  // fifth (first id + 5 - 1). SelectCurrentColorPalette tries "Current2" first, so a fresh store
  // starts with the fifth.
  key.WriteText(nullptr, u"Current", ResourceText(kFirstDefaultPaletteNameId).c_str());
  key.WriteText(nullptr, u"Current2",
                ResourceText(kFirstDefaultPaletteNameId + kDefaultCount - 1).c_str());
  for (int i = 0; i < kDefaultCount; ++i) {
    // The name ids must run in the same order as kDefaults, because one index picks both the name
    // and the colours.
    WritePalette(key, i + 1, ResourceText(kFirstDefaultPaletteNameId + static_cast<unsigned>(i)),
                 DefaultPaletteColors(kDefaults[i]));
  }
}

void EnsureColorPalettes() {
  CBxCommonKey key;
  if (!key.Open(kColorPaletteKey, kKeyWriteCreate)) return;
  LONG version = 1;
  if (key.QueryValue(nullptr, u"Version", &version) != ERROR_SUCCESS) version = 1;
  // A store already at this version is left alone, so a palette the user has deleted does not come
  // back on the next call.
  if (version >= kColorPaletteStoreVersion) return;
  int count = ReadCount(key);
  if (count == 0) {
    WriteDefaultColorPalettes();
    // The defaults were written through another key object, so the count is read again.
    count = ReadCount(key);
  }
  struct Newer {
    unsigned nameId;
    DefaultColorPalette colours;
  };
  for (const Newer newer : {Newer{kHighColorPaletteNameId, DefaultColorPalette::kHighColor},
                            Newer{kPrinterPaletteNameId, DefaultColorPalette::kPrinter}}) {
    const std::u16string name = ResourceText(newer.nameId);
    // A palette that already bears the name is kept as it is and takes no new number.
    if (FindPalette(key, name, count) != 0) continue;
    ++count;
    WritePalette(key, count, name, DefaultPaletteColors(newer.colours));
    // Written after the palette itself, so the count does not cover a key that is still to be
    // written.
    key.SetValue(nullptr, u"Count", count);
  }
  // Comes last: if the work stops earlier, the next call repeats it, and the name check skips what
  // is already there.
  key.SetValue(nullptr, u"Version", kColorPaletteStoreVersion);
}

int SelectCurrentColorPalette(CBxColorPalette** palette) {
  ReleaseCurrentColorPalette();
  EnsureColorPalettes();
  CBxCommonKey key;
  key.Open(kColorPaletteKey, kKeyWriteCreate);
  const int count = ReadCount(key);
  Current().name = ReadStoreText(key, nullptr, u"Current2");
  // The choice falls from "Current2" to "Current" and then to palette 1. Each fallback writes the
  // name it found back to "Current2", so that the next call finds it directly.
  int number = FindPalette(key, Current().name, count);
  if (number == 0) {
    const std::u16string kept = ReadStoreText(key, nullptr, u"Current");
    number = FindPalette(key, kept, count);
    if (number != 0) SetCurrentColorPaletteName(kept);
  }
  if (number == 0) {
    // Also reached with an empty store: the name is then empty and the path still points to
    // palette 1.
    number = 1;
    const std::u16string first = ReadStoreText(key, PaletteKeyName(number).c_str(), u"Name");
    SetCurrentColorPaletteName(first);
    key.WriteText(nullptr, u"Current", first.c_str());
  }
  key.Close();
  Current().path = PalettePath(number);
  CBxColorPalette& current = CurrentColorPalette();
  // A palette that cannot be loaded leaves the current one empty.
  LoadColorPalette(Current().path.c_str(), current);
  // Hands out the shared current palette, not a copy, so changes made through the pointer act on
  // it directly.
  if (palette) *palette = &current;
  return static_cast<int>(current.ColorCount());
}

void ReleaseCurrentColorPalette() {
  Current() = CurrentPaletteState();
  ResetCurrentColorPalette();
}

void RegisterColorPalette(const std::u16string& name) {
  if (!HasCurrentPalette()) return;
  // With 7 palettes in the store the new one becomes number 8. The palette that was current keeps
  // its stored entry, as only the object in memory is renamed and saved under the new number.
  const int number = GetColorPaletteCount() + 1;
  CBxColorPalette& current = CurrentColorPalette();
  current.SetName(name);
  current.Save(PalettePath(number).c_str());
  // Raised only after the palette has been saved under its number.
  SetColorPaletteCount(number);
  SetCurrentColorPaletteName(name);
  Current().path = PalettePath(number);
}

void DeleteColorPalette(const std::u16string& name) {
  if (!HasCurrentPalette()) return;
  CBxCommonKey key;
  if (!key.Open(kColorPaletteKey, kKeyWriteCreate)) return;
  int count = ReadCount(key);
  const int deleted = FindPalette(key, name, count);
  if (deleted == 0) return;
  CBxColorPalette scratch;
  // Closes the gap by moving each later palette down by one. Deleting 3 of 5 copies 4 to 3 and 5
  // to 4; key 5 is then removed and the count becomes 4.
  for (int m = deleted; m < count; ++m) {
    // A palette that cannot be read moves as it was last read: its slot is
    // written anyway so that the numbers stay without gaps.
    LoadColorPalette(PalettePath(m + 1).c_str(), scratch);
    scratch.Save(PalettePath(m).c_str());
    // The palette that moves into the freed number becomes current, whichever one was current
    // before.
    if (m == deleted) MakeCurrent(scratch, m);
  }
  key.DeleteKey(PaletteKeyName(count).c_str());
  --count;
  if (count == 0) {
    // Nothing is left to be current.
    Current() = CurrentPaletteState();
    ResetCurrentColorPalette();
  } else if (deleted > count) {
    // The last palette went: the new last one becomes current.
    scratch = CBxColorPalette();
    // The count is already lowered here: deleting 5 of 5 skips the loop, and 5 > 4 makes palette 4
    // current.
    LoadColorPalette(PalettePath(count).c_str(), scratch);
    MakeCurrent(scratch, count);
  }
  key.SetValue(nullptr, u"Count", count);
  // Holds the name of the palette made current above, or an empty text when none is left.
  SetCurrentColorPaletteName(Current().name);
  // "Current" is rewritten only when it named the deleted palette; another choice kept there
  // stays.
  if (ReadStoreText(key, nullptr, u"Current") == name) {
    key.WriteText(nullptr, u"Current", Current().name.c_str());
  }
}

void SetCurrentPaletteColor(int number, uint32_t color) {
  if (!HasCurrentPalette() || !IsColorNumber(number)) return;
  // Callers count colours from 1 and the palette from 0: number 2 changes index 1.
  CurrentColorPalette().SetAt(number - 1, color);
  SaveCurrentPalette();
}

void AddCurrentPaletteColor(uint32_t color) {
  if (!HasCurrentPalette()) return;
  CurrentColorPalette().Add(color);
  SaveCurrentPalette();
}

void RemoveCurrentPaletteColor(int number) {
  // The number is checked against the present colour count, so a number left over from before a
  // removal is ignored once it is past the end.
  if (!HasCurrentPalette() || !IsColorNumber(number)) return;
  CurrentColorPalette().RemoveAt(number - 1);
  SaveCurrentPalette();
}

}  // namespace core
