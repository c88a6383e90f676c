/*
 * Runs a list box window on top of a view object that holds the items, grid, focus and scroll
 * offset. Window messages, the standard LB_ messages and a numbered property and method interface
 * are turned here into calls on that view, largely through shared helpers such as AddText,
 * MakeCurrent and SetItemChecked. Two numberings live side by side: the 0-based display position,
 * used by the LB_ messages, and the 1-based item number that follows item->index, the place by
 * insertion, whatever the sort order. Events go out in the middle of changes, and their handlers
 * may remove items or destroy the window, so several paths look again before going on. Stored
 * values are first read whole and then put through the same property rules as values set at run
 * time.
 */
#include "BWListBox10.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ListBoxPainter.h"
#include "PictureLists.h"
#include "bwmisc32/MiscCharClass.h"
#include "bwmisc32/MiscString.h"
#include "bwtex/TexTextOutput.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/Timer.h"
#include "win/VirtualMemory.h"
#include "win/WinEvents.h"
#include "zemalib/Zema.h"

namespace {

using View = CBxListBoxItemView;
// A bit of controlFlags_: set on a left press or double click, cleared on release and on losing
// the focus. Mouse moves reach the view only while it is set.
constexpr DWORD kButtonHeld = 0x2;
// Given to the stock part both when values are stored and when they are loaded, so the two sides
// must keep using the same constant.
constexpr DWORD kListBoxVersion = 0x10000;
constexpr LRESULT kErr = LB_ERR;

// The length of -1 makes the conversion run to the terminator and count it, so the last unit is
// cut off again: "abc" gives 4 units and is trimmed to 3. A failed conversion gives an empty
// string. Allocation may throw, which the string-adding messages catch.
std::u16string Widen(LPCSTR text) {
  const int units = MiscMultiByteToWide(text, -1, nullptr, 0);
  if (units <= 0) return {};
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MiscMultiByteToWide(text, -1, wide.data(), units);
  wide.resize(static_cast<size_t>(units - 1));
  return wide;
}

// Here the length is passed in, so no terminator is counted and nothing has to be trimmed. A
// failed conversion gives an empty string, since a negative count is raised to 0 before the buffer
// is made.
std::string Narrow(std::u16string_view text) {
  if (text.empty()) return {};
  const int bytes = MiscWideToMultiByte(text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::string narrow(static_cast<size_t>(std::max(bytes, 0)), '\0');
  if (bytes > 0) {
    MiscWideToMultiByte(text.data(), static_cast<int>(text.size()), narrow.data(), bytes);
  }
  return narrow;
}

// Works unit by unit, so the folded text is as long as the original. Find depends on this when it
// compares lengths after folding.
std::u16string Fold(std::u16string_view text) {
  std::u16string folded(text);
  for (char16_t& c : folded) c = MiscCharToCode335(c);
  return folded;
}

// The sort comparison: text 0 compared by whole UTF-16 code units. Taking
// only the sign of a 16-bit difference would put units more than 0x7FFF
// apart in the wrong order (U+9000 before "A").
int Compare(const CBxListBoxItem& a, const CBxListBoxItem& b, LONG order) {
  // An item without text 0 is compared as an empty string, which puts it before any non-empty text
  // in ascending order.
  const std::u16string_view x = a.Text(0) ? std::u16string_view(a.Text(0)->str()) : u"";
  const std::u16string_view y = b.Text(0) ? std::u16string_view(b.Text(0)->str()) : u"";
  const int sign = x.compare(y);
  const int result = sign < 0 ? -1 : (sign > 0 ? 1 : 0);
  // Order 2 is the descending one and only turns the sign. Equal texts stay 0 in both orders,
  // which the sort needs for a strict "less than".
  return order == 2 ? -result : result;
}

// An exchange that passes the values it reads from another one on and
// keeps them, then, after Replay, gives the same values back in the same
// order: stored data is read whole before any of it is applied.
class RecordedExchange : public CPropExchange {
 public:
  explicit RecordedExchange(CPropExchange* source) : CPropExchange(TRUE), source_(source) {}
  // A null source_ is the switch from recording to playback in both exchange methods; from here on
  // the source is not touched again.
  void Replay() {
    source_ = nullptr;
    next_ = 0;
  }
  BOOL ExchangeProp(LPCTSTR name, VARTYPE type, void* value, const void* defaultValue) override {
    // Other types are refused in both phases, because a kept entry has room for just a 32-bit
    // number, a text or a font.
    if (type != VT_I4 && type != VT_I2 && type != VT_BOOL && type != VT_BSTR) return FALSE;
    if (source_) {
      // A value the source refuses is not recorded, so the kept entries are exactly the successful
      // reads, in their order.
      if (!source_->ExchangeProp(name, type, value, defaultValue)) return FALSE;
      Kept kept{type, 0, {}, {}};
      if (type == VT_BSTR) {
        kept.text = *static_cast<const CString*>(value);
      } else if (type == VT_I2) {
        // A short has two bytes, so it must not go through the four-byte copy below. Going through
        // uint16_t keeps the bits: -1 is held as 0xFFFF and comes back as -1 on replay.
        kept.number = static_cast<uint16_t>(*static_cast<const short*>(value));
      } else {
        // VT_BOOL lands here with VT_I4: the value behind it must be a four-byte BOOL, not the
        // two-byte VARIANT_BOOL.
        std::memcpy(&kept.number, value, sizeof(uint32_t));
      }
      kept_.push_back(kept);
      return TRUE;
    }
    // Playback goes by position and type and ignores the name, as some values are stored under an
    // empty name. The caller therefore has to ask in the order of the recording; a wrong type
    // fails without using up the entry.
    if (next_ >= kept_.size() || kept_[next_].type != type) return FALSE;
    const Kept& kept = kept_[next_++];
    if (type == VT_BSTR) {
      *static_cast<CString*>(value) = kept.text;
    } else if (type == VT_I2) {
      *static_cast<short*>(value) = static_cast<short>(kept.number);
    } else {
      std::memcpy(value, &kept.number, sizeof(uint32_t));
    }
    return TRUE;
  }
  BOOL ExchangeFontProp(LPCTSTR name, CFontDesc& font, const CFontDesc* defaultFont) override {
    if (source_) {
      if (!source_->ExchangeFontProp(name, font, defaultFont)) return FALSE;
      kept_.push_back(Kept{kFont, 0, {}, font});
      return TRUE;
    }
    if (next_ >= kept_.size() || kept_[next_].type != kFont) return FALSE;
    font = kept_[next_++].font;
    return TRUE;
  }

 private:
  // Marks font entries with a number outside the four types ExchangeProp accepts, so a font can't
  // be handed out as a number or text.
  static constexpr VARTYPE kFont = 0xFFFF;
  struct Kept {
    VARTYPE type;
    uint32_t number;
    CString text;
    CFontDesc font;
  };
  // Not owned; it has to stay valid until Replay.
  CPropExchange* source_;
  std::vector<Kept> kept_;
  size_t next_ = 0;
};

}  // namespace

BWListBox10::BWListBox10() {
  StockPart().SetEventMask(kEventAllStock);
  // The stock colours refer to the system's window colours; the items are
  // drawn in the view's own colour numbers, not in these.
  StockPart().SetBackColor(0x80000005);
  StockPart().SetForeColor(0x80000008);
  // The view is given this object as its owner and, below, as the host of its painter. The view is
  // a member, so it does not outlive the object it points back to.
  view_.SetOwner(this);
  view_.SetPainter(
      std::make_unique<CBxListBoxItemPainter>(&view_, static_cast<CBxListBoxViewHost*>(this)));
}

BWListBox10::~BWListBox10() {
  // The font is taken out of the context before it is released, and the context itself goes last.
  // SetUpTextOutput keeps the same order when it changes the font.
  if (textContext_) TexSelectFont(textContext_, nullptr);
  TexReleaseFont(textFont_);
  TexDeleteFont(textContext_);
}

// Makes the text context once and keeps it, but builds the scaled font anew on each call. It has
// to run again whenever the window's font changes, or ItemWidth would measure with the old one.
void BWListBox10::SetUpTextOutput() {
  if (!textContext_) {
    uint8_t description[kTexFontDescriptionBytes];
    TexInitFontDesc(description);
    textContext_ = TexCreateFont(description);
  }
  if (textFont_) {
    TexSelectFont(textContext_, nullptr);
    TexReleaseFont(textFont_);
    // Cleared at once because the function may return early below; a stale pointer would be
    // released a second time by the next call or the destructor.
    textFont_ = nullptr;
  }
  LOGFONTW lf{};
  if (!textContext_ || !::GetObjectW(TextFont(), sizeof lf, &lf)) return;
  // Zero stands for DEFAULT_PITCH with FF_DONTCARE, so the description asks for no particular
  // pitch or family.
  lf.lfPitchAndFamily = 0;
  uint8_t description[kTexFontDescriptionBytes];
  TexFontDescOfLogFont(lf, description);
  // A positive height is the cell's rather than the em's; the font is made
  // at its size either way.
  const TexMetricsRecord metrics{lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight, 100, 100};
  textFont_ = TexCreateScaledFont(textContext_, kTexScaledWindowFont, description, &metrics);
}

// WM_GETFONT answers null while a window uses the system font; that case and a control without a
// window both fall back to the stock GUI font. The handle is borrowed, so callers must not delete
// it.
HFONT BWListBox10::TextFont() {
  HWND hwnd = GetSafeHwnd();
  HFONT font = hwnd ? reinterpret_cast<HFONT>(::SendMessageW(hwnd, WM_GETFONT, 0, 0)) : nullptr;
  return font ? font : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// The box is as wide as the text line is high, less 2 pixels: a font 16 pixels high gives 14.
// Without a window the answer is 0.
int BWListBox10::CheckBoxWidth() {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return 0;
  TEXTMETRICW metrics{};
  if (HDC dc = ::GetDC(hwnd)) {
    HGDIOBJ old = ::SelectObject(dc, TextFont());
    ::GetTextMetricsW(dc, &metrics);
    ::SelectObject(dc, old);
    ::ReleaseDC(hwnd, dc);
  }
  return metrics.tmHeight - 2;
}

// Turns tab stop n into a pixel position, with the check box width added when boxes are shown. The
// answer is -1 for an index out of range or an unset stop.
int BWListBox10::ColumnPosition(int n) {
  if (n < 0 || n >= static_cast<int>(view_.tabStops.size())) return -1;
  const int value = view_.tabStops[static_cast<size_t>(n)];
  if (value < 0) return -1;
  RECT rect{0, 0, value, value};
  HWND parent = GetSafeHwnd() ? ::GetParent(GetSafeHwnd()) : nullptr;
  // Stops are kept in dialog units, which the parent converts: with a base width of 6 pixels, a
  // stop of 40 becomes 40 * 6 / 4 = 60. When the parent is no dialog the conversion fails and the
  // number is taken as pixels.
  if (!parent || !::MapDialogRect(parent, &rect)) rect.right = value;
  return rect.right + (view_.CheckBoxMode() ? CheckBoxWidth() : 0);
}

void BWListBox10::GridChanged() {
  HWND hwnd = GetSafeHwnd();
  // The bar rules lay the grid out again while they run. The flag makes a nested call return at
  // once, so the rules can't be restarted from inside themselves.
  if (!hwnd || inBarRule_) return;
  inBarRule_ = true;
  VerticalBarRule();
  // A horizontal bar that came or went changes the height left for items, and with it the number
  // of cells, so the vertical rule is worked out once more.
  if (HorizontalBarRule()) VerticalBarRule();
  inBarRule_ = false;
}

// Decides whether the horizontal bar is shown, sets its range, and returns whether its visibility
// changed, which GridChanged uses to rerun the vertical rule.
bool BWListBox10::HorizontalBarRule() {
  HWND hwnd = GetSafeHwnd();
  CBxItemScroller& bars = view_.ListScroller();
  const bool autoExtent = (view_.style & View::kAutoExtent) != 0;
  const bool shownBefore = bars.HorizontalShown();
  RECT area{};
  view_.GetArea(&area);
  // A hidden bar would take its height from the items area, so that height is asked for on top of
  // one line. With lines of 16 and a bar of 17 pixels, showing it needs 33 pixels; once shown, 16
  // are enough to keep it.
  const int barHeight = shownBefore ? 0 : ::GetSystemMetrics(SM_CYHSCROLL);
  const bool show = (view_.style & View::kHorizontalBar) && view_.CellCount() > 0 &&
                    area.bottom - area.top >= view_.LineHeight() + barHeight &&
                    (!autoExtent || area.right - area.left < view_.extent);
  if (show != shownBefore) {
    // The items area changes: lay the grid out again, keeping the top item.
    CBxListBoxItem* top = view_.TopItem();
    bars.ShowBars(CBxItemScroller::kHorizontal, show ? 1 : 0);
    bars.Reposition();
    view_.Layout();
    if (top) view_.SetTopItem(top);
    view_.InvalidateItemsArea();
    // The area is read again because the width and the bar values below must match the new layout.
    view_.GetArea(&area);
  }
  const int width = area.right - area.left;
  if (show && bars.Horizontal()) {
    const bool enabled = ::IsWindowEnabled(hwnd) && width < view_.extent;
    SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    if (enabled) {
      // A scroll bar's last position is nMax - nPage + 1. With an extent of 300 and a width of 200
      // that is 302 - 201 + 1 = 102, the same number LB_GETHORIZONTALEXTENT answers.
      info.nMax = view_.extent + 2;
      info.nPage = static_cast<UINT>(width + 1);
      // The offset is 0 or negative and the bar position is its opposite: an offset of -40 puts
      // the thumb at 40. A position past the range falls back to 0.
      info.nPos = -view_.Offset() <= info.nMax ? -view_.Offset() : 0;
    }
    ::SetScrollInfo(bars.Horizontal(), SB_CTL, &info, TRUE);
    ::EnableScrollBar(bars.Horizontal(), SB_CTL, enabled ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
  } else if (!show && autoExtent && width >= view_.extent) {
    // Everything fits and there is no bar to scroll back with, so an offset left over from a
    // narrower area is taken away.
    view_.SetOffset(0);
  }
  return show != shownBefore;
}

void BWListBox10::PageLeft() {
  RECT area{};
  view_.GetArea(&area);
  const int w = area.right - area.left;
  // A page is four fifths of the width, so a fifth stays in view for orientation. The step is cut
  // at the left edge: with a width of 200 the page is 160, but from an offset of -50 it moves 50.
  const int step = std::min(-view_.Offset(), w - w / 5);
  if (step < 1) return;
  view_.SetOffset(view_.Offset() + step);
  view_.InvalidateItemsArea();
}

void BWListBox10::PageRight() {
  RECT area{};
  view_.GetArea(&area);
  const int w = area.right - area.left;
  const int offset = view_.Offset();
  // If a full page would reach the end of the extent, the step stops exactly there. With width 200
  // and extent 500, the first page moves 160; from -160 the test gives 400 + 160 - 40 = 520, so
  // the step is 500 - 160 - 200 = 140 and the offset becomes -300.
  const int step = 2 * w - offset - w / 5 >= view_.extent ? view_.extent + offset - w : w - w / 5;
  // Nothing is left to the right, or the text is narrower than the area.
  if (step < 1) return;
  view_.SetOffset(offset - step);
  view_.InvalidateItemsArea();
}

void BWListBox10::ThumbSideways(int position) {
  // The step is the change wanted in the offset: a thumb at 80 with an offset of -30 gives -50.
  // Positions below 0 are refused, as they would mean a positive offset.
  const int step = -position - view_.Offset();
  if (step != 0 && -position <= 0) view_.ScrollSideways(step);
}

void BWListBox10::VerticalBarRule() {
  HWND hwnd = GetSafeHwnd();
  CBxItemScroller& bars = view_.ListScroller();
  RECT area{};
  view_.GetArea(&area);
  const int count = Count(), cells = view_.CellCount();
  // The bar appears only when there are more items than cells and the area is at least two lines
  // high.
  const bool show = (view_.style & View::kVerticalBar) && cells > 0 && cells < count &&
                    area.bottom - area.top >= 2 * view_.LineHeight();
  // A bar that came or went changed the items area: lay out again, keeping
  // the top item, then give the bar the new cells.
  if (show != bars.VerticalShown()) {
    CBxListBoxItem* top = view_.TopItem();
    bars.ShowBars(CBxItemScroller::kVertical, show ? 1 : 0);
    bars.Reposition();
    view_.Layout();
    if (top) view_.SetTopItem(top);
    view_.InvalidateItemsArea();
  }
  if (!show || !bars.Vertical()) return;
  const int s = std::max(1, view_.Columns());
  SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
  // The range counts items but is rounded up to whole rows, so the last, partly filled row can
  // still be reached: 10 items in 3 columns give 3 * 4 - 1 = 11.
  info.nMax = s * ((count + s - 1) / s) - 1;
  // The cell count is asked for again, since the layout above may have changed it after it was
  // first read.
  info.nPage = static_cast<UINT>(view_.CellCount());
  info.nPos = view_.TopIndex() < 0 ? 0 : view_.TopIndex();
  ::SetScrollInfo(bars.Vertical(), SB_CTL, &info, TRUE);
  ::EnableScrollBar(bars.Vertical(), SB_CTL,
                    ::IsWindowEnabled(hwnd) ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH);
}

int BWListBox10::HorizontalStep() {
  RECT area{};
  view_.GetArea(&area);
  return std::max(0, static_cast<int>(area.right - area.left) / 5);
}

// Counts the stops before the first -1, not the size of the vector: {0, 40, -1, 90, -1} has two
// usable stops, because a gap ends the row.
int BWListBox10::TabStopCount() const {
  return static_cast<int>(std::find(view_.tabStops.begin(), view_.tabStops.end(), -1) -
                          view_.tabStops.begin());
}

// ---- events ----

void BWListBox10::NotifyItem(DWORD event, const CBxListBoxItem* item) const {
  if (HWND hwnd = GetSafeHwnd()) {
    // Accessibility child ids count from 1, and CHILDID_SELF (0) is the list itself, hence the + 1
    // and the null item for events about the whole list.
    RaiseWinEvent(event, hwnd, OBJID_CLIENT, item ? view_.IndexOf(item) + 1 : CHILDID_SELF);
  }
}

void BWListBox10::FocusChanged(CBxListBoxItem* oldItem, CBxListBoxItem* newItem) {
  StockPart().FireEvent(kEventFocus, PTS_I4 PTS_I4, Number(oldItem), Number(newItem));
  // In a list with a single choice that is not extended, moving the focus is also the selection,
  // so both events go out, selection first. An extended list reports its selection through
  // SelectionChanged and SelectionEvent instead.
  if (newItem && view_.SingleSelected() && !view_.Extended()) {
    NotifyItem(EVENT_OBJECT_SELECTION, newItem);
  }
  if (newItem) NotifyItem(EVENT_OBJECT_FOCUS, newItem);
}

void BWListBox10::SelectionChanged(CBxListBoxItem* off, CBxListBoxItem* on, bool) {
  // The container gets the same event number as for a moved focus, with the item switched off and
  // the one switched on as arguments.
  StockPart().FireEvent(kEventFocus, PTS_I4 PTS_I4, Number(off), Number(on));
  if (on) NotifyItem(EVENT_OBJECT_SELECTION, on);
}

// Asks the container before a check mark changes; a false answer stops the change in
// SetItemChecked. Without a window nobody is asked and the change goes ahead.
bool BWListBox10::CheckChanging(CBxListBoxItem* item, bool state) {
  if (!GetSafeHwnd()) return true;
  return StockPart().FireEvent(kEventCheckChanging, PTS_I4 PTS_BOOL, Number(item),
                               state ? TRUE : FALSE) != FALSE;
}

bool BWListBox10::CheckChanged(CBxListBoxItem* item) {
  if (!GetSafeHwnd()) return true;
  if (!StockPart().FireEvent(kEventCheckChanged, PTS_I4, Number(item))) return false;
  // The handler may have taken the item away.
  if (view_.Holds(item)) NotifyItem(EVENT_OBJECT_STATECHANGE, item);
  return true;
}

void BWListBox10::SelectionEvent(CBxListBoxItem* item, DWORD event) { NotifyItem(event, item); }

void BWListBox10::SearchTextChanged(const std::u16string& text) {
  if (view_.style & View::kIncrementalSearch) {
    StockPart().FireEvent(kEventSearchText, PTS_TEXT, text.c_str());
  }
}

CBxListBoxItem* BWListBox10::SearchMatch(const std::u16string& text, CBxListBoxItem* start) {
  // The search takes folded beginnings, starts with the given item itself and wraps around. Find's
  // -1 becomes a null item through ItemAt.
  return view_.ItemAt(Find(text, std::max(0, view_.IndexOf(start)), false, true));
}

// Answers true when there is nothing to report. The double-click code reads false as the list
// being gone and touches nothing afterwards.
bool BWListBox10::FireChosen() {
  CBxListBoxItem* focus = view_.Focus();
  if (!focus || !GetSafeHwnd()) return true;
  return StockPart().FireEvent(kEventChosen, PTS_I4, Number(focus)) != FALSE;
}

// Tells the parent in the way a standard list box does, with LBN_DBLCLK in the high word and the
// control's id in the low word of wParam.
void BWListBox10::SendDoubleClick() {
  HWND hwnd = GetSafeHwnd();
  HWND parent = hwnd ? ::GetParent(hwnd) : nullptr;
  if (!parent) return;
  const int id = ::GetDlgCtrlID(hwnd);
  ::SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, LBN_DBLCLK), reinterpret_cast<LPARAM>(hwnd));
}

// ---- items ----

int BWListBox10::Find(std::u16string_view text, int start, bool exact, bool folded) const {
  const int count = Count();
  if (text.empty() || count == 0) return -1;
  const std::u16string wanted = folded ? Fold(text) : std::u16string(text);
  for (int n = 0; n < count; ++n) {
    const CBxListBoxItem* item = view_.ItemAt((start + n) % count);
    const CString* own = item->Text(0);
    if (!own) continue;
    const std::u16string candidate = folded ? Fold(own->str()) : own->str();
    // Without exact, the wanted text need only be the beginning: "ab" finds "abc". With exact the
    // lengths must agree as well, which makes the comparison below one of the whole texts.
    if (candidate.size() < wanted.size() || (exact && candidate.size() != wanted.size())) continue;
    if (candidate.compare(0, wanted.size(), wanted) == 0) return view_.IndexOf(item);
  }
  return -1;
}

// Adds an item whose number comes from position and whose display place comes from the sort order,
// if there is one. Returns the display place, or -1 when the text is null, the position names no
// present item or memory runs out.
int BWListBox10::AddText(LPCWSTR text, int position, bool append) {
  if (!text) return -1;
  const int count = Count();
  if (!append && (position < 0 || position >= count)) return -1;
  // Memory running out while the item is made or placed answers -1 with
  // the list as it was.
  std::unique_ptr<CBxListBoxItem> item;
  try {
    item = std::make_unique<CBxListBoxItem>(text);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const LONG order = static_cast<LONG>(view_.style & View::kSortMask);
  int display = append ? count : position;
  if (order != 0) {
    // The first place whose item does not sort before the new one.
    int low = 0, high = count;
    // Equal texts move the upper bound, so a new item lands before its equals. Adding "b" to a, b,
    // c: middle 1 compares equal, high becomes 1; middle 0 is smaller, low becomes 1; the new "b"
    // goes to place 1. This needs the list to be in the given order already.
    while (low < high) {
      const int middle = low + (high - low) / 2;
      if (Compare(*item, *view_.ItemAt(middle), order) > 0) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    display = low;
  }
  // The insertion place is kept apart from the display place, so that item numbers survive sorting
  // and Sort(0) can bring the first order back.
  item->index = append ? count : position;
  // Taken before the move below, after which the unique pointer is empty.
  CBxListBoxItem* added = item.get();
  try {
    view_.Insert(std::move(item), display);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  // Items at or after the place move up by one: inserting at 1 among indexes 0, 1, 2 makes them 0,
  // 2, 3. It is done after the insertion succeeded, so a failure leaves the numbers alone.
  if (!append) {
    for (const auto& other : view_.Items()) {
      if (other.get() != added && other->index >= position) ++other->index;
    }
  }
  HWND hwnd = GetSafeHwnd();
  if (hwnd) RaiseWinEventIfEnabled(EVENT_OBJECT_CREATE, hwnd, OBJID_CLIENT, display + 1);
  if (Count() == 1 && !view_.Focus()) {
    // The only item becomes the focus and the current item without events.
    view_.ItemViewEngine::SetFocusItem(nullptr, added, false);
    view_.style |= View::kSingleSelected;
    // Marks a current item that the list chose by itself. LB_GETSEL and LB_GETANCHORINDEX do not
    // count such an item as selected, and MakeCurrent ends this state.
    view_.autoCurrent = true;
    if (append) view_.SetTopItem(added);
  }
  // A new item can only widen the list, so measuring it alone is enough; a full RecomputeExtent
  // isn't needed.
  if (view_.style & View::kAutoExtent) {
    const int width = ItemWidth(added);
    if (width > view_.extent) view_.extent = width;
  }
  if (hwnd) view_.InvalidateItemsArea();
  return display;
}

int BWListBox10::AppendItem(LPCWSTR text) { return AddText(text, Count(), true); }

int BWListBox10::InsertItem(LPCWSTR text, int index) {
  // The place just behind the last item is an append, because AddText takes a position only when
  // an item already stands there.
  if (index == Count()) return AddText(text, index, true);
  return AddText(text, index, false);
}

void BWListBox10::RemoveItem(int index) {
  CBxListBoxItem* item = view_.ItemAt(index);
  if (!item) return;
  // Read before the removal, since the item must not be used after it.
  const int removed = item->index;
  view_.Remove(item);
  // Closes the gap in the numbering: removing index 1 from 0, 1, 2 turns 2 into 1. Numbers thus
  // stay a run from 0 without holes, which ItemOfNumber relies on.
  for (const auto& other : view_.Items()) {
    if (other->index > removed) --other->index;
  }
  if (view_.Focus() == nullptr) view_.style &= ~View::kSingleSelected;
  if (GetSafeHwnd()) view_.InvalidateItemsArea();
}

void BWListBox10::ResetContent() {
  view_.ResetContent();
  view_.InvalidateItemsArea();
}

// A focus item alone is not a current item: without a single selection or extended mode the answer
// is -1. The result is a display position, while ListIndex gives an item number.
int BWListBox10::Current() const {
  CBxListBoxItem* focus = view_.Focus();
  if (!focus || !(view_.SingleSelected() || view_.Extended())) return -1;
  return view_.IndexOf(focus);
}

LONG BWListBox10::ListIndex() const {
  CBxListBoxItem* focus = view_.Focus();
  if (!focus || !focus->Enabled() || !(view_.SingleSelected() || view_.Extended())) return 0;
  return Number(focus);
}

// In an unsorted list the number less 1 is the display position. In a sorted one the item has to
// be searched for: after adding "b" and then "a" in ascending order, number 1 is "b", which stands
// at position 1. Numbers outside 1 to the count give null.
CBxListBoxItem* BWListBox10::ItemOfNumber(LONG number) const {
  if (number < 1 || number > Count()) return nullptr;
  if ((view_.style & View::kSortMask) == 0) return view_.ItemAt(static_cast<int>(number - 1));
  for (const auto& item : view_.Items()) {
    if (item->index == number - 1) return item.get();
  }
  return nullptr;
}

// Null just takes the selected state away and leaves the focus item where it is. Otherwise the
// item becomes the focus with events and, in extended mode, the only selected item and the anchor.
void BWListBox10::MakeCurrent(CBxListBoxItem* item) {
  if (!item) {
    view_.SetSelected(false);
    return;
  }
  view_.SetSelected(true);
  if (view_.Extended()) {
    view_.ClearSelection();
    view_.SetAnchor(item);
    view_.Select(item);
  }
  view_.SetFocusItem(view_.Focus(), item, true);
  // An item made current on request no longer counts as picked by the list itself.
  view_.autoCurrent = false;
}

void BWListBox10::SetCurrent(int index) {
  if (Count() == 0) return;
  if (index == -1) {
    // In extended mode -1 does nothing. Disabled items and positions outside the list are ignored
    // further down.
    if (!view_.Extended()) MakeCurrent(nullptr);
    return;
  }
  CBxListBoxItem* item = view_.ItemAt(index);
  if (!item || !item->Enabled()) return;
  MakeCurrent(item);
  view_.EnsureFocusVisible();
}

// Null means there is no such item. An item without text gives a shared empty string instead, so
// callers such as LB_GETTEXT can tell the two apart.
const CString* BWListBox10::ItemText(int index) const {
  const CBxListBoxItem* item = view_.ItemAt(index);
  if (!item) return nullptr;
  static const CString kEmpty;
  return item->Text(0) ? item->Text(0) : &kEmpty;
}

BOOL BWListBox10::SetItemText(int index, LPCWSTR text) { return SetCellText(index, 1, text); }

BOOL BWListBox10::SetCellText(int index, int column, LPCWSTR text) {
  CBxListBoxItem* item = view_.ItemAt(index);
  // Columns count from 1 here and column n is text n - 1; CallOwnMethod's column n is text n.
  // Column 1 is accepted even when no tab stops are set.
  if (!item || column < 1 || column > std::max(1, TabStopCount())) return FALSE;
  SetTextOf(item, static_cast<size_t>(column - 1), text);
  return TRUE;
}

void BWListBox10::SetTextOf(CBxListBoxItem* item, size_t n, LPCWSTR text) {
  item->SetText(n, text);
  // The changed text may have been the widest one, so the extent may shrink and all items have to
  // be measured again.
  if (view_.style & View::kAutoExtent) RecomputeExtent();
  view_.InvalidateItem(item, true);
  // Text 0 serves as the item's name, so a change to another column raises no name event.
  if (n == 0) NotifyItem(EVENT_OBJECT_NAMECHANGE, item);
}

int BWListBox10::FindText(LPCWSTR text) const { return text ? Find(text, 0, true, false) : -1; }

// Moves the focus without looking at the enabled state and without setting the selected state
// here; SetCurrent does both.
void BWListBox10::SetFocusItem(int index) {
  CBxListBoxItem* item = view_.ItemAt(index);
  if (!item) return;
  view_.SetFocusItem(view_.Focus(), item, true);
  view_.EnsureFocusVisible();
}

void BWListBox10::SetTopIndex(int index) {
  CBxListBoxItem* item = view_.ItemAt(index);
  if (!item) return;
  view_.SetTopItem(item);
  view_.InvalidateItemsArea();
}

void BWListBox10::Relayout() {
  view_.Layout();
  view_.InvalidateItemsArea();
}

void BWListBox10::ShowCurrent() { view_.EnsureFocusVisible(); }

// Does nothing when the state is already the wanted one. Disabling the focus item moves the
// current item on, and enabling one can give a list without a current item one again.
void BWListBox10::SetItemEnabled(CBxListBoxItem* item, bool enabled) {
  if (!item || item->Enabled() == enabled) return;
  item->SetBit(CBxListBoxItem::kEnabled, enabled);
  NotifyItem(EVENT_OBJECT_STATECHANGE, item);
  CBxListBoxItem* focus = view_.Focus();
  if (!enabled && item == focus) {
    // The current item moves to the nearer enabled neighbour (the one after
    // when both are as near); without one it is cleared.
    CBxListBoxItem* before = nullptr;
    CBxListBoxItem* after = nullptr;
    for (int i = view_.IndexOf(item) - 1; i >= 0 && !before; --i) {
      if (view_.ItemAt(i)->Enabled()) before = view_.ItemAt(i);
    }
    for (int i = view_.IndexOf(item) + 1; i < Count() && !after; ++i) {
      if (view_.ItemAt(i)->Enabled()) after = view_.ItemAt(i);
    }
    CBxListBoxItem* next = after;
    // With the disabled item at 5 and enabled ones at 3 and 6, the distances are 2 and 1, so 6 is
    // taken. With 4 and 6 they are equal, the strict comparison fails and 6 stays.
    if (before && (!after || view_.IndexOf(item) - view_.IndexOf(before) <
                                 view_.IndexOf(after) - view_.IndexOf(item))) {
      next = before;
    }
    if (next) {
      MakeCurrent(next);
    } else if (!view_.Extended()) {
      MakeCurrent(nullptr);
    }
  } else if (enabled && !view_.SingleSelected() && focus && !focus->Enabled()) {
    // Nothing is selected and the focus rests on a disabled item, so the item just enabled becomes
    // current.
    MakeCurrent(item);
  }
  view_.InvalidateItem(item, true);
}

void BWListBox10::SetItemChecked(CBxListBoxItem* item, bool checked) {
  if (!item || item->Checked() == checked) return;
  // Outside check box mode the mark changes silently; the asking and reporting events belong to
  // the boxes.
  const bool boxes = view_.CheckBoxMode();
  // The handlers may take the item or close the dialog with the list.
  if (boxes && (!CheckChanging(item, checked) || !view_.Holds(item))) return;
  item->SetBit(CBxListBoxItem::kChecked, checked);
  view_.InvalidateCheckBox(item);
  // The report comes last because its handler may remove the item; nothing below uses it any more.
  if (boxes) CheckChanged(item);
}

// ---- extent ----

int BWListBox10::ItemWidth(const CBxListBoxItem* item) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd || !item) return 0;
  // The texts in tab-stop order while the stops do not go left: the last
  // text met is measured from its stop; a stop whose text is missing ends
  // the walk and lends its own position to the text before it.
  int position = 0;
  const CString* text = item->Text(0);
  int last = -1;
  // With stops at 0 and 100 and both texts present, the width is 100 plus that of text 1. If text
  // 1 is missing, text 0 is measured but counted from 100. Stops at 0, 120 and 80 end the walk
  // before the third.
  for (int i = 0; i < TabStopCount(); ++i) {
    const int at = ColumnPosition(i);
    if (at < last) break;
    last = at;
    position = at;
    if (!item->Text(static_cast<size_t>(i))) break;
    text = item->Text(static_cast<size_t>(i));
  }
  SIZE size{};
  if (HDC dc = text ? ::GetDC(hwnd) : nullptr) {
    TexAttachDC(textContext_, dc);
    // The font that was selected before is put back before the context is detached, and the DC is
    // released after that.
    HTEXFONT old = TexSelectFont(textContext_, textFont_);
    TexMeasureText(textContext_, *text, text->GetLength(), &size);
    TexSelectFont(textContext_, old);
    TexDetachDC(textContext_);
    ::ReleaseDC(hwnd, dc);
  }
  return size.cx + position;
}

void BWListBox10::RecomputeExtent() {
  int widest = 0;
  for (const auto& item : view_.Items()) widest = std::max(widest, ItemWidth(item.get()));
  view_.extent = widest;
}

bool BWListBox10::SetTabStop(size_t n, LONG value) {
  auto& stops = view_.tabStops;
  // Negative values are refused because -1 marks an unset stop. A value already present is refused
  // too, even at its own place, so setting the same stop again answers false.
  if (value < 0 || std::find(stops.begin(), stops.end(), value) != stops.end()) return false;
  // At least one -1 stays behind the new stop, which ends the count in TabStopCount. Setting stop
  // 2 in an empty list makes room for four entries, with the first two and the last left at -1.
  if (n + 2 > stops.size()) stops.resize(n + 2, -1);
  stops[n] = static_cast<int>(value);
  if (view_.style & View::kAutoExtent) RecomputeExtent();
  view_.InvalidateItemsArea();
  return true;
}

void BWListBox10::AfterGridChange() {
  view_.Layout();
  view_.InvalidateItemsArea();
}

// ---- sorting ----

void BWListBox10::Sort(LONG order) {
  // The old order is read before the style is overwritten, since it decides below whether to sort
  // or just to turn the list around.
  const LONG applied = static_cast<LONG>(view_.style & View::kSortMask);
  view_.style = (view_.style & ~View::kSortMask) | static_cast<uint32_t>(order);
  // The new order is already in the style, so an empty list will sort the items added later.
  if (Count() == 0) return;
  // Ownership of the items moves out of the view and comes back with Reorder, so nothing in
  // between may ask the view for an item.
  std::vector<std::unique_ptr<CBxListBoxItem>> items = view_.TakeItems();
  if (order != 0 && applied == 0) {
    // The items come in insertion order, and the stable sort keeps that order among equal texts.
    std::stable_sort(items.begin(), items.end(),
                     [order](const auto& a, const auto& b) { return Compare(*a, *b, order) < 0; });
  } else if (order != 0) {
    // The list is already sorted the other way, so reversing it is enough. This holds only for a
    // real change of order, so PutOwnProperty returns early when the order is the same.
    std::reverse(items.begin(), items.end());
  } else {
    // Indexes are distinct, so a plain sort restores the insertion order exactly.
    std::sort(items.begin(), items.end(),
              [](const auto& a, const auto& b) { return a->index < b->index; });
  }
  view_.Reorder(std::move(items));
}

// ---- the numbered interface ----

HRESULT BWListBox10::GetOwnProperty(DISPID id, VARIANT* value) {
  const uint32_t style = view_.style;
  switch (id) {
    case 1:
      *value = BxLongVariant(static_cast<LONG>(style & View::kSortMask));
      return S_OK;
    case 2:
      *value = BxLongVariant(view_.Columns());
      return S_OK;
    case 3:
      *value = BxLongVariant(view_.Rows());
      return S_OK;
    case 4:
      *value = BxBoolVariant((style & View::kHorizontalBar) != 0);
      return S_OK;
    case 5:
      *value = BxBoolVariant((style & View::kVerticalBar) != 0);
      return S_OK;
    case 6:
      *value = BxTextVariant(emptyText_);
      return S_OK;
    case 7:
      *value = BxBoolVariant((style & View::kAutoExtent) != 0);
      return S_OK;
    case 8:
      *value = BxLongVariant(view_.Mode());
      return S_OK;
    case 9:
      *value = BxBoolVariant(view_.FixedRows());
      return S_OK;
    case 11:
      *value = BxBoolVariant((style & View::kIncrementalSearch) != 0);
      return S_OK;
    case 12: {
      LONG top = 0;
      // Three answers are possible: 0 while there are no cells, -1 with cells but no top item,
      // otherwise the top item's number.
      if (view_.CellCount() > 0) top = view_.TopItem() ? Number(view_.TopItem()) : -1;
      *value = BxLongVariant(top);
      return S_OK;
    }
    case 13:
      *value = BxLongVariant(view_.Offset());
      return S_OK;
    case 14:
      *value = BxLongVariant(ListIndex());
      return S_OK;
    case 15:
      *value = BxLongVariant(Count());
      return S_OK;
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

// Checks a value against the other properties before taking it and does nothing visible when it is
// unchanged. DoPropExchange sends loaded values through here too, so the order in which it sets
// them matters.
HRESULT BWListBox10::PutOwnProperty(DISPID id, const VARIANT& value) {
  const LONG n = BxVariantLong(value);
  auto setBit = [this](uint32_t bit, bool on) {
    view_.style = on ? (view_.style | bit) : (view_.style & ~bit);
  };
  switch (id) {
    case 1:
      if (n < 0 || n > 2) return E_INVALIDARG;
      // Needed for more than speed: Sort would turn the list around if it were given the order it
      // already has.
      if (n == static_cast<LONG>(view_.style & View::kSortMask)) return S_OK;
      Sort(n);
      view_.SetTopItem(view_.ItemAt(0));
      view_.InvalidateItemsArea();
      NotifyItem(EVENT_OBJECT_REORDER, nullptr);
      return S_OK;
    case 2:
      // Several columns and an extent that follows the widest text exclude each other. Property 7
      // refuses the opposite case, so whichever is on has to be given up first.
      if (n < 1 || (view_.style & View::kAutoExtent)) return E_INVALIDARG;
      if (n != view_.Columns()) {
        view_.SetColumns(n);
        AfterGridChange();
      }
      return S_OK;
    case 3:
      // The number of rows can be set only while rows are fixed, so property 9 has to be on
      // beforehand.
      if (!view_.FixedRows() || n == 0) return E_INVALIDARG;
      if (n != view_.Rows()) {
        view_.SetRows(n);
        AfterGridChange();
      }
      return S_OK;
    case 4:
      setBit(View::kHorizontalBar, n != 0);
      GridChanged();
      return S_OK;
    case 5:
      setBit(View::kVerticalBar, n != 0);
      GridChanged();
      view_.InvalidateItemsArea();
      return S_OK;
    case 6: {
      // The same text again (no text on both sides included) changes nothing.
      const CString text = BxVariantText(value);
      if (text.str() == emptyText_.str()) return S_OK;
      emptyText_ = text;
      if (Count() == 0 && GetSafeHwnd()) Invalidate(TRUE);
      return S_OK;
    }
    case 7:
      if (view_.Columns() > 1) return E_INVALIDARG;
      if ((n != 0) != ((view_.style & View::kAutoExtent) != 0)) {
        setBit(View::kAutoExtent, n != 0);
        if (n != 0) {
          RecomputeExtent();
        } else {
          view_.extent = 0;
          view_.SetOffset(0);
        }
        GridChanged();
        view_.InvalidateItemsArea();
      }
      return S_OK;
    case 8: {
      if (n < 0 || n > 3) return E_INVALIDARG;
      const int old = view_.Mode();
      if (n == old) return S_OK;
      // Done while the old mode is still in the style, before the selection state gets a different
      // meaning.
      view_.ForgetSelection();
      if (old == 0 || n == 0) {
        // The room in front of the texts changes when mode 0 is entered or left, so a scroll
        // offset from the old layout no longer fits.
        view_.SetOffset(0);
        const int width = CheckBoxWidth() + 2;
        if (n != 0) {
          if (view_.style & View::kAutoExtent) view_.extent += width;
        } else {
          // Going to mode 0 shifts the stops so that the first one is 0: {20, 60, -1} becomes {0,
          // 40, -1}. Entries of -1 are left alone because they mark unset stops.
          const int first = view_.tabStops.empty() ? 0 : view_.tabStops[0];
          for (int& stop : view_.tabStops) {
            if (stop >= 0) stop -= first;
          }
          if (view_.style & View::kAutoExtent) view_.extent = std::max(0, view_.extent - width);
        }
      }
      view_.style =
          (view_.style & ~View::kModeMask) | (static_cast<uint32_t>(n) << View::kModeShift);
      view_.InvalidateItemsArea();
      return S_OK;
    }
    case 9:
      if ((n != 0) != view_.FixedRows()) {
        view_.SetFixedRows(n != 0);
        AfterGridChange();
      }
      return S_OK;
    case 11:
      setBit(View::kIncrementalSearch, n != 0);
      return S_OK;
    case 12:
      if (CBxListBoxItem* item = ItemOfNumber(n)) {
        view_.SetTopItem(item);
        view_.InvalidateItemsArea();
      }
      return S_OK;
    case 13: {
      if (!(view_.style & View::kAutoExtent) || n > 0) return E_INVALIDARG;
      RECT area{};
      view_.GetArea(&area);
      // In 64 bits: the width minus the most negative offset still fits.
      const long long width = static_cast<long long>(area.right) - area.left;
      // The right edge of the view must not pass the extent. With a width of 200 and an extent of
      // 500, -300 is accepted and -301 refused.
      if (width - static_cast<long long>(n) > view_.extent) return E_INVALIDARG;
      view_.SetOffset(static_cast<int>(n));
      view_.InvalidateItemsArea();
      return S_OK;
    }
    case 14:
      if (Count() == 0) return S_OK;
      if (n == 0) {
        if (!view_.Extended()) MakeCurrent(nullptr);
      } else if (CBxListBoxItem* item = ItemOfNumber(n); item && item->Enabled()) {
        MakeCurrent(item);
      }
      return S_OK;
    case 15:
      return E_INVALIDARG;  // read only
    default:
      return DISP_E_MEMBERNOTFOUND;
  }
}

HRESULT BWListBox10::CallOwnMethod(DISPID id, WORD flags, const std::vector<VARIANT>& args,
                                   VARIANT* result) {
  // A missing argument reads as 0, which is no valid item number.
  auto arg = [&](size_t i) { return i < args.size() ? BxVariantLong(args[i]) : 0; };
  const bool get = flags & DISPATCH_PROPERTYGET;
  const bool put = flags & DISPATCH_PROPERTYPUT;
  const bool method = flags & DISPATCH_METHOD;
  // Leaving the switch with break means the wrong kind of call or number of arguments, and is
  // answered like an unknown member.
  switch (id) {
    // Clear and RemoveItem. The control wrapper reaches this list's layout
    // and focus through its members, never through these numbers.
    case 16:
      if (!method) break;
      ResetContent();
      return S_OK;
    case 17:
      if (!method || args.size() != 1) break;
      if (CBxListBoxItem* item = ItemOfNumber(arg(0))) RemoveItem(view_.IndexOf(item));
      return S_OK;
    case 18:
      if (!method) break;
      ShowCurrent();
      return S_OK;
    case 19: {
      if (!method || args.size() != 1) break;
      // Translates a 1-based display position into an item number. 0 gives 0, and any other
      // position without an item gives -1.
      const LONG at = arg(0);
      CBxListBoxItem* item = at >= 1 ? view_.ItemAt(static_cast<int>(at - 1)) : nullptr;
      *result = BxLongVariant(item ? Number(item) : (at == 0 ? 0 : -1));
      return S_OK;
    }
    case 20: {
      if (!method || args.size() != 1) break;
      // An argument that is not a text gives -1, while a text that is not found gives 0, as no
      // item has that number.
      if (args[0].vt != VT_BSTR || !args[0].bstrVal) {
        *result = BxLongVariant(-1);
        return S_OK;
      }
      const int found = Find(BxVariantText(args[0]).str(), 0, true, false);
      *result = BxLongVariant(found >= 0 ? Number(view_.ItemAt(found)) : 0);
      return S_OK;
    }
    case 21:
      if (!method || args.size() != 1) break;
      // Appends behind the last usable stop. The result is not looked at, so a negative or
      // repeated value changes nothing and still answers S_OK.
      SetTabStop(static_cast<size_t>(TabStopCount()), arg(0));
      return S_OK;
    case 30:
      if (!method) break;
      // The first stop is kept; the loop starts at the second one.
      for (size_t i = 1; i < view_.tabStops.size(); ++i) view_.tabStops[i] = -1;
      for (const auto& item : view_.Items()) item->ClearSubTexts();
      if (view_.style & View::kAutoExtent) RecomputeExtent();
      view_.InvalidateItemsArea();
      return S_OK;
    case 23:
    case 27: {
      // A put carries the new value as an extra last argument, hence one argument to read and two
      // to write. A plain method call is turned away here.
      if (args.size() != (put ? 2u : 1u) || !(get || put)) break;
      CBxListBoxItem* item = ItemOfNumber(arg(0));
      if (!item) return E_INVALIDARG;
      if (get) {
        *result = BxBoolVariant(id == 23 ? item->Enabled() : item->Checked());
      } else if (id == 23) {
        SetItemEnabled(item, arg(1) != 0);
      } else {
        SetItemChecked(item, arg(1) != 0);
      }
      return S_OK;
    }
    case 24: {
      if (args.size() != (put ? 3u : 2u) || !(get || put)) break;
      CBxListBoxItem* item = ItemOfNumber(arg(0));
      const LONG column = arg(1);
      // Column n is sub-column text n; the whole text (text 0) is ItemText's.
      const bool inside = item && column >= 1 && column <= TabStopCount();
      if (get) {
        const CString* text = inside ? item->Text(static_cast<size_t>(column)) : nullptr;
        *result = BxTextVariant(text ? static_cast<LPCWSTR>(*text) : u"");
      } else if (inside) {
        SetTextOf(item, static_cast<size_t>(column), BxVariantText(args[2]));
      }
      return S_OK;
    }
    case 25: {
      if (args.size() != (put ? 2u : 1u) || !(get || put)) break;
      CBxListBoxItem* item = ItemOfNumber(arg(0));
      if (!item) return E_INVALIDARG;
      if (get) {
        *result = BxTextVariant(item->Text(0) ? static_cast<LPCWSTR>(*item->Text(0)) : u"");
      } else if (!(args[1].vt == VT_EMPTY || (args[1].vt == VT_BSTR && !args[1].bstrVal))) {
        // A missing text (none given, or a null string) leaves the item's.
        SetItemText(view_.IndexOf(item), BxVariantText(args[1]));
      }
      return S_OK;
    }
    case 29: {
      if (args.size() != (put ? 2u : 1u) || !(get || put)) break;
      const LONG position = arg(0);
      // Position n is entry n of the stops, so the first stop, entry 0, is out of reach. With {0,
      // 40, -1} position 2 is the first free one: reading gives -1, writing adds a stop there.
      const bool inside = position >= 1 && position <= TabStopCount();
      if (get) {
        LONG stop = -1;
        if (inside && position < static_cast<LONG>(view_.tabStops.size())) {
          stop = view_.tabStops[static_cast<size_t>(position)];
        }
        *result = BxLongVariant(stop);
      } else if (inside) {
        SetTabStop(static_cast<size_t>(position), arg(1));
      }
      return S_OK;
    }
    default:
      break;
  }
  return DISP_E_MEMBERNOTFOUND;
}

// ---- stored values ----

void BWListBox10::DoPropExchange(CPropExchange* px) {
  if (!px->IsLoading()) {
    StoreValues(px);
    return;
  }
  // Everything stored is read before anything is applied: data of another
  // version or cut short anywhere (the exchange raises) changes nothing.
  // The stock values are read into a list without a window, then given
  // again to this one.
  RecordedExchange recorded(px);
  {
    // A throwaway list takes the version and stock values during recording, so a refused version
    // leaves this control untouched.
    BWListBox10 reader;
    if (!reader.StockPart().ExchangeVersionAndStock(&recorded, kListBoxVersion)) return;
  }
  LONG style = 0, flags = 0, columns = 0, lines = 0;
  BOOL fixed = FALSE;
  CString empty;
  // The order has to match StoreValues: style, flags, fixed rows, empty text, columns, lines. The
  // first two share an empty name, so just their order tells them apart.
  if (!PX_Long(&recorded, u"", style) || !PX_Long(&recorded, u"", flags) ||
      !PX_Bool(&recorded, u"PriorityLines", fixed) || !PX_String(&recorded, u"NoEntryMsg", empty) ||
      !PX_Long(&recorded, u"Columns", columns) || !PX_Long(&recorded, u"Lines", lines)) {
    return;
  }
  recorded.Replay();
  // The version and stock values were recorded first, so they are also the first to be replayed.
  // The six values after them are already in the locals.
  StockPart().ExchangeVersionAndStock(&recorded, kListBoxVersion);

  // The values go through their properties' rules, in this order.
  const uint32_t loaded = static_cast<uint32_t>(style);
  // Results are not checked: a value the rules refuse leaves its property as it was, and loading
  // goes on with the next.
  auto put = [this](DISPID id, LONG value) { PutOwnProperty(id, BxLongVariant(value)); };
  controlFlags_ = static_cast<DWORD>(flags);
  put(9, fixed ? 1 : 0);
  put(3, lines);  // taken only with PriorityLines on
  // Property 2 refuses to be set while the automatic extent is on, so that is switched off before
  // several columns are loaded.
  if (columns > 1 && (view_.style & View::kAutoExtent)) put(7, 0);
  put(2, columns);
  put(1, static_cast<LONG>(loaded & View::kSortMask));  // an unchanged order stays as it is
  put(11, (loaded & View::kIncrementalSearch) ? 1 : 0);
  put(8, static_cast<LONG>((loaded & View::kModeMask) >> View::kModeShift));
  // The extent follows the widest text only with one column; the
  // horizontal bar only with it.
  const bool autoExtent = view_.Columns() <= 1 && (loaded & View::kAutoExtent);
  put(7, autoExtent ? 1 : 0);
  put(4, autoExtent && (loaded & View::kHorizontalBar) ? 1 : 0);
  put(5, (loaded & View::kVerticalBar) ? 1 : 0);
  VARIANT text = BxTextVariant(empty);
  PutOwnProperty(6, text);
  // Frees the string made for the variant, once the property has taken its own copy.
  VariantClear(&text);
  if (GetSafeHwnd()) Relayout();
}

void BWListBox10::StoreValues(CPropExchange* px) {
  // If the version and stock values can't be written, none of the list's own values are.
  if (!StockPart().ExchangeVersionAndStock(px, kListBoxVersion)) return;
  // The whole style word is written, but loading picks out just the bits it knows and passes them
  // on as properties. The locals are needed because the PX_ functions take their value by
  // reference.
  LONG style = static_cast<LONG>(view_.style);
  LONG flags = static_cast<LONG>(controlFlags_);
  BOOL fixed = view_.FixedRows() ? TRUE : FALSE;
  CString empty = emptyText_;
  LONG columns = view_.Columns();
  LONG lines = view_.Rows();
  PX_Long(px, u"", style);
  PX_Long(px, u"", flags);
  PX_Bool(px, u"PriorityLines", fixed);
  PX_String(px, u"NoEntryMsg", empty);
  PX_Long(px, u"Columns", columns);
  PX_Long(px, u"Lines", lines);
}

// ---- messages ----

LRESULT BWListBox10::OnListMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const int count = Count();
  const bool boxes = view_.CheckBoxMode();
  const int index = static_cast<int>(wParam);
  // Brings both ends into the list and puts them in order before marking: in a list of 5, the
  // range 3 to 9 covers items 3 and 4.
  auto checkRange = [&](int first, int last, bool state) {
    if (count == 0) return;
    first = std::clamp(first, 0, count - 1);
    last = std::clamp(last, 0, count - 1);
    if (last < first) std::swap(first, last);
    for (int i = first; i <= last; ++i) {
      CBxListBoxItem* item = view_.ItemAt(i);
      if (item->Checked() == state) continue;
      item->SetBit(CBxListBoxItem::kChecked, state);
      view_.InvalidateCheckBox(item);
    }
  };
  switch (message) {
    case LB_ADDSTRING:
      if (!lParam) return kErr;
      // A memory failure becomes an error answer, so that no exception leaves through the window
      // procedure.
      try {
        return AppendItem(Widen(reinterpret_cast<LPCSTR>(lParam)).c_str());
      } catch (const std::bad_alloc&) {
        return kErr;
      }
    case kAddWideString:
      return AppendItem(reinterpret_cast<LPCWSTR>(lParam));
    case LB_INSERTSTRING:
      if (!lParam) return kErr;
      try {
        // Goes straight to AddText, so a position has to name a present item: -1 and the count
        // itself answer LB_ERR here.
        return AddText(Widen(reinterpret_cast<LPCSTR>(lParam)).c_str(), index, false);
      } catch (const std::bad_alloc&) {
        return kErr;
      }
    case LB_DELETESTRING:
      if (index < 0 || index >= count) return kErr;
      RemoveItem(index);
      return Count();
    case LB_SELITEMRANGEEX: {
      if (!boxes) return kErr;
      const int first = index, last = static_cast<int>(lParam);
      // The direction carries the meaning: first to last upwards checks the items, a last below
      // the first clears them.
      checkRange(first, last, last >= first);
      return 0;
    }
    case LB_RESETCONTENT:
      ResetContent();
      return 0;
    case LB_SETSEL: {
      if (!boxes) return kErr;
      CBxListBoxItem* item = view_.ItemAt(static_cast<int>(lParam));
      if (!item) return kErr;
      if (item->Checked() != (wParam != 0)) {
        item->SetBit(CBxListBoxItem::kChecked, wParam != 0);
        view_.InvalidateCheckBox(item);
      }
      return 0;
    }
    case LB_SETCURSEL: {
      if (boxes) return kErr;
      if (index == -1) {
        MakeCurrent(nullptr);
        // Clearing the selection answers LB_ERR even on success, as the message is documented to
        // do.
        return kErr;
      }
      CBxListBoxItem* item = view_.ItemAt(index);
      if (!item || !item->Enabled()) return kErr;
      MakeCurrent(item);
      view_.EnsureFocusVisible();
      return index;
    }
    case LB_GETSEL: {
      CBxListBoxItem* item = view_.ItemAt(index);
      if (!item) return kErr;
      if (boxes) return item->Checked() ? 1 : 0;
      // An item that became current just because it was the first one added is reported as not
      // selected.
      return item == view_.Focus() && !view_.autoCurrent ? 1 : 0;
    }
    case LB_GETCURSEL:
      if (boxes) return count == 0 ? 0 : FocusItem();
      return view_.SingleSelected() && view_.Focus() ? FocusItem() : kErr;
    case LB_GETTEXT: {
      const CString* text = ItemText(index);
      if (!text) return kErr;
      const std::string narrow = Narrow(text->str());
      // A caller's buffer the process may not write is refused, not written.
      if (!lParam || IsBadWritePtr(reinterpret_cast<LPVOID>(lParam), narrow.size() + 1)) {
        return kErr;
      }
      std::memcpy(reinterpret_cast<char*>(lParam), narrow.c_str(), narrow.size() + 1);
      // The length is in bytes of the converted text, without the terminator that was copied too.
      // LB_GETTEXTLEN answers the same number, so a caller needs one byte more.
      return static_cast<LRESULT>(narrow.size());
    }
    case LB_GETTEXTLEN: {
      const CString* text = ItemText(index);
      return text ? static_cast<LRESULT>(Narrow(text->str()).size()) : kErr;
    }
    case LB_GETCOUNT:
      return count;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
      if (index < -1 || index >= count || !lParam) return kErr;
      // The search begins behind the given item and wraps: in a list of 4, index 3 starts at 0,
      // and so does -1, the usual "from the beginning".
      const int start = index + 1 >= count ? 0 : index + 1;
      const int found =
          Find(Widen(reinterpret_cast<LPCSTR>(lParam)), start, message == LB_FINDSTRINGEXACT, true);
      // A disabled match is still returned to the caller but does not become current.
      if (message == LB_SELECTSTRING && found >= 0 && view_.ItemAt(found)->Enabled()) {
        MakeCurrent(view_.ItemAt(found));
        view_.EnsureFocusVisible();
      }
      return found;
    }
    case LB_GETTOPINDEX:
      return view_.TopItem() ? view_.IndexOf(view_.TopItem()) : 0;
    case LB_GETSELCOUNT: {
      if (!boxes) return kErr;
      return std::count_if(view_.Items().begin(), view_.Items().end(),
                           [](const auto& item) { return item->Checked(); });
    }
    case LB_GETSELITEMS: {
      if (!boxes) return kErr;
      if (!lParam || IsBadWritePtr(reinterpret_cast<LPVOID>(lParam),
                                     static_cast<UINT_PTR>(std::max(index, 0)) * sizeof(int))) {
        return kErr;
      }
      auto* out = reinterpret_cast<int*>(lParam);
      int written = 0;
      for (const auto& item : view_.Items()) {
        // For this message index is the caller's room in entries, so no more than that many
        // positions are written.
        if (written >= index) break;
        if (item->Checked()) out[written++] = view_.IndexOf(item.get());
      }
      return written;
    }
    case LB_GETHORIZONTALEXTENT: {
      if (!(view_.style & View::kAutoExtent)) return 0;
      RECT area{};
      view_.GetArea(&area);
      const int width = area.right - area.left;
      // Two pixels more than the hidden part, in step with the range HorizontalBarRule gives the
      // bar.
      return width < view_.extent ? view_.extent - width + 2 : 0;
    }
    case LB_SETTOPINDEX:
      if (!view_.ItemAt(index)) return kErr;
      SetTopIndex(index);
      return 0;
    case LB_GETITEMRECT: {
      auto* rect = reinterpret_cast<RECT*>(lParam);
      if (!rect) return kErr;
      if (!(index == -1 || (count == 0 && index == 0) || (index >= 0 && index < count))) {
        *rect = RECT{};
        return kErr;
      }
      const int columns = std::max(1, view_.Columns());
      RECT area{};
      view_.GetArea(&area);
      int width = view_.ItemWidth();
      if ((view_.style & View::kAutoExtent) && area.right - area.left < view_.extent) {
        width = view_.extent + 2;
      }
      int row = 0, column = 0;
      LRESULT answer = 0;
      if (count == 0 || index == -1) {
        // For -1 this gives the cell just before the first one: with 3 columns, row -1 and column
        // 2, answered as not visible. Index 0 in an empty list gives the first cell.
        row = index;
        column = (index == -1 ? columns - 1 : index) % columns;
        answer = index == 0 ? 1 : 0;
      } else {
        // Rows count from the top item: with top item 3 and 3 columns, item 7 is in row (7 - 3) /
        // 3 = 1 and column 1.
        row = (index - (view_.TopItem() ? view_.IndexOf(view_.TopItem()) : 0)) / columns;
        column = index % columns;
        answer = view_.Visible(view_.ItemAt(index)) ? 1 : 0;
      }
      const LONG left = column * view_.ItemWidth(), top = row * view_.LineHeight();
      *rect = RECT{left, top, left + width, top + view_.LineHeight()};
      return answer;
    }
    case LB_SELITEMRANGE: {
      if (!boxes) return kErr;
      checkRange(LOWORD(lParam), HIWORD(lParam), wParam != 0);
      return 0;
    }
    case LB_SETANCHORINDEX:
      if (!view_.ItemAt(index)) return kErr;
      view_.SetAnchor(view_.ItemAt(index));
      return 0;
    case LB_GETANCHORINDEX:
      if (view_.Anchor()) return view_.IndexOf(view_.Anchor());
      return view_.Focus() && !view_.autoCurrent ? FocusItem() : kErr;
    case LB_SETCARETINDEX:
      return kErr;
    case LB_GETCARETINDEX:
      return view_.Focus() ? FocusItem() : kErr;
    case LB_GETITEMHEIGHT:
      return view_.LineHeight();
    case LB_ITEMFROMPOINT: {
      // A 1 in the high word tells the caller that the point lies outside the items.
      if (count == 0) return 0x10000;
      RECT area{};
      view_.GetArea(&area);
      const POINT point{static_cast<short>(LOWORD(lParam)) + area.left,
                        static_cast<short>(HIWORD(lParam)) + area.top};
      const int top = view_.TopItem() ? view_.IndexOf(view_.TopItem()) : 0;
      // The last page may be partly empty: with 10 items, a top item of 8 and 4 cells, just 2
      // cells are looked at.
      const int cells = std::min(view_.CellCount(), count - top);
      int best = -1;
      long long bestDistance = 0;
      for (int i = 0; i < cells; ++i) {
        const auto* cell = view_.Cell(i);
        if (::PtInRect(&cell->rect, point) && cell->item) return view_.IndexOf(cell->item);
        // A rectangle's right and bottom edges don't belong to it, hence the + 1: a point at 50 is
        // 1 away from a cell whose right edge is 50. Within the cell's span the distance is 0.
        const long long dx = point.x < cell->rect.left     ? cell->rect.left - point.x
                             : point.x >= cell->rect.right ? point.x - cell->rect.right + 1
                                                           : 0;
        const long long dy = point.y < cell->rect.top       ? cell->rect.top - point.y
                             : point.y >= cell->rect.bottom ? point.y - cell->rect.bottom + 1
                                                            : 0;
        // The square is enough for comparing distances, and 64 bits keep it from overflowing.
        const long long distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance) {
          best = i;
          bestDistance = distance;
        }
      }
      if (best < 0 || !view_.Cell(best)->item) return 0x10000;
      return static_cast<LRESULT>(view_.IndexOf(view_.Cell(best)->item)) | 0x10000;
    }
    default:
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
  }
}

BOOL BWListBox10::PreTranslateMessage(MSG* msg) {
  if (msg->message != WM_KEYDOWN || msg->wParam != VK_RETURN || !view_.Focus()) return FALSE;
  // The handler has no direct way to say it used the key, so a copy of the message is compared
  // with what it left behind.
  const MSG before = *msg;
  FireChosen();
  // A handler that changed the message took the key.
  return std::memcmp(&before, msg, sizeof(MSG)) != 0;
}

LRESULT BWListBox10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Held in a local so that, after an event handler may have destroyed the window, IsWindow can be
  // asked without reading a member.
  HWND hwnd = GetSafeHwnd();
  const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (result == -1) return -1;
      ZemaAssociate(hwnd, 0);
      StockPart().SetEventMask(kEventAllStock);
      SetUpTextOutput();
      view_.Layout();
      return result;
    }
    case WM_PAINT: {
      // Items added without a top item being set would otherwise paint nothing, so the first one
      // is put on top.
      if (Count() > 0 && view_.CellCount() > 0 && !view_.TopItem())
        view_.SetTopItem(view_.ItemAt(0));
      PAINTSTRUCT paint;
      HDC dc = ::BeginPaint(hwnd, &paint);
      RECT client{};
      ::GetClientRect(hwnd, &client);
      view_.Paint(dc, client, paint.rcPaint);
      ::EndPaint(hwnd, &paint);
      return 0;
    }
    case WM_ERASEBKGND:
      // Reports the background as done, so Windows does not erase it first; the painting is given
      // the whole client area.
      return 1;
    case WM_SIZE:
    case WM_SETFONT: {
      // The base class goes first, so that the new font can be asked for with WM_GETFONT before
      // the text output is set up and the grid laid out.
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (message == WM_SETFONT) SetUpTextOutput();
      view_.Layout();
      if (message == WM_SIZE) {
        CBxItemScroller& bars = view_.ListScroller();
        bars.Reposition();
        // A new size starts again at the left edge, and the bar's thumb is put back to match.
        view_.SetOffset(0);
        if (bars.HorizontalShown()) ::SetScrollPos(bars.Horizontal(), SB_CTL, 0, TRUE);
      }
      return result;
    }
    case WM_GETDLGCODE:
      // Characters are asked for only while searching by typing; otherwise the dialog may use
      // them, for instance as shortcuts.
      return (view_.style & View::kIncrementalSearch) ? (DLGC_WANTARROWS | DLGC_WANTCHARS)
                                                      : DLGC_WANTARROWS;
    case WM_KEYDOWN:
      view_.OnKeyDown(static_cast<UINT>(wParam));
      // The events of the key may have closed the dialog.
      if (!::IsWindow(hwnd)) return 0;
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_CHAR:
      if (view_.style & View::kIncrementalSearch) {
        // Typed characters build up the search text. The timer is restarted after each one, so the
        // text is dropped only after a pause, in WM_TIMER.
        view_.SearchInput(static_cast<WCHAR>(wParam));
        if (!::IsWindow(hwnd)) return 0;
        ::KillTimer(hwnd, View::kTimerSearch);
        ::SetTimer(hwnd, View::kTimerSearch, View::kSearchTimeoutMs, nullptr);
        view_.style |= View::kSearchFromFocus;
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDOWN:
      controlFlags_ |= kButtonHeld;
      view_.OnButtonDown(static_cast<UINT>(wParam), point.x, point.y);
      if (!::IsWindow(hwnd)) return 0;  // a handler closed the dialog
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_LBUTTONUP:
      controlFlags_ &= ~kButtonHeld;
      view_.OnButtonUp();
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_MOUSEMOVE:
      // Moves count only after a press that began in this list, so a button pressed elsewhere and
      // dragged in selects nothing.
      if (controlFlags_ & kButtonHeld) {
        view_.OnMouseMove(static_cast<UINT>(wParam), point.x, point.y);
        if (!::IsWindow(hwnd)) return 0;
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_LBUTTONDBLCLK: {
      controlFlags_ |= kButtonHeld;
      // With check boxes a quick second click is treated as another press; without them it chooses
      // the item under the pointer.
      if (view_.CheckBoxMode()) {
        view_.OnButtonDown(static_cast<UINT>(wParam), point.x, point.y);
      } else {
        const auto* cell = view_.Grid()->HitTest(point);
        if (cell && cell->item) {
          if (!FireChosen()) return 0;  // a handler closed the dialog
          SendDoubleClick();
        }
      }
      if (!::IsWindow(hwnd)) return 0;
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    }
    case WM_TIMER:
      if (View::IsScrollTimer(wParam)) {
        view_.AutoScrollStep(static_cast<UINT>(wParam));
        if (!::IsWindow(hwnd)) return 0;
      }
      if (wParam == View::kTimerSearch) {
        view_.ClearSearchText();
        if (!::IsWindow(hwnd)) return 0;
        ::KillTimer(hwnd, View::kTimerSearch);
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      if (message == WM_KILLFOCUS) {
        controlFlags_ &= ~kButtonHeld;
        if (::GetCapture() == hwnd) ::ReleaseCapture();
        // Stops the scroll timers and the search timer in one loop, which needs their ids to lie
        // in one run from kTimerScrollUp to kTimerSearch.
        for (UINT timer = View::kTimerScrollUp; timer <= View::kTimerSearch; ++timer) {
          ::KillTimer(hwnd, timer);
        }
      }
      // With no item to carry the focus mark, an empty list is repainted as a whole.
      if (!view_.ToggleFocusMark() && Count() == 0) ::InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    case WM_VSCROLL:
      view_.ListScroller().VerticalCommand(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_HSCROLL:
      switch (LOWORD(wParam)) {
        case SB_LINELEFT:
          view_.ScrollLeft();
          break;
        case SB_LINERIGHT:
          view_.ScrollRight();
          break;
        case SB_PAGELEFT:
          PageLeft();
          break;
        case SB_PAGERIGHT:
          PageRight();
          break;
        case SB_THUMBPOSITION:
        case SB_THUMBTRACK:
          ThumbSideways(static_cast<short>(HIWORD(wParam)));
          break;
        default:
          break;
      }
      // The bar's thumb follows the offset.
      if (view_.ListScroller().HorizontalShown()) {
        ::SetScrollPos(view_.ListScroller().Horizontal(), SB_CTL, -view_.Offset(), TRUE);
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
    case WM_MOUSEWHEEL:
      // Wheel steps are sent as scroll messages to this same window, so they take the path of the
      // vertical bar.
      BxPictureListWheel(static_cast<short>(HIWORD(wParam)), [this, hwnd](int code) {
        ::SendMessageW(hwnd, WM_VSCROLL, static_cast<WPARAM>(code), 0);
      });
      return 1;
    case WM_ENABLE: {
      const LRESULT result = CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
      // Runs after the base class, because the bar rules ask IsWindowEnabled to decide whether the
      // bars are enabled.
      GridChanged();
      ::InvalidateRect(hwnd, nullptr, TRUE);
      return result;
    }
    default:
      // The range holds more messages than OnListMessage handles; its default branch passes the
      // rest to the base class.
      if ((message >= LB_ADDSTRING && message <= LB_ITEMFROMPOINT) || message == kAddWideString) {
        return OnListMessage(message, wParam, lParam);
      }
      return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
  }
}
