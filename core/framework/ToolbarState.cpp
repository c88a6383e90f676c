// The serialised item shared by the saved state, drag and drop and flyout
// replacement; the saved state; drag and drop of buttons; flyout popups.
//
// Saved states and drag data may come from elsewhere (a settings value, a
// macro, another process): every size, count and string length is checked
// against the block it came in before anything is read past it, and a
// state is parsed whole before the toolbar changes.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

#include "ResourceModules.h"
#include "ToolbarWindow.h"
#include "com/SimpleUnknown.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "zidu/OleDataSource.h"

namespace core::toolbar {

UINT ToolbarDataFormat();

namespace {

constexpr uint16_t kStateMagic = 0x4352;  // "RC"
constexpr uint16_t kStateVersion = 0x0101;
constexpr uint16_t kItemTag = 0x4349;    // "IC"
constexpr uint16_t kButtonTag = 0x4342;  // "BC"
constexpr uint16_t kRecordVersion = 0x0100;
constexpr uint32_t kDragMagic = 0x12345678;
constexpr size_t kHeaderSize = 72;
constexpr size_t kHeaderWithColors = 144;
constexpr size_t kDragHeaderSize = 64;

size_t RoundUp4(size_t n) { return (n + 3) & ~size_t{3}; }

// A writer that only counts while its buffer is null.
class Writer {
 public:
  explicit Writer(uint8_t* out) : out_(out) {}
  void U16(uint16_t v) { Bytes(&v, 2); }
  void U32(uint32_t v) { Bytes(&v, 4); }
  void Bytes(const void* p, size_t n) {
    if (out_ && n) std::memcpy(out_ + at_, p, n);
    at_ += n;
  }
  void PadTo(size_t n) {
    while (at_ < n) {
      uint8_t zero = 0;
      Bytes(&zero, 1);
    }
  }
  // Moves past n bytes written by someone else.
  void Advance(size_t n) { at_ += n; }
  size_t At() const { return at_; }

 private:
  uint8_t* out_;
  size_t at_ = 0;
};

// A reader bounded by its block: every read checks what is left first.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool U16(uint16_t* v) { return Bytes(v, 2); }
  bool I16(int16_t* v) { return Bytes(v, 2); }
  bool U32(uint32_t* v) { return Bytes(v, 4); }
  bool Bytes(void* p, size_t n) {
    if (n > size_ - at_) return false;
    if (n) std::memcpy(p, data_ + at_, n);
    at_ += n;
    return true;
  }
  bool Skip(size_t n) {
    if (n > size_ - at_) return false;
    at_ += n;
    return true;
  }
  size_t At() const { return at_; }
  size_t Left() const { return size_ - at_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

std::u16string Wide(const std::string& ansi) { return win::AnsiToWide(ansi).value_or(u""); }

void WriteString(Writer& w, const std::string& ansi) {
  std::u16string wide = Wide(ansi);
  const size_t n = std::min<size_t>(wide.size(), 0xFFFF);
  w.U16(0);
  w.U16(static_cast<uint16_t>(n));
  w.Bytes(wide.data(), n * 2);
}

bool ReadString(Reader& r, std::string* out) {
  uint16_t count = 0;
  if (!r.U16(&count)) return false;
  if (size_t{count} * 2 > r.Left()) return false;
  std::u16string wide(count, u'\0');
  r.Bytes(wide.data(), size_t{count} * 2);
  auto ansi = win::WideToAnsi(wide);
  if (!ansi) return false;
  *out = *ansi;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- records

int ToolbarItem::Serialize(uint8_t* buffer) const {
  const size_t size = RoundUp4(28 + data.size());
  if (size > 0x7FFFFFFF) return -1;
  Writer w(buffer);
  w.U32(static_cast<uint32_t>(size));
  w.U16(kItemTag);
  w.U16(kRecordVersion);
  w.U16(kind);
  w.U16(layoutFlags);
  w.U32(command);
  w.U32(userValue);
  w.U16(static_cast<uint16_t>(Width()));
  w.U16(static_cast<uint16_t>(Height()));
  w.U32(static_cast<uint32_t>(data.size()));
  w.Bytes(data.data(), data.size());
  w.PadTo(size);
  return static_cast<int>(size);
}

int ToolbarButton::Serialize(uint8_t* buffer) const {
  const int itemSize = ToolbarItem::Serialize(buffer);
  if (itemSize < 0) return -1;
  // The button record is written once to count and once to fill.
  auto write = [&](uint8_t* out) {
    Writer w(out);
    const size_t names = bitmapNames.size();
    const bool strips = !stripSizes.empty() && names > 0;
    w.U32(0);  // size, filled below
    w.U16(kButtonTag);
    w.U16(kRecordVersion);
    w.U16(style);
    w.U16(state);
    w.U16(behaviour);
    w.U16(markKind);
    w.U16(static_cast<uint16_t>(names));
    w.U16(static_cast<uint16_t>(names ? stripPosition : -1));
    w.U16(static_cast<uint16_t>(strips ? stripSizes.size() : 0));
    w.U16(static_cast<uint16_t>(textId ? textField : -1));
    if (strips) {
      for (const SIZE& s : stripSizes) {
        w.U16(static_cast<uint16_t>(s.cx));
        w.U16(static_cast<uint16_t>(s.cy));
      }
    }
    for (const BitmapName& name : bitmapNames) {
      if (name.IsId()) {
        w.U16(1);
        w.U32(name.id);
      } else {
        WriteString(w, name.name);
      }
    }
    if (textId) {
      w.U16(1);
      w.U32(textId);
    } else {
      WriteString(w, text);
    }
    const size_t size = RoundUp4(w.At());
    w.PadTo(size);
    if (out) {
      const uint32_t s = static_cast<uint32_t>(size);
      std::memcpy(out, &s, 4);
    }
    return size;
  };
  const size_t buttonSize = write(nullptr);
  if (buffer) write(buffer + itemSize);
  const size_t total = itemSize + buttonSize;
  return total > 0x7FFFFFFF ? -1 : static_cast<int>(total);
}

size_t ParseToolbarItemRecords(const uint8_t* data, size_t size, ParsedItem* out) {
  Reader r(data, size);
  uint32_t recordSize = 0, dataLength = 0;
  uint16_t tag = 0, version = 0, width = 0, height = 0;
  if (!r.U32(&recordSize) || !r.U16(&tag) || !r.U16(&version) || !r.U16(&out->kind) ||
      !r.U16(&out->layoutFlags) || !r.U32(&out->command) || !r.U32(&out->userValue) ||
      !r.U16(&width) || !r.U16(&height) || !r.U32(&dataLength)) {
    return 0;
  }
  out->width = static_cast<int16_t>(width);
  out->height = static_cast<int16_t>(height);
  if (tag != kItemTag || (out->kind != 1 && out->kind != 2)) return 0;
  if (recordSize < 28 || recordSize % 4 != 0 || recordSize > size) return 0;
  if (dataLength > recordSize - 28) return 0;
  out->data.assign(data + 28, data + 28 + dataLength);
  size_t used = recordSize;
  if (out->kind == 1) return used;

  // The button record follows.
  const uint8_t* button = data + used;
  const size_t left = size - used;
  Reader b(button, left);
  uint32_t buttonSize = 0;
  uint16_t nameCount = 0, stripCount = 0;
  int16_t stripPosition = 0, textField = 0;
  ParsedButton& p = out->button;
  if (!b.U32(&buttonSize) || !b.U16(&tag) || !b.U16(&version) || !b.U16(&p.style) ||
      !b.U16(&p.state) || !b.U16(&p.behaviour) || !b.U16(&p.markKind) || !b.U16(&nameCount) ||
      !b.I16(&stripPosition) || !b.U16(&stripCount) || !b.I16(&textField)) {
    return 0;
  }
  if (tag != kButtonTag || buttonSize < 24 || buttonSize % 4 != 0 || buttonSize > left) return 0;
  // Everything below is read within the button record alone.
  Reader in(button, buttonSize);
  in.Skip(24);
  p.stripPosition = stripPosition;
  p.textField = textField;
  if (stripCount != 0 && stripCount != nameCount) return 0;
  for (uint16_t s = 0; s < stripCount; ++s) {
    uint16_t cx = 0, cy = 0;
    if (!in.U16(&cx) || !in.U16(&cy)) return 0;
    p.stripSizes.push_back(SIZE{cx, cy});
  }
  for (uint16_t n = 0; n < nameCount; ++n) {
    uint16_t form = 0;
    if (!in.U16(&form)) return 0;
    BitmapName name;
    if (form == 1) {
      uint32_t id = 0;
      if (!in.U32(&id) || id == 0 || id > 0xFFFF) return 0;
      name.id = static_cast<WORD>(id);
    } else if (form == 0) {
      if (!ReadString(in, &name.name) || name.name.empty()) return 0;
    } else {
      return 0;
    }
    p.names.push_back(name);
  }
  uint16_t textForm = 0;
  if (!in.U16(&textForm)) return 0;
  if (textForm == 1) {
    if (!in.U32(&p.textId) || p.textId == 0 || p.textId > 0xFFFF) return 0;
    p.textById = true;
  } else if (textForm == 0) {
    if (!ReadString(in, &p.text)) return 0;
  } else {
    return 0;
  }
  return used + buttonSize;
}

// ---------------------------------------------------------------- state

int ToolbarWindow::SaveState(uint32_t size, uint8_t* buffer) {
  const bool custom = (colors.flags & 1) != 0;
  const size_t header = custom ? kHeaderWithColors : kHeaderSize;
  size_t needed = 4 + header;
  const int count = Count();
  for (auto& item : items) {
    const int n = item->Serialize(nullptr);
    if (n < 0) return -1;
    needed += static_cast<size_t>(n);
  }
  needed = RoundUp4(needed);
  if (needed > 0x7FFFFFFF) return -1;
  if (size == 0) return static_cast<int>(needed);
  if (size < needed || !buffer || count != Count()) return -1;
  std::memset(buffer, 0, needed);
  Writer w(buffer);
  w.U32(static_cast<uint32_t>(needed));
  w.U32(static_cast<uint32_t>(header));
  w.U16(kStateMagic);
  w.U16(kStateVersion);
  w.U32(style);
  w.U16(static_cast<uint16_t>(count));
  w.U16(static_cast<uint16_t>(buttonCx));
  w.U16(static_cast<uint16_t>(buttonCy));
  w.U16(static_cast<uint16_t>(imageSetCount));
  w.U16(static_cast<uint16_t>(currentImageSet));
  for (int v : {spacing[0], spacing[1], groupGap[0], groupGap[1], dropArrowSize}) {
    w.U16(static_cast<uint16_t>(v));
  }
  for (LONG v : {textMargins.left, textMargins.right, textMargins.top, textMargins.bottom}) {
    w.U16(static_cast<uint16_t>(v));
  }
  w.U32(altDrag);
  w.U32(dragGroup);
  w.U16(borderEdges);
  w.U16(borderStyle);
  for (LONG v : {margins.left, margins.right, margins.top, margins.bottom}) {
    w.U16(static_cast<uint16_t>(v));
  }
  w.U16(static_cast<uint16_t>(cornerMarkSize));
  w.U16(static_cast<uint16_t>(dragThreshold));
  w.U16(static_cast<uint16_t>(holdDelay));
  w.U32(custom ? 72 : 0);
  if (custom) {
    w.U16(72);
    w.U16(1);
    w.U32(colors.flags);
    w.Bytes(colors.colors, sizeof(colors.colors));
  }
  w.PadTo(4 + header);
  for (auto& item : items) {
    const int n = item->Serialize(buffer + w.At());
    w.Advance(static_cast<size_t>(n));
  }
  return static_cast<int>(needed);
}

bool ParseToolbarState(const uint8_t* blob, size_t size, ParsedState* out) {
  Reader r(blob, size);
  uint32_t total = 0, headerSize = 0, colorSize = 0;
  uint16_t magic = 0, version = 0, count = 0;
  uint16_t v[32]{};
  if (!r.U32(&total) || total > size || total % 4 != 0 || !r.U32(&headerSize)) return false;
  if (headerSize != kHeaderSize && headerSize != kHeaderWithColors) return false;
  if (size_t{4} + headerSize > total) return false;
  Reader h(blob + 4, headerSize);
  h.Skip(4);
  if (!h.U16(&magic) || magic != kStateMagic || !h.U16(&version) || !h.U32(&out->style) ||
      !h.U16(&count)) {
    return false;
  }
  for (int i = 0; i < 13; ++i) h.U16(&v[i]);  // offsets 14-38
  out->buttonCx = v[0];
  out->buttonCy = v[1];
  out->imageSetCount = v[2];
  out->currentImageSet = v[3];
  auto automatic = [](uint16_t x) { return x == 0xFFFF ? -1 : static_cast<int>(x); };
  out->spacing[0] = automatic(v[4]);
  out->spacing[1] = automatic(v[5]);
  out->groupGap[0] = automatic(v[6]);
  out->groupGap[1] = automatic(v[7]);
  out->arrowSize = automatic(v[8]);
  out->textMargins = RECT{automatic(v[9]), automatic(v[11]), automatic(v[10]), automatic(v[12])};
  h.U32(&out->altDrag);
  h.U32(&out->dragGroup);
  uint16_t edges = 0, borderStyle = 0, m[4]{}, mark = 0, threshold = 0, hold = 0;
  h.U16(&edges);
  h.U16(&borderStyle);
  for (uint16_t& x : m) h.U16(&x);
  h.U16(&mark);
  h.U16(&threshold);
  h.U16(&hold);
  if (!h.U32(&colorSize)) return false;
  out->borderEdges = edges;
  out->borderStyle = borderStyle;
  out->margins = RECT{m[0], m[2], m[1], m[3]};
  out->cornerMarkSize = automatic(mark);
  out->dragThreshold = threshold;
  out->holdDelay = hold;
  if (version > 0x0100 && colorSize != 0) {
    uint16_t blockSize = 0, blockVersion = 0;
    if (colorSize < 72 || colorSize > h.Left() || !h.U16(&blockSize) || !h.U16(&blockVersion)) {
      return false;
    }
    if (blockSize >= 72) {
      out->hasColors = true;
      out->colors.size = sizeof(ToolbarColorScheme);
      if (!h.U32(&out->colors.flags) || !h.Bytes(out->colors.colors, sizeof(out->colors.colors))) {
        return false;
      }
    }
  }
  size_t at = 4 + headerSize;
  for (uint16_t i = 0; i < count; ++i) {
    ParsedItem item;
    const size_t used = ParseToolbarItemRecords(blob + at, total - at, &item);
    if (used == 0) return false;
    at += used;
    out->items.push_back(std::move(item));
  }
  return true;
}

namespace {

// The settings a restore changes, put back when it fails.
struct Settings {
  uint32_t style;
  int buttonCx, buttonCy, imageSetCount, currentImageSet, spacing[2], groupGap[2], arrow;
  RECT textMargins;
  uint32_t altDrag, dragGroup;
  uint16_t edges, borderStyle;
  RECT margins;
  int mark, threshold, hold;
  ToolbarColorScheme colors;
};

Settings Take(const ToolbarWindow& t) {
  return Settings{t.style,
                  t.buttonCx,
                  t.buttonCy,
                  t.imageSetCount,
                  t.currentImageSet,
                  {t.spacing[0], t.spacing[1]},
                  {t.groupGap[0], t.groupGap[1]},
                  t.dropArrowSize,
                  t.textMargins,
                  t.altDrag,
                  t.dragGroup,
                  t.borderEdges,
                  t.borderStyle,
                  t.margins,
                  t.cornerMarkSize,
                  t.dragThreshold,
                  t.holdDelay,
                  t.colors};
}

void PutBack(ToolbarWindow& t, const Settings& s) {
  t.SetStyle(s.style);
  t.buttonCx = s.buttonCx;
  t.buttonCy = s.buttonCy;
  t.imageSetCount = s.imageSetCount;
  t.currentImageSet = s.currentImageSet;
  t.spacing[0] = s.spacing[0];
  t.spacing[1] = s.spacing[1];
  t.groupGap[0] = s.groupGap[0];
  t.groupGap[1] = s.groupGap[1];
  t.dropArrowSize = s.arrow;
  t.textMargins = s.textMargins;
  t.altDrag = s.altDrag;
  t.dragGroup = s.dragGroup;
  t.SetBorder(s.edges, s.borderStyle);
  t.SetMargins(s.margins);
  t.cornerMarkSize = s.mark;
  t.dragThreshold = s.threshold;
  t.holdDelay = s.hold;
  t.colors = s.colors;
  t.RebuildBrushes();
}

}  // namespace

namespace {

// The strips and string resources one rebuilding operation (a restore, a
// drop, a flyout replacement) loads, each once: 16 entries, a hit counts a
// use, a miss takes a free entry or the least used one (the first of
// equal ones). Everything it holds is freed with it.
class ImageCache {
 public:
  explicit ImageCache(ToolbarWindow& t) : t_(t) {}
  ~ImageCache() {
    for (Entry& e : entries_) Free(e);
  }
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  // The strip bitmap, kept by the cache; null when it cannot be loaded.
  HBITMAP Bitmap(const BitmapName& name) {
    const LPCSTR type = MAKEINTRESOURCEA(kResourceTypeBitmap);
    Entry* e = Find(kBitmap, name, t_.ModuleFor(name.Resource(), type));
    if (e) return e->bitmap;
    Entry& slot = Slot();
    int w = 0, h = 0;
    HBITMAP loaded = t_.LoadImage(name.Resource(), &w, &h);
    if (!loaded) return nullptr;
    slot = Entry{1,
                 t_.ModuleFor(name.Resource(), type),
                 name,
                 kBitmap,
                 kMappedColours,
                 loaded,
                 {}};
    return loaded;
  }
  bool String(UINT id, std::string* out) {
    BitmapName name;
    name.id = static_cast<WORD>(id);
    HMODULE module = t_.resourceModule;
    if (Entry* e = Find(kString, name, module)) {
      *out = e->text;
      return true;
    }
    Entry& slot = Slot();
    std::string text;
    if (!t_.LoadString(id, text, 1024)) return false;
    slot = Entry{1, module, name, kString, 0, nullptr, text};
    *out = text;
    return true;
  }

 private:
  static constexpr uint32_t kBitmap = 2;
  static constexpr uint32_t kString = 6;
  static constexpr uint32_t kMappedColours = 3;
  struct Entry {
    uint32_t use = 0;
    HMODULE module = nullptr;
    BitmapName name;
    uint32_t type = 0;
    uint32_t key = 0;
    HBITMAP bitmap = nullptr;
    std::string text;
  };

  static bool SameName(const BitmapName& a, const BitmapName& b) {
    if (a.IsId() != b.IsId()) return false;
    if (a.IsId()) return a.id == b.id;
    return a.name.size() == b.name.size() &&
           std::equal(a.name.begin(), a.name.end(), b.name.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) ==
                    std::tolower(static_cast<unsigned char>(y));
           });
  }
  Entry* Find(uint32_t type, const BitmapName& name, HMODULE module) {
    const uint32_t key = type == kBitmap ? kMappedColours : 0;
    for (Entry& e : entries_) {
      if (e.use && e.type == type && e.key == key && e.module == module && SameName(e.name, name)) {
        ++e.use;
        return &e;
      }
    }
    return nullptr;
  }
  Entry& Slot() {
    Entry* least = &entries_[0];
    for (Entry& e : entries_) {
      if (e.use == 0) return e;
      if (e.use < least->use) least = &e;
    }
    Free(*least);
    return *least;
  }
  static void Free(Entry& e) {
    if (e.bitmap) DeleteObject(e.bitmap);
    e = Entry{};
  }

  ToolbarWindow& t_;
  std::array<Entry, 16> entries_;
};

}  // namespace

// Builds an item from its parsed records at position; the index or -1.
static int BuildItem(ToolbarWindow& t, const ParsedItem& p, int position, ImageCache& cache) {
  int index;
  if (p.kind == 1) {
    ToolbarItemInfo info{};
    info.kind = 1;
    info.command = p.command;
    info.userValue = p.userValue;
    info.layoutFlags = p.layoutFlags;
    index = t.InsertItem(position, info);
  } else {
    ToolbarButtonInfo info{};
    info.item.kind = 2;
    info.item.command = p.command;
    info.item.userValue = p.userValue;
    info.item.layoutFlags = p.layoutFlags;
    info.style = p.button.style;
    info.state = p.button.state;
    info.behaviour = p.button.behaviour;
    info.markKind = p.button.markKind;
    index = t.InsertButton(position, info);
  }
  if (index < 0) return -1;
  ToolbarItem& item = *t.ItemAt(index);
  auto fail = [&] {
    t.DeleteItem(index);
    return -1;
  };
  if (p.layoutFlags & (kTblFixedWidth | kTblFixedHeight)) {
    const int w = (p.layoutFlags & kTblFixedWidth) ? p.width : -1;
    const int h = (p.layoutFlags & kTblFixedHeight) ? p.height : -1;
    if ((w != -1 && w <= 6) || (h != -1 && h <= 6)) return fail();
    RECT r = item.rect;
    if (w > 0) r.right = r.left + w;
    if (h > 0) r.bottom = r.top + h;
    item.SetRect(r);
  }
  item.data = p.data;
  if (p.kind == 1) return index;
  auto& button = static_cast<ToolbarButton&>(item);
  const ParsedButton& b = p.button;
  if (!b.names.empty()) {
    if (b.stripPosition >= 0) {
      if (b.stripSizes.size() != b.names.size() ||
          static_cast<int>(b.names.size()) != t.imageSetCount) {
        return fail();
      }
      const SIZE cell = b.stripSizes[t.currentImageSet];
      int w = 0, h = 0;
      HBITMAP strip = t.LoadImage(b.names[t.currentImageSet].Resource(), &w, &h);
      HBITMAP image =
          strip ? t.CutImage(strip, b.stripPosition * cell.cx, cell.cx, cell.cy) : nullptr;
      if (strip) DeleteObject(strip);
      if (!image) return fail();
      button.bitmapNames = b.names;
      button.stripSizes = b.stripSizes;
      button.stripPosition = b.stripPosition;
      button.SetImage(image);
    } else if (!t.SetButtonBitmaps(button, b.names)) {
      return fail();
    }
  }
  if (b.textById) {
    std::string all;
    if (!cache.String(b.textId, &all)) return fail();
    if (b.textField >= 0) {
      size_t start = 0;
      for (int k = 0; k < b.textField; ++k) {
        size_t tab = all.find('\t', start);
        if (tab == std::string::npos) return fail();
        start = tab + 1;
      }
      size_t end = all.find('\t', start);
      all = all.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    button.text = all;
    button.textId = b.textId;
    button.textField = b.textField;
  } else {
    button.text = b.text;
  }
  return index;
}

bool ToolbarWindow::RestoreState(const uint8_t* blob) {
  if (!blob || Count() > 0) return false;
  uint32_t total = 0;
  std::memcpy(&total, blob, 4);
  ParsedState parsed;
  if (!ParseToolbarState(blob, total, &parsed)) return false;
  const Settings before = Take(*this);
  const bool applied =
      SetStyle(parsed.style) && SetButtonSize(parsed.buttonCx, parsed.buttonCy) &&
      SetImageSetCount(parsed.imageSetCount) && SetImageSet(parsed.currentImageSet) &&
      SetSpacing(parsed.spacing[0], parsed.spacing[1]) &&
      SetGroupGap(parsed.groupGap[0], parsed.groupGap[1]) && SetArrowSize(parsed.arrowSize) &&
      SetTextMargins(parsed.textMargins) && SetBorder(parsed.borderEdges, parsed.borderStyle) &&
      SetMargins(parsed.margins) && SetCornerMarkSize(parsed.cornerMarkSize) &&
      SetDragThreshold(parsed.dragThreshold) && SetHoldDelay(parsed.holdDelay) &&
      (!parsed.hasColors || SetColors(&parsed.colors));
  bool ok = applied;
  if (ok) {
    altDrag = parsed.altDrag & 1;
    dragGroup = parsed.dragGroup;
    ImageCache cache(*this);
    for (const ParsedItem& item : parsed.items) {
      if (BuildItem(*this, item, -1, cache) < 0) {
        ok = false;
        break;
      }
    }
  }
  if (!ok) {
    DeleteAllItems();
    PutBack(*this, before);
    return false;
  }
  Invalidate(true);
  return true;
}

// ---------------------------------------------------------------- dragging

namespace {

// The drop source of one drag: the button that started it, Escape and the
// other button cancel, Ctrl is remembered.
class DropSource : public com::SimpleUnknown<IDropSource, IID_IDropSource> {
 public:
  DropSource(HCURSOR cursor) : cursor_(cursor) {
    const bool swapped = GetSystemMetrics(SM_SWAPBUTTON) != 0;
    startButton_ = swapped ? MK_RBUTTON : MK_LBUTTON;
    otherButton_ = swapped ? MK_LBUTTON : MK_RBUTTON;
  }
  HRESULT QueryContinueDrag(BOOL escape, DWORD keys) override {
    control = (keys & MK_CONTROL) != 0;
    if (escape || (keys & otherButton_)) {
      cancelled = true;
      return DRAGDROP_S_CANCEL;
    }
    if (!(keys & startButton_)) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT GiveFeedback(DWORD effect) override {
    if (effect == DROPEFFECT_NONE && cursor_) {
      SetCursor(cursor_);
      return S_OK;
    }
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
  bool control = false;
  bool cancelled = false;

 private:
  HCURSOR cursor_;
  DWORD startButton_, otherButton_;
};

struct DragHeader {
  uint32_t magic;
  uint32_t group;
  uint32_t recordsLength;
  uint32_t extraLength;
  int32_t width;
  int32_t height;
  ToolbarItemInfo info;
  uint16_t buttonStyle;
  uint32_t imageSetCount;
  uint32_t hasNames;
} __attribute__((packed));
static_assert(sizeof(DragHeader) == kDragHeaderSize);

// The drag data of a data object, checked against its global block: the
// header, the records and the extra data must lie inside it.
bool ReadDragData(IDataObject* data, DragHeader* header, ParsedItem* item,
                  std::vector<uint8_t>* extra) {
  FORMATETC format{static_cast<CLIPFORMAT>(ToolbarDataFormat()), nullptr, DVASPECT_CONTENT, -1,
                   TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (!data || FAILED(data->GetData(&format, &medium))) return false;
  bool ok = false;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    const SIZE_T size = GlobalSize(medium.hGlobal);
    const auto* block = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal));
    if (block && size >= kDragHeaderSize) {
      std::memcpy(header, block, kDragHeaderSize);
      const uint64_t end = kDragHeaderSize + uint64_t{header->recordsLength} + header->extraLength;
      if (header->magic == kDragMagic && end <= size) {
        const size_t used =
            item ? ParseToolbarItemRecords(block + kDragHeaderSize, header->recordsLength, item)
                 : 1;
        if (used != 0) {
          const uint8_t* extraAt = block + kDragHeaderSize + header->recordsLength;
          if (extra) extra->assign(extraAt, extraAt + header->extraLength);
          ok = true;
        }
      }
    }
    if (block) GlobalUnlock(medium.hGlobal);
  }
  ReleaseStgMedium(&medium);
  return ok;
}

}  // namespace

struct DropTarget : com::SimpleUnknown<IDropTarget, IID_IDropTarget> {
  explicit DropTarget(ToolbarWindow* bar) : bar(bar) {}

  void DrawFeedback(POINT center) {
    HDC dc = GetDC(nullptr);
    const int w = bar->dragSize.cx, h = bar->dragSize.cy;
    const RECT r{center.x - w / 2, center.y - h / 2, center.x - w / 2 + w, center.y - h / 2 + h};
    // A 3-pixel frame drawn in exclusive-or: drawing it again erases it.
    PatBlt(dc, r.left, r.top, w, 3, PATINVERT);
    PatBlt(dc, r.left, r.bottom - 3, w, 3, PATINVERT);
    PatBlt(dc, r.left, r.top + 3, 3, h - 6, PATINVERT);
    PatBlt(dc, r.right - 3, r.top + 3, 3, h - 6, PATINVERT);
    ReleaseDC(nullptr, dc);
  }
  void Erase() {
    if (bar->lastFeedback.x == static_cast<LONG>(0x80000000)) return;
    DrawFeedback(bar->lastFeedback);
    bar->lastFeedback = POINT{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};
  }
  DWORD Effect(DWORD keys, DWORD allowed) const {
    if (!bar->dragOver) return DROPEFFECT_NONE;
    const DWORD wanted = (keys & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
    return (allowed & wanted) ? wanted : DROPEFFECT_NONE;
  }

  HRESULT DragEnter(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override {
    bar->dragOver = 0;
    DragHeader header{};
    if ((bar->style & kTbsAcceptDrops) && ReadDragData(data, &header, nullptr, nullptr) &&
        header.group == bar->dragGroup &&
        (!header.hasNames || header.imageSetCount == static_cast<uint32_t>(bar->imageSetCount))) {
      bar->dragOver = 1;
      const uint16_t flags = header.info.layoutFlags;
      ToolbarButton probe(nullptr);
      probe.owner = bar;
      probe.style = header.buttonStyle;
      ToolbarItem plain(nullptr, 1);
      plain.owner = bar;
      SIZE automatic = header.info.kind == 2 ? bar->AutoSize(probe) : bar->AutoSize(plain);
      probe.owner = nullptr;
      plain.owner = nullptr;
      bar->dragSize = SIZE{(flags & kTblFixedWidth) ? header.width : automatic.cx,
                           (flags & kTblFixedHeight) ? header.height : automatic.cy};
      bar->lastFeedback = POINT{point.x, point.y};
      DrawFeedback(bar->lastFeedback);
    }
    *effect = Effect(keys, *effect);
    return S_OK;
  }
  HRESULT DragOver(DWORD keys, POINTL point, DWORD* effect) override {
    if (bar->dragOver) {
      Erase();
      bar->lastFeedback = POINT{point.x, point.y};
      DrawFeedback(bar->lastFeedback);
    }
    *effect = Effect(keys, *effect);
    return S_OK;
  }
  HRESULT DragLeave() override {
    Erase();
    bar->dragOver = 0;
    return S_OK;
  }
  HRESULT Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) override;

  ToolbarWindow* bar;
};

namespace {

// Where a drop at center goes: the index to insert before (or the count).
// Where a drop at center goes: the reference item (an index of the whole
// list, skip passed over) and whether the drop goes after it; reference -1
// puts it after the last item.
POINT Center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

struct DropPlace {
  int reference = -1;
  bool after = true;
};

DropPlace FindDropPlace(const ToolbarWindow& t, POINT center, const ToolbarItem* skip) {
  const bool rows = t.horizontal != 0;
  std::vector<std::vector<int>> lines;
  int lineMid = 0, lineFar = 0;
  for (int i = 0; i < t.Count(); ++i) {
    const ToolbarItem* item = t.ItemAt(i);
    if (item == skip) continue;
    const RECT& r = item->rect;
    bool same = false;
    if (!lines.empty()) {
      same = rows ? (lineMid >= r.top && lineMid < r.bottom) : (r.left < lineFar);
    }
    if (!same) {
      lines.push_back({});
      lineMid = (r.top + r.bottom) / 2;
      lineFar = rows ? r.bottom : r.right;
    }
    lineFar = std::max<int>(lineFar, rows ? r.bottom : r.right);
    lines.back().push_back(i);
  }
  for (auto& line : lines) {
    int far = 0;
    for (int i : line) {
      far = std::max<int>(far, rows ? t.ItemAt(i)->rect.bottom : t.ItemAt(i)->rect.right);
    }
    if (far < (rows ? center.y : center.x)) continue;
    for (int i : line) {
      const RECT& r = t.ItemAt(i)->rect;
      const int end = rows ? r.right : r.bottom;
      const int mid = rows ? (r.left + r.right) / 2 : (r.top + r.bottom) / 2;
      const int c = rows ? center.x : center.y;
      if (end >= c) return DropPlace{i, c >= mid};
    }
    return DropPlace{line.back(), true};
  }
  return DropPlace{};
}

int DropIndex(const ToolbarWindow& t, POINT center, const ToolbarItem* skip) {
  const DropPlace place = FindDropPlace(t, center, skip);
  if (place.reference < 0) return t.Count();
  return place.after ? place.reference + 1 : place.reference;
}

void SetGroupStart(ToolbarItem* item, bool on) {
  if (!item) return;
  if (on) {
    item->layoutFlags |= kTblGroupStart;
  } else {
    item->layoutFlags &= ~kTblGroupStart;
  }
}

// Moves item within its toolbar to the drop at center and lets the group
// starts follow the move; the new index.
int MoveWithinToolbar(ToolbarWindow& t, ToolbarItem* item, POINT center) {
  const int from = t.IndexOfItem(item);
  const DropPlace place = FindDropPlace(t, center, item);
  const bool rows = t.horizontal != 0;
  const int gap = rows ? t.GroupGapH() : t.GroupGapV();
  const int m = std::min(gap, 3);
  const int h = gap >= 6 ? gap : 5;
  ToolbarItem* next = t.ItemAt(from + 1);
  ToolbarItem* previous = t.ItemAt(from - 1);
  ToolbarItem* reference = t.ItemAt(place.reference);
  const bool starts = (item->layoutFlags & kTblGroupStart) != 0;
  int insertAt =
      place.reference < 0 ? t.Count() : (place.after ? place.reference + 1 : place.reference);
  const bool ownPlace = insertAt == from || insertAt == from + 1;
  if (ownPlace) {
    // The displacement along the line, or across it when larger and the
    // item starts its line.
    const POINT now = Center(item->rect);
    int d = rows ? center.x - now.x : center.y - now.y;
    const int across = rows ? center.y - now.y : center.x - now.x;
    const bool lineStart = !previous || (rows ? item->rect.top >= previous->rect.bottom
                                              : item->rect.left >= previous->rect.right);
    if (lineStart && std::abs(across) > std::abs(d)) d = across;
    if (std::abs(d) >= m) {
      if (d > 0) {
        if (d > h && next && (next->layoutFlags & kTblGroupStart)) {
          SetGroupStart(next, false);
        } else {
          SetGroupStart(item, true);
        }
      } else {
        if (d < -h && starts) {
          SetGroupStart(item, false);
        } else {
          SetGroupStart(next, true);
        }
      }
    }
    return from;
  }
  if (reference == next && place.after) {
    // Next to its following item.
    if (next->layoutFlags & kTblGroupStart) {
      SetGroupStart(next, false);
    } else {
      SetGroupStart(item, true);
    }
  } else if (reference == previous && !place.after) {
    // Next to its preceding item.
    if (starts) {
      SetGroupStart(item, false);
    } else {
      SetGroupStart(previous, true);
    }
  } else {
    if (starts) SetGroupStart(next, true);
    if (place.after || !reference) {
      SetGroupStart(item, false);
    } else {
      SetGroupStart(item, (reference->layoutFlags & kTblGroupStart) != 0);
      SetGroupStart(reference, false);
    }
  }
  auto moving = std::move(t.items[from]);
  t.items.erase(t.items.begin() + from);
  if (insertAt > from) --insertAt;
  insertAt = std::min(insertAt, t.Count());
  t.items.insert(t.items.begin() + insertAt, std::move(moving));
  return insertAt;
}

}  // namespace

HRESULT DropTarget::Drop(IDataObject* data, DWORD keys, POINTL point, DWORD* effect) {
  Erase();
  const DWORD allowed = *effect;
  *effect = Effect(keys, allowed);
  bar->dragOver = 0;
  if (*effect == DROPEFFECT_NONE) return S_OK;
  POINT center{point.x, point.y};
  ScreenToClient(bar->window, &center);
  ToolbarItem* own = bar->draggedItem;
  if (own && *effect == DROPEFFECT_MOVE) {
    const int from = bar->IndexOfItem(own);
    const int to = MoveWithinToolbar(*bar, own, center);
    RECT r{center.x - own->Width() / 2, center.y - own->Height() / 2, 0, 0};
    r.right = r.left + own->Width();
    r.bottom = r.top + own->Height();
    const bool moved = own->SetRect(r) || to != from;
    if (moved) {
      ToolbarDragNotify record{};
      record.info = own->Info();
      bar->Notify(BFXTBN_MOVED, to, &record);
    }
    bar->draggedItem = nullptr;
    bar->Invalidate(true);
    return S_OK;
  }
  DragHeader header{};
  ParsedItem parsed;
  std::vector<uint8_t> extra;
  if (!ReadDragData(data, &header, &parsed, &extra)) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  ToolbarDragNotify query{};
  query.info = header.info;
  query.extraSize = static_cast<uint32_t>(extra.size());
  query.extra = extra.empty() ? nullptr : extra.data();
  if (bar->Notify(BFXTBN_QUERYINSERT, -1, &query) != 0) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  const int at = DropIndex(*bar, center, nullptr);
  parsed.layoutFlags &= ~kTblGroupStart;
  ImageCache cache(*bar);
  const int index = BuildItem(*bar, parsed, at, cache);
  if (index < 0) {
    *effect = DROPEFFECT_NONE;
    return S_OK;
  }
  ToolbarItem& item = *bar->ItemAt(index);
  RECT r{center.x - item.Width() / 2, center.y - item.Height() / 2, 0, 0};
  r.right = r.left + item.Width();
  r.bottom = r.top + item.Height();
  item.SetRect(r);
  ToolbarDragNotify inserted{};
  inserted.info = item.Info();
  inserted.extraSize = query.extraSize;
  inserted.extra = query.extra;
  bar->Notify(BFXTBN_INSERTED, index, &inserted);
  bar->Invalidate(true);
  return S_OK;
}

bool ToolbarWindow::RegisterDropTarget() {
  if (dropRegistered) return true;
  if (!dropTarget) dropTarget = new DropTarget(this);
  CoLockObjectExternal(dropTarget, TRUE, FALSE);
  if (FAILED(RegisterDragDrop(window, dropTarget))) {
    CoLockObjectExternal(dropTarget, FALSE, TRUE);
    return false;
  }
  dropRegistered = true;
  return true;
}

void ToolbarWindow::RevokeDropTarget() {
  if (dropRegistered) {
    RevokeDragDrop(window);
    CoLockObjectExternal(dropTarget, FALSE, TRUE);
    dropRegistered = false;
  }
  if (dropTarget) {
    dropTarget->bar = nullptr;
    dropTarget->Release();
    dropTarget = nullptr;
  }
}

bool ToolbarWindow::CanDrag(WPARAM keys) const {
  if (!(style & kTbsDragOut) || !(keys & MK_LBUTTON)) return false;
  if ((altDrag & 1) && !(GetKeyState(VK_MENU) & 0x8000)) return false;
  if (ToolbarDataFormat() == 0 || (isFlyout && tracking) || dragRunning) return false;
  return true;
}

bool ToolbarWindow::BeginDrag(int index) {
  ToolbarItem* item = ItemAt(index);
  if (!item || !(style & kTbsDragOut) || dragRunning || ToolbarDataFormat() == 0) return false;
  if (NotifyItem(BFXTBN_BEGINDRAG, item) != 0) return false;
  if (hotItem) {
    ToolbarButton* hot = hotItem;
    SetHotItem(nullptr);
    RepaintItem(*hot, true);
  }
  NotifyItem(BFXTBN_DRAGSTARTED, item);
  const int recordsLength = item->Serialize(nullptr);
  if (recordsLength < 0) return false;
  ToolbarDragNotify ask{};
  ask.info = item->Info();
  Notify(BFXTBN_GETDRAGDATA, index, &ask);
  const uint32_t extraLength = ask.extra ? ask.extraSize : 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT,
                              kDragHeaderSize + recordsLength + extraLength);
  if (!block) return false;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  DragHeader header{};
  header.magic = kDragMagic;
  header.group = dragGroup;
  header.recordsLength = static_cast<uint32_t>(recordsLength);
  header.extraLength = extraLength;
  header.width = item->Width();
  header.height = item->Height();
  header.info = item->Info();
  header.info.layoutFlags &= ~kTblGroupStart;
  if (item->IsButton()) {
    const auto& button = static_cast<const ToolbarButton&>(*item);
    header.buttonStyle = button.style;
    header.imageSetCount = static_cast<uint32_t>(imageSetCount);
    header.hasNames = button.bitmapNames.empty() ? 0 : 1;
  }
  std::memcpy(bytes, &header, kDragHeaderSize);
  item->Serialize(bytes + kDragHeaderSize);
  if (extraLength) std::memcpy(bytes + kDragHeaderSize + recordsLength, ask.extra, extraLength);
  GlobalUnlock(block);

  if ((style & kTbsRemoveOnDropNowhere) && !dragCursor) {
    // The group cursor 31120 of the class library's resources; without it
    // the system's no-drop cursor stands for it.
    const LPCSTR name = MAKEINTRESOURCEA(31120);
    HMODULE module = FindResourceModule(name, MAKEINTRESOURCEA(12));
    dragCursor = module ? CreateIconFromDirectory(module, name, FALSE) : nullptr;
    ownDragCursor = dragCursor != nullptr;
    if (!dragCursor) dragCursor = LoadCursorW(nullptr, IDC_NO);
  }
  auto* source = new COleDataSource;
  source->CacheGlobalData(static_cast<CLIPFORMAT>(ToolbarDataFormat()), block);
  auto* dataObject = reinterpret_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
  auto* dropSource = new DropSource(dragCursor);
  draggedItem = item;
  dragRunning = true;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT hr =
      ::DoDragDrop(dataObject, dropSource, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
  dragRunning = false;
  const bool cancelled = dropSource->cancelled || hr == DRAGDROP_S_CANCEL;
  const bool control = dropSource->control;
  dropSource->Release();
  source->ExternalRelease();
  if (SUCCEEDED(hr) && draggedItem &&
      (effect == DROPEFFECT_MOVE || ((style & kTbsRemoveOnDropNowhere) && !cancelled && !control &&
                                     effect == DROPEFFECT_NONE))) {
    if (NotifyItem(BFXTBN_QUERYREMOVE, draggedItem) == 0 && draggedItem) {
      NotifyItem(BFXTBN_REMOVING, draggedItem);
      DeleteItem(IndexOfItem(draggedItem));
    }
  }
  draggedItem = nullptr;
  ToolbarNotifyHeader end{};
  Notify(BFXTBN_ENDDRAG, -1, &end);
  return true;
}

// ---------------------------------------------------------------- flyouts

HWND ToolbarWindow::CreateFlyout(const ToolbarFlyoutRequest& request) {
  ToolbarCreateParams params{kToolbarBlockTag, notifyWindow};
  RegisterToolbarClass(request.module);
  // The desktop has no window of its own in this window layer, so a flyout
  // is a top-level pop-up rather than a child of the desktop.
  HWND flyout =
      CreateWindowExW(WS_EX_TOOLWINDOW, kToolbarClassName, nullptr, WS_POPUP | WS_CLIPSIBLINGS, 0,
                      0, buttonCx, buttonCy, nullptr, nullptr, request.module, &params);
  if (flyout) SetWindowLongPtrW(flyout, GWLP_ID, static_cast<LONG_PTR>(request.controlId));
  return flyout;
}

void ToolbarWindow::CheckFlyoutTrigger(uint16_t code) {
  if (isFlyout || flyoutOpen || flyoutRefused || !pressedItem || !pressedItem->IsButton()) return;
  auto& button = static_cast<ToolbarButton&>(*pressedItem);
  if (!(button.behaviour & code)) return;
  OpenFlyout(button, code);
}

void ToolbarWindow::OpenFlyout(ToolbarButton& button, uint16_t code) {
  KillTimer(window, kToolbarHoldTimer);
  holdItem = nullptr;
  flyoutSource = &button;
  flyoutSourceInfo = button.ButtonInfo();
  const int index = IndexOfItem(&button);
  ToolbarFlyoutNotify open{};
  open.info = flyoutSourceInfo;
  open.trigger = code;
  open.highlight = -1;
  HWND flyout = reinterpret_cast<HWND>(Notify(BFXTBN_OPENFLYOUT, index, &open));
  if (!flyout || !IsWindow(flyout) ||
      SendMessageW(flyout, BFXTB_QUERYFLYOUT, 0, 0) != kToolbarFlyoutAnswer) {
    flyoutRefused = true;
    flyoutSource = nullptr;
    return;
  }
  ToolbarFlyoutNotify side{};
  side.info = flyoutSourceInfo;
  side.trigger = code;
  side.flyout = flyout;
  side.highlight = -1;
  int where = static_cast<int>(Notify(BFXTBN_FLYOUTSIDE, index, &side));
  if (where < 0 || where > 5) where = 0;
  RECT flyoutRect{};
  GetWindowRect(flyout, &flyoutRect);
  const int fw = flyoutRect.right - flyoutRect.left, fh = flyoutRect.bottom - flyoutRect.top;
  RECT b = button.rect;
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&b), 2);
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  if (where == 0)
    where = horizontal ? 5 : 4;
  else if (where == 1)
    where = horizontal ? 4 : 5;
  if (where == 5 && b.bottom + fh > screenH) where = 3;
  if (where == 4 && b.right + fw > screenW) where = 2;
  int x = b.left, y = b.top;
  switch (where) {
    case 2:
      x = b.left - fw;
      y = b.top;
      break;
    case 3:
      x = b.left;
      y = b.top - fh;
      break;
    case 4:
      x = b.right;
      y = b.top;
      break;
    default:
      x = b.left;
      y = b.bottom;
      break;
  }
  SetWindowPos(flyout, HWND_TOPMOST, x, y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
  const bool held = code == 0x02 || code == 0x04 || code == 0x08 || code == 0x80;
  ToolbarFlyoutStart start{
      kToolbarBlockTag, window, static_cast<uint8_t>(held ? 1 : 0), {}, side.highlight};
  flyoutWindow = flyout;
  flyoutOpen = true;
  flyoutSelected = false;
  flyoutApplied = false;
  SendMessageW(flyout, BFXTB_FLYOUTSTART, 0, reinterpret_cast<LPARAM>(&start));
  SetCapture(flyout);
  // The opener's press ends; the source shows the part that opened it.
  pressedItem = nullptr;
  pressedPart = 0;
  button.state &= ~(kTbstPressed | kTbstArrowPressed);
  button.state |= (code == 0x40 || code == 0x80) ? kTbstArrowPressed : kTbstPressed;
  RepaintItem(button, false);
  ShowWindow(flyout, SW_SHOWNA);
  SendMessageW(flyout, BFXTB_FLYOUTSHOWN, reinterpret_cast<WPARAM>(window), 0);
  savedFocus = SetFocus(window);
}

LRESULT ToolbarWindow::OnFlyoutStart(const ToolbarFlyoutStart* start) {
  if (!isFlyout || !start || start->tag != kToolbarBlockTag) return 0;
  openerWindow = start->opener;
  heldMode = start->held != 0;
  tracking = true;
  moved = false;
  finished = false;
  highlightedItem = ButtonAt(start->highlight);
  if (highlightedItem) {
    highlightedItem->state |= kTbstPressed;
    RepaintItem(*highlightedItem, false);
  }
  return 1;
}

void ToolbarWindow::FinishFlyout(int index) {
  if (finished) return;
  finished = true;
  tracking = false;
  if (GetCapture() == window) ReleaseCapture();
  ShowWindow(window, SW_HIDE);
  ToolbarItem* item = ItemAt(index);
  ToolbarFlyoutResult result{kToolbarBlockTag, window, item ? index : -1, item ? item->kind : 0u};
  HWND opener = openerWindow;
  if (highlightedItem) highlightedItem->state &= ~(kTbstPressed | kTbstArrowPressed);
  highlightedItem = nullptr;
  for (auto& it : items) {
    if (it->IsButton())
      static_cast<ToolbarButton&>(*it).state &= ~(kTbstPressed | kTbstArrowPressed);
  }
  SetHotItem(nullptr);
  if (opener && IsWindow(opener)) {
    SendMessageW(opener, BFXTB_FLYOUTRESULT, 0, reinterpret_cast<LPARAM>(&result));
    PostMessageW(opener, BFXTB_FLYOUTDONE, reinterpret_cast<WPARAM>(window), 0);
  }
}

bool ToolbarWindow::FlyoutTracking(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!tracking || finished) return false;
  const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  int part = 0;
  const int index = HitTestIndex(point, &part);
  ToolbarButton* button = ButtonAt(index);
  switch (message) {
    case WM_MOUSEMOVE: {
      if (GetCapture() != window) {
        FinishFlyout(-1);
        return true;
      }
      if (!moved) {
        if (!button) return true;
        moved = true;
        if (highlightedItem) {
          highlightedItem->state &= ~kTbstPressed;
          RepaintItem(*highlightedItem, false);
          highlightedItem = nullptr;
        }
      }
      if (wParam & MK_LBUTTON) {
        if (highlightedItem && highlightedItem != button) {
          highlightedItem->state &= ~(kTbstPressed | kTbstArrowPressed);
          RepaintItem(*highlightedItem, false);
        }
        highlightedItem = button;
        if (button) {
          button->state &= ~(kTbstPressed | kTbstArrowPressed);
          button->state |= part == 3 ? kTbstArrowPressed : kTbstPressed;
          RepaintItem(*button, false);
        }
      } else {
        SetHotItem(button && (button->state & kTbstEnabled) ? button : nullptr);
      }
      return true;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!button) {
        FinishFlyout(-1);
      } else {
        highlightedItem = button;
        button->state |= part == 3 ? kTbstArrowPressed : kTbstPressed;
        RepaintItem(*button, false);
      }
      return true;
    case WM_LBUTTONUP:
      if (heldMode && !button) {
        heldMode = false;
        return true;
      }
      FinishFlyout(button ? index : -1);
      return true;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      FinishFlyout(-1);
      return true;
    default:
      return true;
  }
}

LRESULT ToolbarWindow::OnFlyoutResult(const ToolbarFlyoutResult* result) {
  if (!result || result->tag != kToolbarBlockTag) return 0;
  if (!flyoutResult) flyoutResult = std::make_unique<ToolbarFlyoutResult>();
  *flyoutResult = *result;
  flyoutSelected = true;
  if (GetFocus() == window) {
    HWND back = savedFocus && IsWindow(savedFocus) ? savedFocus : GetActiveWindow();
    if (back) SetFocus(back);
  }
  return 1;
}

void ToolbarWindow::RestoreFlyoutSource(bool applied) {
  if (ToolbarButton* source = flyoutSource) {
    source->state &= ~(kTbstPressed | kTbstArrowPressed);
    if (source->style & kTbbCheck) {
      const bool wasChecked = (flyoutSourceInfo.state & kTbstChecked) != 0;
      if (applied || wasChecked)
        source->state |= kTbstChecked;
      else
        source->state &= ~kTbstChecked;
    }
    RepaintItem(*source, false);
  }
}

void ToolbarWindow::OnFlyoutDone(HWND flyout) {
  if (!flyoutOpen || flyout != flyoutWindow) return;
  flyoutApplied = true;
  const ToolbarFlyoutResult result =
      flyoutResult ? *flyoutResult : ToolbarFlyoutResult{kToolbarBlockTag, flyout, -1, 0};
  ToolbarFlyoutResultNotify ask{};
  ask.source = flyoutSourceInfo;
  ask.flyout = flyout;
  ask.selected = result.selected;
  if (result.selected >= 0 && IsWindow(flyout)) {
    if (result.kind == 2) {
      SendMessageW(flyout, BFXTB_GETBUTTONINFO, result.selected,
                   reinterpret_cast<LPARAM>(&ask.selection));
    } else {
      SendMessageW(flyout, BFXTB_GETITEMINFO, result.selected,
                   reinterpret_cast<LPARAM>(&ask.selection.item));
    }
  }
  const int sourceIndex = IndexOfItem(flyoutSource);
  const LRESULT answer = Notify(BFXTBN_FLYOUTSELECTED, sourceIndex, &ask);
  int applied = 2;
  if ((answer == 0 || answer == 1) && result.selected >= 0 && result.kind == 2 && flyoutSource &&
      sourceIndex >= 0 && sourceIndex == IndexOfId(flyoutSourceInfo.item.itemId) &&
      IsWindow(flyout)) {
    ToolbarButtonInfo now{};
    if (SendMessageW(flyout, BFXTB_GETBUTTONINFO, result.selected,
                     reinterpret_cast<LPARAM>(&now)) &&
        now.item.itemId == ask.selection.item.itemId) {
      ToolbarSerializeRequest request{result.selected, 0, nullptr};
      const auto size = static_cast<int>(
          SendMessageW(flyout, BFXTB_SERIALIZEITEM, 0, reinterpret_cast<LPARAM>(&request)));
      std::vector<uint8_t> records(size > 0 ? size : 0);
      request.size = size;
      request.buffer = records.data();
      ParsedItem parsed;
      if (size > 0 &&
          SendMessageW(flyout, BFXTB_SERIALIZEITEM, 0, reinterpret_cast<LPARAM>(&request)) ==
              size &&
          ParseToolbarItemRecords(records.data(), records.size(), &parsed) != 0) {
        ToolbarButton* source = flyoutSource;
        if (answer == 1) {
          parsed.layoutFlags = static_cast<uint16_t>((parsed.layoutFlags & ~kTblGroupStart) |
                                                     (source->layoutFlags & kTblGroupStart));
          ImageCache cache(*this);
          const int at = BuildItem(*this, parsed, sourceIndex, cache);
          if (at >= 0) {
            ToolbarItem& made = *ItemAt(at);
            RECT r{source->rect.left, source->rect.top, source->rect.left + made.Width(),
                   source->rect.top + made.Height()};
            made.SetRect(r);
            const uint32_t id = source->itemId;
            flyoutSource = nullptr;
            DeleteItem(at + 1);
            made.itemId = id;
            flyoutSource = made.IsButton() ? static_cast<ToolbarButton*>(&made) : nullptr;
            applied = 1;
          }
        } else {
          if (!parsed.button.names.empty()) {
            if (parsed.button.stripPosition < 0) {
              SetButtonBitmaps(*source, parsed.button.names);
            } else if (parsed.button.stripSizes.size() == parsed.button.names.size() &&
                       static_cast<int>(parsed.button.names.size()) == imageSetCount) {
              source->bitmapNames = parsed.button.names;
              source->stripSizes = parsed.button.stripSizes;
              source->stripPosition = parsed.button.stripPosition;
              source->ReloadImage();
            }
          }
          if (parsed.button.textById) {
            std::string text;
            if (LoadString(parsed.button.textId, text, 1024)) {
              source->text = text;
              source->textId = parsed.button.textId;
              source->textField = -1;
            }
          } else {
            source->text = parsed.button.text;
            source->textId = 0;
          }
          source->command = parsed.command;
          applied = 0;
        }
      }
    }
  }
  RestoreFlyoutSource(applied != 2);
  ToolbarFlyoutResultNotify closed{};
  closed.source = flyoutSource ? flyoutSource->ButtonInfo() : flyoutSourceInfo;
  closed.flyout = flyout;
  closed.selected = applied;
  closed.selection = flyoutSourceInfo;
  Notify(BFXTBN_FLYOUTCLOSED, IndexOfItem(flyoutSource), &closed);
  flyoutOpen = false;
  flyoutSelected = false;
  flyoutApplied = false;
  flyoutSource = nullptr;
  flyoutWindow = nullptr;
  Invalidate();
}

void ToolbarWindow::CancelFlyout() {
  if (!flyoutOpen) return;
  if (flyoutWindow && IsWindow(flyoutWindow)) {
    SendMessageW(flyoutWindow, BFXTB_CANCELFLYOUT, 0, 0);
    return;
  }
  RestoreFlyoutSource(false);
  flyoutOpen = false;
  flyoutSelected = false;
  flyoutApplied = false;
  flyoutSource = nullptr;
  flyoutWindow = nullptr;
}

}  // namespace core::toolbar
