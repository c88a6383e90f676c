// The catalog browser's location combo: its entries, their drawing, its
// keys and choices, and its accessible object.
#include "CatalogLocationCombo.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "../framework/BxAccessible.h"
#include "CatalogBrowser.h"
#include "CatalogTreeView.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/SystemInfo.h"
#include "win/Text.h"
#include "win/TreeView.h"

namespace {

// Pixels per level of indentation, and the margin before the first.
constexpr int kLevelIndent = 8;
// The deepest level indented: the source's levels are held to 0..255 so
// that indents and widths stay in range.
constexpr int kDeepestLevel = 255;
constexpr int kIndentMargin = 2;
// The icon cell beside each entry when there are images.
constexpr int kIconCell = 19;
// The image is drawn at the cell's left edge, so a 19-pixel cell leaves 3 pixels between a
// 16-pixel image and the text.
constexpr int kIconSize = 16;
// The open list shows at most this many entries on old Windows NT, where
// the combo's own height decides it.
constexpr int kMostShownEntries = 8;
// Accessible roles whose value is the chosen entry's text.
constexpr LONG kRoleComboBox = 46;
constexpr LONG kRoleStaticText = 41;

}  // namespace

// The combo's accessible object: the shared one, whose children the
// system's object knows, with the chosen text as the value.
class CCatalogLocationCombo::LocationAccessible : public CBxAccessible {
 public:
  explicit LocationAccessible(CCatalogLocationCombo& owner) : owner_(owner) {
    SetForwardChildren(true);
  }

  // The shared object answers first. Only E_NOINTERFACE passes the question on to the combo; any
  // other result, failures included, goes back to the caller as it is.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    const HRESULT shared = CBxAccessible::QueryInterface(iid, object);
    if (shared != E_NOINTERFACE) return shared;
    return owner_.ExternalQueryInterface(&iid, object);
  }

  // For the combo box and static text roles the value is read from the chosen entry's data,
  // because the combo's own strings are empty. With nothing chosen CB_GETCURSEL gives -1, Entry
  // answers null for it, and the value is an empty string with S_OK.
  HRESULT get_accValue(VARIANT child, BSTR* value) override {
    if (!value) return E_INVALIDARG;
    *value = nullptr;
    if (!IsValidChild(child)) return E_INVALIDARG;
    VARIANT role{};
    if (SUCCEEDED(get_accRole(child, &role)) && role.vt == VT_I4 &&
        (role.lVal == kRoleComboBox || role.lVal == kRoleStaticText)) {
      const int chosen = static_cast<int>(owner_.SendMessage(CB_GETCURSEL));
      const CatalogLocationEntry* entry = owner_.Entry(chosen);
      const std::u16string text = entry ? EntryText(*entry) : std::u16string();
      *value = SysAllocStringLen(text.c_str(), static_cast<UINT>(text.size()));
      return *value ? S_OK : E_OUTOFMEMORY;
    }
    // A role can also come back as something other than VT_I4, such as a string that has to be
    // released before the shared object answers.
    VariantClear(&role);
    return CBxAccessible::get_accValue(child, value);
  }

  // Absent or omitted children are accepted like number 0, the object itself. Children count from
  // 1, so with three of them 0 to 3 are valid and 4 is not. When the count can't be had, only 0
  // remains valid.
  BOOL IsValidChild(const VARIANT& child) override {
    if (child.vt == VT_EMPTY) return TRUE;
    if (child.vt == VT_ERROR) return child.scode == DISP_E_PARAMNOTFOUND;
    if (child.vt != VT_I4) return FALSE;
    LONG count = 0;
    if (FAILED(get_accChildCount(&count))) count = 0;
    return child.lVal >= 0 && child.lVal <= count;
  }

 private:
  CCatalogLocationCombo& owner_;
};

BEGIN_MESSAGE_MAP(CCatalogLocationCombo, CWnd)
END_MESSAGE_MAP()

CCatalogLocationCombo::CCatalogLocationCombo()
    : accessible_(std::make_unique<LocationAccessible>(*this)) {}

// The pointer is cleared before the controller is called, so a call back into the combo meanwhile
// finds none. The window has to go in this body: WM_DESTROY frees the entries through this class's
// WindowProc, and WM_NCDESTROY uses accessible_, which is destroyed only after the body ends.
CCatalogLocationCombo::~CCatalogLocationCombo() {
  if (CCatalogBrowser* controller = std::exchange(controller_, nullptr)) {
    controller->AttachView(CCatalogBrowser::kComboView, nullptr);
    controller->Release();
  }
  if (m_hWnd) DestroyWindow();
}

CBxAccessible& CCatalogLocationCombo::Accessible() { return *accessible_; }

// Builds the block in two allocations and undoes the first when the second fails, so the caller
// gets a whole entry or null. A null text becomes an empty one, and a level of 300 is held to 255.
CatalogLocationEntry* CCatalogLocationCombo::MakeEntry(const VdaCatalogLocation& location) {
  const std::string text = win::WideToAnsiLenient(location.text ? location.text : u"");
  auto* entry = new (std::nothrow)
      CatalogLocationEntry{std::clamp(static_cast<int>(location.level), 0, kDeepestLevel),
                           location.image, location.selectedImage, location.overlay, nullptr};
  if (!entry) return nullptr;
  entry->text = new (std::nothrow) char[text.size() + 1];
  if (!entry->text) {
    delete entry;
    return nullptr;
  }
  // The extra byte is the terminator. EntryText gets a bare pointer with no length, so it depends
  // on it.
  std::memcpy(entry->text, text.c_str(), text.size() + 1);
  return entry;
}

void CCatalogLocationCombo::FreeEntry(CatalogLocationEntry* entry) {
  if (!entry) return;
  delete[] entry->text;
  delete entry;
}

std::u16string CCatalogLocationCombo::EntryText(const CatalogLocationEntry& entry) {
  return entry.text ? win::AnsiToWideLenient(entry.text) : std::u16string();
}

// Zero data counts as no entry: FreeEntryAt leaves it behind. The pointer returned stays the
// combo's and is good only until that entry is deleted or the combo is emptied.
const CatalogLocationEntry* CCatalogLocationCombo::Entry(int index) const {
  if (!m_hWnd || index < 0) return nullptr;
  const LRESULT data = ::SendMessageW(m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (data == CB_ERR || data == 0) return nullptr;
  return reinterpret_cast<const CatalogLocationEntry*>(data);
}

int CCatalogLocationCombo::AddEntry(CatalogLocationEntry* entry) {
  if (!entry) return -1;
  const LRESULT index =
      m_hWnd ? SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"")) : CB_ERR;
  // Testing for any negative index covers CB_ERRSPACE (-2) as well as CB_ERR (-1).
  if (index < 0 || SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(entry)) == CB_ERR) {
    // An item that could not be given its data is taken out again, so the list keeps no line
    // without a text.
    if (index >= 0) SendMessage(CB_DELETESTRING, static_cast<WPARAM>(index));
    FreeEntry(entry);
    return -1;
  }
  return static_cast<int>(index);
}

// The item's data is set to 0 before the block is deleted, so a message that asks for the entry
// afterwards gets null and not a freed block. It also makes a second call for the same index
// harmless.
void CCatalogLocationCombo::FreeEntryAt(int index) {
  auto* entry = const_cast<CatalogLocationEntry*>(Entry(index));
  if (!entry) return;
  ::SendMessageW(m_hWnd, CB_SETITEMDATA, static_cast<WPARAM>(index), 0);
  FreeEntry(entry);
}

// Frees the data but leaves the items themselves in place; the combo drops those when it goes on
// to handle the reset or its destruction.
void CCatalogLocationCombo::FreeAllEntries() {
  if (!m_hWnd) return;
  const int count = static_cast<int>(::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) FreeEntryAt(i);
}

// The message comes back through WindowProc, which frees the entries' data before the combo
// forgets its items. A reset sent by other code takes the same path.
void CCatalogLocationCombo::Clear() {
  if (m_hWnd) SendMessage(CB_RESETCONTENT);
}

// Asked of the tree at each use and not kept, so a list the tree gets later shows at the next
// drawing. The list stays the tree's and is not freed here.
HIMAGELIST CCatalogLocationCombo::Images() const {
  CCatalogTreeView* tree = controller_ ? controller_->TreeView() : nullptr;
  if (!tree || !tree->m_hWnd) return nullptr;
  return reinterpret_cast<HIMAGELIST>(tree->SendMessage(TVM_GETIMAGELIST, TVSIL_NORMAL));
}

// Adds up all that DrawEntry puts beside the text. A text 100 pixels wide at level 2, with images,
// 1-pixel borders and a 17-pixel scroll bar, needs 100 + 2 + 16 + 2 + 17 + 19 = 156.
int CCatalogLocationCombo::EntryDropWidth(const CatalogLocationEntry& entry) const {
  const std::u16string text = EntryText(entry);
  HDC dc = GetDC(m_hWnd);
  HGDIOBJ oldFont = nullptr;
  // WM_GETFONT answers null when the control uses the system font, which a fresh DC has selected
  // already.
  if (auto font = reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0)))
    oldFont = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  if (oldFont) SelectObject(dc, oldFont);
  ReleaseDC(m_hWnd, dc);
  return size.cx + 2 * GetSystemMetrics(SM_CXBORDER) + entry.level * kLevelIndent + kIndentMargin +
         GetSystemMetrics(SM_CXVSCROLL) + (Images() ? kIconCell : 0);
}

int CCatalogLocationCombo::AddLocation(const VdaCatalogLocation& location) {
  if (!m_hWnd) return -1;
  CatalogLocationEntry* entry = MakeEntry(location);
  if (!entry) return -1;
  // Measured before AddEntry, which frees the block when it fails.
  const int needed = EntryDropWidth(*entry);
  const int index = AddEntry(entry);
  if (index < 0) return -1;
  const auto width = static_cast<int>(SendMessage(CB_GETDROPPEDWIDTH));
  // The list only grows while it is filled: after an entry needing 156 pixels, one needing 130
  // changes nothing.
  if (needed > width) SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(needed));
  return index;
}

void CCatalogLocationCombo::SetItemHeights() {
  if (!m_hWnd) return;
  HDC dc = GetDC(m_hWnd);
  HGDIOBJ oldFont = nullptr;
  if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
    oldFont = SelectObject(dc, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  if (oldFont) SelectObject(dc, oldFont);
  ReleaseDC(m_hWnd, dc);
  // The floor of 14 also serves when the metrics could not be read and stay zero. A font 16 pixels
  // high gives list items of 18 and a field of 18, or 24 on old Windows NT.
  const int height = std::max(static_cast<int>(metrics.tmHeight), 14);
  // Index -1 means the field of the combo; index 0 below means the list's items.
  SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1),
              height + (CCatalogBrowser::IsOldWindowsNT() ? 8 : 2));
  SendMessage(CB_SETITEMHEIGHT, 0, height + 2);
}

// Takes no reference itself, yet the destructor releases one, so the reference has to come with
// the pointer. If there is no window yet, SetItemHeights does nothing and SubclassWindow sets the
// heights later.
void CCatalogLocationCombo::SetController(CCatalogBrowser* controller) {
  controller_ = controller;
  if (controller_) SetItemHeights();
}

BOOL CCatalogLocationCombo::SubclassWindow(HWND hwnd) {
  if (!CWnd::SubclassWindow(hwnd)) return FALSE;
  // A controller attached before the window sets the heights now.
  if (controller_) SetItemHeights();
  return TRUE;
}

bool CCatalogLocationCombo::Dropped() const {
  return m_hWnd && ::SendMessageW(m_hWnd, CB_GETDROPPEDSTATE, 0, 0) != 0;
}

// Runs on CBN_DROPDOWN. The old entries go first, so that the refill does not add the locations a
// second time.
void CCatalogLocationCombo::OnDropDown() {
  Clear();
  if (controller_) controller_->RefillLocations();
  // The refill runs the controller's code, so the window is checked again before it is used.
  if (!m_hWnd || !CCatalogBrowser::IsOldWindowsNT()) return;
  // There the combo's own height decides how many entries the list shows.
  const int count = std::clamp(static_cast<int>(SendMessage(CB_GETCOUNT)), 1, kMostShownEntries);
  // With items of 18 pixels, a field of 24 and 1-pixel borders, twenty entries are held to eight:
  // 18 * 8 + 24 + 2 = 170. An empty list still gets room for one.
  const int height = static_cast<int>(SendMessage(CB_GETITEMHEIGHT, 0)) * count +
                     static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1))) +
                     2 * GetSystemMetrics(SM_CYBORDER);
  RECT box{};
  GetWindowRect(&box);
  SetWindowPos(m_hWnd, nullptr, 0, 0, box.right - box.left, height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The choice is passed on as an index into the locations, so it must reach the controller before
// they are released. They are released even when nothing was chosen.
void CCatalogLocationCombo::OnChoose() {
  if (!controller_) return;
  const LRESULT chosen = SendMessage(CB_GETCURSEL);
  if (chosen != CB_ERR) controller_->SelectLocation(static_cast<int>(chosen));
  controller_->ReleaseLocations();
}

// WindowProc calls this only with a controller attached, so controller_ is used unchecked.
// Returning 0 keeps the key from the combo: when closed, left and up would otherwise change the
// choice at once, and right and down open the list instead.
LRESULT CCatalogLocationCombo::OnKey(WPARAM key, LPARAM lParam) {
  const bool open = Dropped();
  switch (key) {
    case VK_BACK:
      controller_->GoUp();
      // Going up may have closed the list or destroyed the window, so both are asked again.
      // Closing the list sends CBN_CLOSEUP, which ends in OnChoose.
      if (m_hWnd && Dropped()) SendMessage(CB_SHOWDROPDOWN, FALSE);
      break;
    case VK_LEFT:
    case VK_UP:
      if (!open) return 0;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      if (!open) {
        SendMessage(CB_SHOWDROPDOWN, TRUE);
        return 0;
      }
      break;
    default:
      // A key that may choose by typing needs the list there.
      if (!open && !controller_->HoldsLocations()) {
        Clear();
        controller_->RefillLocations();
      }
      break;
  }
  // The controller calls above can end the window; the key goes on to the combo only while it is
  // there.
  if (!m_hWnd) return 0;
  return CWnd::WindowProc(WM_KEYDOWN, key, lParam);
}

void CCatalogLocationCombo::DrawEntry(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT rect = item.rcItem;
  const COLORREF background = GetBkColor(dc);
  // Item -1 is what an empty combo asks to have drawn: there is no entry, so only the background
  // is painted.
  if (static_cast<int>(item.itemID) == -1) {
    SetBkColor(dc, background);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    return;
  }
  const auto* entry = reinterpret_cast<const CatalogLocationEntry*>(item.itemData);
  if (!entry) entry = Entry(static_cast<int>(item.itemID));
  if (!entry) return;
  HIMAGELIST images = Images();
  const int cell = images ? kIconCell : 0;
  // The field's flag is taken out so that state == 0 below means an item neither selected, focused
  // nor disabled, wherever it is drawn.
  const UINT state = item.itemState & ~ODS_COMBOBOXEDIT;
  const int chosen = static_cast<int>(SendMessage(CB_GETCURSEL));
  // The field shows the current location flush left with its open image.
  const bool field =
      (item.itemState & ODS_COMBOBOXEDIT) || !Dropped() ||
      (static_cast<int>(item.itemID) == chosen && item.itemAction == ODA_DRAWENTIRE && state == 0);
  // At level 3 with images the icon starts 26 pixels in and the text at 45. In the field they
  // start at 2 and 21, whatever the level.
  const int indent = field ? kIndentMargin : entry->level * kLevelIndent + kIndentMargin;
  // Without a controller the combo's own choice stands in for the current location.
  const int current = controller_ ? controller_->CurrentLocation() : chosen;
  const int image =
      field || static_cast<int>(item.itemID) == current ? entry->selectedImage : entry->image;
  const RECT indentArea{rect.left, rect.top, rect.left + indent, rect.bottom};
  const RECT iconCell{rect.left + indent, rect.top, rect.left + indent + cell, rect.bottom};
  RECT textArea{rect.left + indent + cell, rect.top, rect.right, rect.bottom};

  COLORREF oldText = 0;
  COLORREF oldBack = 0;
  UINT imageStyle = ILD_TRANSPARENT;
  // An opaque ExtTextOutW without text paints the rectangle in the background colour and needs no
  // brush. It leaves that colour set in the DC, so each branch reads oldBack before its first
  // fill.
  auto fill = [dc](const RECT& area, COLORREF colour) {
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
  };
  // Tested before selection, so a disabled entry is drawn grey even when it is selected.
  if (state & (ODS_DISABLED | ODS_GRAYED)) {
    oldText = SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    oldBack = GetBkColor(dc);
    imageStyle |= ILD_BLEND50;
    fill(rect, background);
  } else if (state & (ODS_SELECTED | ODS_FOCUS)) {
    oldText = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    oldBack = GetBkColor(dc);
    imageStyle |= ILD_BLEND50;
    // The highlight covers only the text; the indent and the icon cell keep the window colour.
    fill(indentArea, GetSysColor(COLOR_WINDOW));
    fill(iconCell, GetSysColor(COLOR_WINDOW));
    fill(textArea, GetSysColor(COLOR_HIGHLIGHT));
  } else {
    oldText = GetTextColor(dc);
    oldBack = GetBkColor(dc);
    fill(rect, background);
  }
  // The overlay number is masked so that its other bits cannot alter the drawing style.
  if (images) {
    ImageList_DrawEx(images, image, dc, iconCell.left, iconCell.top, kIconSize, kIconSize, CLR_NONE,
                     CLR_DEFAULT, imageStyle | (entry->overlay & ILD_OVERLAYMASK));
  }
  const std::u16string text = EntryText(*entry);
  // The areas are painted already, so the text is drawn without a background of its own.
  // DT_NOPREFIX below shows an ampersand in a name as it is.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  HGDIOBJ oldFont = nullptr;
  if (auto font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)))
    oldFont = SelectObject(dc, font);
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (oldFont) SelectObject(dc, oldFont);
  SetBkMode(dc, oldMode);
  if (state & ODS_FOCUS) DrawFocusRect(dc, &textArea);
  // The DC belongs to whoever sent WM_DRAWITEM, so its colours are put back, as the font and mode
  // were.
  SetTextColor(dc, oldText);
  SetBkColor(dc, oldBack);
}

BOOL CCatalogLocationCombo::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam,
                                          LRESULT* result) {
  if (message == WM_DRAWITEM && lParam) {
    DrawEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    *result = TRUE;
    return TRUE;
  }
  if (message == WM_COMMAND) {
    switch (HIWORD(wParam)) {
      case CBN_DROPDOWN:
        OnDropDown();
        break;
      case CBN_CLOSEUP:
        OnChoose();
        break;
      case CBN_SELCHANGE:
        // With the list closed, typing can change the choice and no CBN_CLOSEUP will follow, so it
        // is acted on now. While the list is open, moving through it chooses nothing until it
        // closes.
        if (!Dropped() && SendMessage(CB_GETCURSEL) != CB_ERR) OnChoose();
        break;
      default:
        break;
    }
  }
  // The dialog hears the combo's notifications too.
  return CWnd::OnChildNotify(message, wParam, lParam, result);
}

LRESULT CCatalogLocationCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Answers the length without the terminator but writes the terminator too: for "abc" it
    // returns 3 and fills 4 units, which the caller's buffer must hold. A null buffer gets the
    // length alone.
    case CB_GETLBTEXT: {
      const CatalogLocationEntry* entry = Entry(static_cast<int>(wParam));
      if (!entry) return CB_ERR;
      const std::u16string text = EntryText(*entry);
      if (auto* buffer = reinterpret_cast<char16_t*>(lParam)) {
        text.copy(buffer, text.size());
        buffer[text.size()] = 0;
      }
      return static_cast<LRESULT>(text.size());
    }
    case CB_GETLBTEXTLEN: {
      // In UTF-16 units, as CB_GETLBTEXT above copies the text, not in the
      // bytes of the entry's 8-bit text: what a caller sizes by it fits.
      const CatalogLocationEntry* entry = Entry(static_cast<int>(wParam));
      return entry ? static_cast<LRESULT>(EntryText(*entry).size()) : CB_ERR;
    }
    // The data goes first, while the index still names this item; after the deletion the next item
    // has that index.
    case CB_DELETESTRING:
      FreeEntryAt(static_cast<int>(wParam));
      break;
    case CB_RESETCONTENT:
      FreeAllEntries();
      // A refill widens the list from the combo's own width again.
      CWnd::WindowProc(CB_SETDROPPEDWIDTH, 0, 0);
      break;
    case WM_GETOBJECT:
      // Only the low 32 bits are compared, because the object id is a negative 32-bit number that
      // may arrive without sign extension in a 64-bit lParam.
      if (static_cast<LONG>(lParam) != OBJID_CLIENT) return 0;
      return accessible_->AnswerGetObject(m_hWnd, wParam, lParam);
    case WM_KEYDOWN:
      if (controller_) return OnKey(wParam, lParam);
      break;
    // The items can still be asked for their data at this point, the last chance to free it.
    case WM_DESTROY:
      FreeAllEntries();
      break;
    // The window's last message: the accessible object is cut off from it before the base class
    // finishes.
    case WM_NCDESTROY:
      accessible_->Disconnect();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
