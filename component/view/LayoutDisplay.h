// CLayoutDisplay: the view control's overview of pages and planes. Instead
// of its normal panes the view shows a grid of thumbnail panes, one per
// normal page (kind 1), background page (kind 2) or plane of a page
// (kind 3), each with a label strip underneath ("１ページ", "A", ...) and a
// vertical scroll control at the right edge. The user picks a thumbnail,
// scrolls by rows and screens, and moves the choice with the arrow and page
// keys.
//
// The view makes it on first use and keeps it until it goes. The current
// normal and background pages are the pages that the thumbnail panes of
// kinds 1 and 2 edit (the document's pane services ask for them).
//
// Pages are the document's page slots: background pages 1 to the last
// background page, normal pages from the first page index; kind 1 shows no
// page beyond slot 107. Planes are bits 0 to 13 (A to N).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/Windows.h"

class CDravView;
class CDravDoc;
class CEditPane;

class CLayoutDisplay {
 public:
  static constexpr int16_t kNone = 0;
  static constexpr int16_t kNormalPages = 1;
  static constexpr int16_t kBackPages = 2;
  static constexpr int16_t kPlanes = 3;
  static constexpr int16_t kLastShownPage = 107;
  // The most thumbnails the grid holds: one per page slot kind 1 can show
  // (0 to kLastShownPage); a thumbnail past them could never show a page.
  static constexpr int kMaxThumbnails = kLastShownPage + 1;
  static constexpr int kPlaneCount = 14;
  // Update codes of the column commands: posted with one column, and with
  // eight or more.
  static constexpr uint32_t kOneColumnCode = 0x202004C;
  static constexpr uint32_t kManyColumnsCode = 0x202004B;
  static constexpr int kManyColumns = 8;
  // The highlight of the chosen thumbnail as active.
  static constexpr int kActiveHighlight = 5;
  // Scroll codes of ScrollRows.
  static constexpr int kScreenUp = 4;
  static constexpr int kScreenDown = 5;
  static constexpr int kToPosition = 6;
  static constexpr int kRowUp = 7;
  static constexpr int kRowDown = 8;
  // Ghost copies: the plane byte and display flag they carry, their colour.
  static constexpr uint8_t kGhostPlane = 15;
  static constexpr uint8_t kGhostFlag = 0x02;
  static constexpr uint32_t kGhostColour = 0xDDDDDD;

  explicit CLayoutDisplay(CDravView* view);
  // Destroys the thumbnails and the scroll control.
  virtual ~CLayoutDisplay();
  CLayoutDisplay(const CLayoutDisplay&) = delete;
  CLayoutDisplay& operator=(const CLayoutDisplay&) = delete;

  void SetKind(int16_t kind);
  int16_t GetKind() const { return kind_; }
  // Recomputes the grid for columns (below 1 ignored, above kMaxThumbnails
  // taken as kMaxThumbnails) over the view's client area; the rows that fit
  // are bounded so that the grid holds at most kMaxThumbnails thumbnails.
  void SetColumns(int columns);
  void SetPaneCount(int count);
  void PlacePanes();
  int GetFirst(int kind) const;
  void SetFirst(int kind, int value);
  void AssignPages(int kind, int mode);
  void AssignPlanes(bool recentre);
  void ScrollRows(int code, int position);
  void ScrollToRow(int row);
  void OnVScroll(int notification, int position, HWND control);
  void OnWheel(int delta);
  void NavigateKey(UINT key);
  // Clears the view white, draws every shown thumbnail's label and
  // highlights the chosen thumbnail.
  void PaintLabels();
  void Highlight(CEditPane* pane, int code);
  void SetCurrentNormalPage(int page);
  void SetCurrentBackPage(int page);
  void ShowDocumentPage(int page);
  int HitLabelStrip(int x, int y) const;
  void SetDisplayFlag(int32_t flag);
  void UpdateColumnCommands();
  void AddGhosts(CEditPane* pane);
  void RemoveGhosts(CEditPane* pane);
  // The document's pages changed, or the view became active again: the
  // thumbnails take their pages again and the display resumes.
  void Refresh();
  // The companion of the page kinds (1 and 2): the normal pane that was
  // current before the display came up, whose planes and background pages
  // every page thumbnail takes (Refresh hands them out again). Null in the
  // other kinds and once that pane has gone.
  CEditPane* GetCompanionPane() const;
  // Reference-figure editing ended while the display was up: the special
  // pane it took for its companion gives way to pane (the pane that was
  // active before that editing; may be null), and a chosen special page,
  // which no thumbnail shows, to pane's normal page or else the first page.
  void ReplaceCompanionPane(CEditPane* pane);
  // The view became inactive: until the next Refresh the labels and the
  // chosen thumbnail's frame are drawn in the inactive colours, whichever
  // view the application takes for its active one meanwhile.
  void Suspend();
  bool IsSuspended() const { return suspended_; }

  // 1 to 14 for bits 0 to 13, 0 for any other.
  static int PlaneIndexOfBit(uint16_t bit);
  // The bit of an index bounded to 1..14.
  static uint16_t PlaneBitOfIndex(int index);
  // The label form for a cell width and text height: 1 long ("１ページ"),
  // 2 short ("1"), 0 none.
  static int LabelFormat(int cellWidth, int textHeight, bool planes);
  // The label of a thumbnail's item (a page slot, or a plane index for
  // kind 3) in the current cell width; empty when none is drawn.
  std::u16string LabelText(int kind, int item) const;

  int GetCurrentNormalPage() const { return currentNormal_; }
  int GetCurrentBackPage() const { return currentBack_; }
  // The page the plane thumbnails show: the background page when the
  // planes were opened from the background pages, else the normal page.
  int GetPlanesPage() const { return previousKind_ == kBackPages ? currentBack_ : currentNormal_; }
  // The last page slot of the normal pages' range (negative: the first
  // page only); setting it gives the thumbnails their pages again.
  int GetLastPage() const { return lastPage_; }
  void SetLastPage(int page);
  int32_t GetDisplayFlag() const { return displayFlag_; }
  uint16_t GetCurrentPlane() const { return currentPlane_; }
  int GetColumns() const { return columns_; }
  int GetRows() const { return rows_; }
  int GetCellWidth() const { return cellWidth_; }
  int GetCellHeight() const { return cellHeight_; }
  int GetPaneCount() const { return static_cast<int>(panes_.size()); }
  CEditPane* GetPane(int index) const;
  // The chosen item: a page slot (kinds 1, 2) or a plane index (kind 3).
  int GetChosen() const;
  HWND GetScrollControl() const { return scroll_; }

 private:
  CDravDoc* Document() const;
  int LabelHeight() const;
  // First index, last index and shown first of the kind, as item numbers.
  int FirstItem(int kind) const;
  int LastItem(int kind) const;
  int ItemCount(int kind) const;
  // The item shown first (a page slot or plane index).
  int FirstShown(int kind) const;
  void SetFirstShown(int kind, int item);
  void SetChosen(int kind, int item);
  void UpdateScrollControl(int row);
  void ChangeChosenPage(int oldPage, int newPage);
  // Whether labels and frame take the active colours: the view is the
  // application's active view and the display is not suspended.
  bool ShowsActive() const;

  CDravView* view_;
  int firstNormal_ = 0;
  int firstBack_ = 1;
  uint16_t firstPlane_ = 1;
  int currentNormal_ = 0;
  int currentBack_ = 1;
  uint16_t currentPlane_ = 1;
  int cellHeight_ = 0;
  int cellWidth_ = 0;
  int rows_ = 1;
  int columns_ = 2;
  std::vector<CEditPane*> panes_;
  HWND scroll_ = nullptr;
  int32_t displayFlag_ = 1;
  int16_t kind_ = kNone;
  int16_t previousKind_ = kNone;
  int lastPage_ = 0;
  CEditPane* previousPane_ = nullptr;
  bool previousOnBackPage_ = false;
  int highlight_ = 0;
  bool suspended_ = false;
};
