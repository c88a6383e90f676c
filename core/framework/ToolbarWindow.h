// The instance behind each BfxToolbarWindow32 window and its items (used
// only by the toolbar's own files; callers use the messages of Toolbar.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Toolbar.h"
#include "com/DragDrop.h"
#include "win/MouseTracking.h"
#include "win/Palette.h"

namespace core::toolbar {

class ToolbarWindow;

// Holds a palette selected into a DC, realised when asked, until it ends;
// a null palette selects nothing.
class PaletteSelection {
 public:
  PaletteSelection(HDC dc, HPALETTE palette, bool background, bool realise);
  ~PaletteSelection();
  PaletteSelection(const PaletteSelection&) = delete;
  PaletteSelection& operator=(const PaletteSelection&) = delete;

 private:
  HDC dc_;
  HPALETTE old_ = nullptr;
};

// A bitmap named by a string or by a resource id.
struct BitmapName {
  std::string name;  // empty for an id
  WORD id = 0;
  bool IsId() const { return name.empty(); }
  LPCSTR Resource() const { return IsId() ? MAKEINTRESOURCEA(id) : name.c_str(); }
};

class ToolbarItem {
 public:
  ToolbarItem(ToolbarWindow* owner, uint16_t kind) : owner(owner), kind(kind) {}
  virtual ~ToolbarItem();

  virtual void Paint(HDC dc);
  // True when the rectangle changed; the tool-tip tool follows.
  virtual bool SetRect(const RECT& rect);
  // Plain item: 1 inside, 0 outside; button: 2 main part, 3 arrow part.
  virtual int HitTest(POINT point) const;
  // The automatic width and height, unless fixed.
  virtual void RecalcSize();
  // The item's records of the saved state into buffer (null: only counts);
  // the byte count, or -1.
  virtual int Serialize(uint8_t* buffer) const;

  ToolbarItemInfo Info() const;
  bool IsButton() const { return kind == 2; }
  int Width() const { return rect.right - rect.left; }
  int Height() const { return rect.bottom - rect.top; }

  ToolbarWindow* owner;
  uint16_t kind;
  uint16_t layoutFlags = 0;
  uint32_t itemId = 0;
  uint32_t command = 0;
  uint32_t userValue = 0;
  std::vector<uint8_t> data;
  RECT rect{};
  int16_t separator[4]{};
};

class ToolbarButton : public ToolbarItem {
 public:
  explicit ToolbarButton(ToolbarWindow* owner) : ToolbarItem(owner, 2) {}
  ~ToolbarButton() override;

  void Paint(HDC dc) override;
  bool SetRect(const RECT& rect) override;
  int HitTest(POINT point) const override;
  void RecalcSize() override;
  int Serialize(uint8_t* buffer) const override;

  ToolbarButtonInfo ButtonInfo() const;
  bool IsSplit() const { return (style & kTbbDropDown) != 0; }
  // Recomputes the main and arrow parts from the rectangle.
  void SplitParts();
  // Reloads the image of the current image set; false when it cannot load.
  bool ReloadImage();
  void SetImage(HBITMAP bitmap);
  const RECT& MainPart() const { return IsSplit() ? mainPart : rect; }

  uint16_t style = 0;
  uint16_t state = 0;
  uint16_t behaviour = 0;
  uint16_t markKind = 0;
  uint16_t hotFlags = 0;
  RECT mainPart{};
  RECT arrowPart{};
  HBITMAP image = nullptr;
  int imageWidth = 0;
  int imageHeight = 0;
  std::vector<BitmapName> bitmapNames;
  std::vector<SIZE> stripSizes;
  int stripPosition = -1;
  uint32_t textId = 0;
  int32_t textField = -1;
  std::string text;
};

struct DropTarget;

class ToolbarWindow {
 public:
  explicit ToolbarWindow(HWND window);
  ~ToolbarWindow();

  static ToolbarWindow* FromWindow(HWND window);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Items.
  int Count() const { return static_cast<int>(items.size()); }
  ToolbarItem* ItemAt(int index) const;
  ToolbarButton* ButtonAt(int index) const;
  int IndexOfItem(const ToolbarItem* item) const;
  int IndexOfId(uint32_t id) const;
  uint32_t NextItemId();
  // Inserts a cleaned copy of the record at position; the new index or -1.
  int InsertButton(int position, const ToolbarButtonInfo& info);
  int InsertItem(int position, const ToolbarItemInfo& info);
  int InsertNew(int position, std::unique_ptr<ToolbarItem> item);
  bool DeleteItem(int index);
  void DeleteAllItems();

  // Resolved sizes.
  int SpacingH() const;
  int SpacingV() const;
  int GroupGapH() const;
  int GroupGapV() const;
  int ArrowSize() const;
  int CornerMarkSize() const;
  RECT TextMargins() const;
  SIZE AutoSize(const ToolbarItem& item) const;

  // Notifications: the owner's answer, 0 when the notify window is gone.
  LRESULT Notify(UINT code, int index, void* record);
  LRESULT NotifyItem(UINT code, const ToolbarItem* item);

  void Invalidate(bool erase = false) const;
  void RepaintItem(const ToolbarItem& item, bool now) const;

  // Colours.
  COLORREF Color(int role) const { return colors.colors[role]; }
  void LoadSystemColors();
  bool RebuildBrushes();
  // Images and brushes made again after a colour or palette change.
  void RebuildImagesAndBrushes();

  // Palette: in use while palette use is on and the screen is a palette
  // device. The toolbar's palette is the first 8-bit bitmap's (ownPalette
  // 1) or else the halftone palette, made on first use.
  bool PaletteInUse() const { return paletteMode && paletteDevice; }
  HPALETTE Palette();
  void DropPalette();

  // Settings with their checks (shared by the messages and the restore).
  bool SetStyle(uint32_t value);
  bool SetButtonSize(int cx, int cy);
  bool SetImageSetCount(int count);
  bool SetImageSet(int set);
  bool SetSpacing(int h, int v);
  bool SetGroupGap(int h, int v);
  bool SetArrowSize(int size);
  bool SetTextMargins(const RECT& margins);
  bool SetBorder(int edges, int borderStyle);
  bool SetMargins(const RECT& margins);
  bool SetCornerMarkSize(int size);
  bool SetDragThreshold(int pixels);
  bool SetHoldDelay(int ms);
  bool SetColors(const ToolbarColorScheme* scheme);

  // Images and texts.
  HMODULE ModuleFor(LPCSTR name, LPCSTR type) const;
  HBITMAP LoadImage(LPCSTR name, int* width, int* height);
  HBITMAP CutImage(HBITMAP strip, int x, int cx, int cy);
  bool SetButtonBitmaps(ToolbarButton& button, const std::vector<BitmapName>& names);
  bool SetButtonText(ToolbarButton& button, const char* textOrId);
  bool LoadString(UINT id, std::string& out, int bufferSize) const;
  SIZE TextExtent(const std::string& text) const;
  bool ContentSize(const ToolbarButton& button, SIZE* size) const;

  // Layout (ToolbarLayout.cpp).
  bool Layout(ToolbarLayoutRequest& request);
  void ComputeSeparators();
  void PlaceNewItem(ToolbarItem& item, int position);

  // Painting, frame, mouse (ToolbarPaint.cpp).
  void OnPaint();
  void OnNcPaint();
  // The client area's paint rectangle drawn on the paint DC.
  void PaintClient(HDC screenDC, const RECT& paint);
  // Border and margins drawn on the window DC; w is the window rectangle
  // at (0, 0).
  void DrawFrame(HDC dc, const RECT& w);
  LRESULT OnNcCalcSize(WPARAM wParam, LPARAM lParam);
  int BorderWidth(int edge) const;
  void FrameChanged() const;
  void OnMouse(UINT message, WPARAM wParam, LPARAM lParam);
  void CancelPress();
  void SetHotItem(ToolbarButton* button);
  bool TrackingAllowed() const;
  void OnTimer(UINT_PTR id);
  int HitTestIndex(POINT point, int* part) const;

  // Tool tips.
  bool CreateToolTip(HINSTANCE module, DWORD extraStyle);
  void DestroyToolTip();
  void AddTool(const ToolbarItem& item) const;
  void RemoveTool(const ToolbarItem& item) const;
  void UpdateToolRect(const ToolbarItem& item) const;
  void RelayToToolTip(UINT message, WPARAM wParam, LPARAM lParam) const;
  LRESULT OnNotify(const NMHDR* header);

  // Saved state, drag and drop, flyouts (ToolbarState.cpp).
  int SaveState(uint32_t size, uint8_t* buffer);
  bool RestoreState(const uint8_t* blob);
  bool CanDrag(WPARAM keys) const;
  bool BeginDrag(int index);
  bool RegisterDropTarget();
  void RevokeDropTarget();
  HWND CreateFlyout(const ToolbarFlyoutRequest& request);
  void CheckFlyoutTrigger(uint16_t code);
  void OpenFlyout(ToolbarButton& button, uint16_t code);
  void CancelFlyout();
  bool FlyoutTracking(UINT message, WPARAM wParam, LPARAM lParam);
  void FinishFlyout(int index);
  LRESULT OnFlyoutStart(const ToolbarFlyoutStart* start);
  LRESULT OnFlyoutResult(const ToolbarFlyoutResult* result);
  void OnFlyoutDone(HWND flyout);
  void RestoreFlyoutSource(bool applied);
  bool PressOnCornerMark(const ToolbarButton& button, POINT point) const;

  HWND window;
  HWND notifyWindow = nullptr;
  uint32_t version = kToolbarVersion;
  uint32_t style = 0;
  HFONT font = nullptr;
  HMODULE resourceModule = nullptr;
  uint32_t nextItemId = 1;
  uint16_t borderEdges = 0;
  uint16_t borderStyle = 0;
  RECT margins{};
  int buttonCx = 24;
  int buttonCy = 24;
  int spacing[2] = {-1, -1};
  int groupGap[2] = {-1, -1};
  RECT textMargins{-1, -1, -1, -1};
  int dropArrowSize = -1;
  int cornerMarkSize = -1;
  int imageSetCount = 1;
  int currentImageSet = 0;
  HDC memoryDC = nullptr;
  HDC maskDC = nullptr;
  HBRUSH ditherBrush = nullptr;
  HBRUSH hotDitherBrush = nullptr;
  ToolbarItem* pressedItem = nullptr;
  int pressedPart = 0;
  ToolbarButton* hotItem = nullptr;
  TrackMouseEventProc trackMouseEvent = nullptr;
  HMODULE user32Module = nullptr;
  bool trackLookedUp = false;
  std::vector<std::unique_ptr<ToolbarItem>> items;
  int horizontal = 1;
  HCURSOR dragCursor = nullptr;
  bool ownDragCursor = false;
  DropTarget* dropTarget = nullptr;
  bool dropRegistered = false;
  uint32_t altDrag = 0;
  uint32_t dragGroup = 0;
  ToolbarItem* draggedItem = nullptr;
  bool dragRunning = false;
  SIZE dragSize{};
  POINT lastFeedback{static_cast<LONG>(0x80000000), static_cast<LONG>(0x80000000)};
  uint32_t dragOver = 0;
  HWND tooltip = nullptr;
  uint32_t isFlyout = 0;
  int dragThreshold = 5;
  int holdDelay = 200;
  bool flyoutOpen = false;
  bool flyoutRefused = false;
  bool flyoutSelected = false;
  bool flyoutApplied = false;
  bool pressNearMark = false;
  POINT pressPoint{};
  int pressPart = 0;
  ToolbarButton* holdItem = nullptr;
  ToolbarButton* flyoutSource = nullptr;
  ToolbarButtonInfo flyoutSourceInfo{};
  HWND savedFocus = nullptr;
  HWND flyoutWindow = nullptr;
  std::unique_ptr<ToolbarFlyoutResult> flyoutResult;
  bool tracking = false;
  bool heldMode = false;
  bool moved = false;
  bool finished = false;
  HWND openerWindow = nullptr;
  ToolbarButton* highlightedItem = nullptr;
  uint16_t paletteMode = 0;
  uint16_t paletteBackground = 0;
  uint16_t paletteDevice = 0;
  int16_t ownPalette = 0;
  HPALETTE palette = nullptr;
  ToolbarColorScheme colors{};
};

// Checked reading of a saved state: every length is tested against the
// blob before it is read. The parsed form is applied by RestoreState.
struct ParsedButton {
  uint16_t style = 0, state = 0, behaviour = 0, markKind = 0;
  std::vector<BitmapName> names;
  int stripPosition = -1;
  std::vector<SIZE> stripSizes;
  int textField = -1;
  bool textById = false;
  uint32_t textId = 0;
  std::string text;
};
struct ParsedItem {
  uint16_t kind = 1;
  uint16_t layoutFlags = 0;
  uint32_t command = 0;
  uint32_t userValue = 0;
  int16_t width = 0, height = 0;
  std::vector<uint8_t> data;
  ParsedButton button;
};
struct ParsedState {
  uint32_t style = 0;
  int buttonCx = 0, buttonCy = 0, imageSetCount = 1, currentImageSet = 0;
  int spacing[2]{}, groupGap[2]{}, arrowSize = -1;
  RECT textMargins{};
  uint32_t altDrag = 0, dragGroup = 0;
  int borderEdges = 0, borderStyle = 0;
  RECT margins{};
  int cornerMarkSize = -1, dragThreshold = 5, holdDelay = 200;
  bool hasColors = false;
  ToolbarColorScheme colors{};
  std::vector<ParsedItem> items;
};
// False for a blob whose sizes, counts, header size, tags or string
// lengths do not fit; size is the number of bytes that may be read.
bool ParseToolbarState(const uint8_t* blob, size_t size, ParsedState* out);
// One item's records (item record, and button record for kind 2) at data,
// at most size bytes; the bytes used, or 0 when they do not fit.
size_t ParseToolbarItemRecords(const uint8_t* data, size_t size, ParsedItem* out);

}  // namespace core::toolbar
