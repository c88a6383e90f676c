// CCatalogLocationCombo: where the catalog browser is, as an owner-drawn
// drop-down combo box of a dialog the file dialogs subclass. Closed it shows
// the current location the controller sets; dropped down it is refilled
// with the source's locations, drawn as an indented hierarchy with icons.
// The images are those of the controller's tree (its normal image list).
//
// Every text the combo draws or answers (CB_GETLBTEXT, CB_GETLBTEXTLEN,
// UTF-16 like every text of the window) comes from its entries' data; the
// combo's own item strings stay empty.
#pragma once

#include <cstdint>
#include <memory>

#include "bwvda/VdaCatalog.h"
#include "win/ImageList.h"
#include "win/OwnerDraw.h"
#include "zidu/Wnd.h"

class CCatalogBrowser;
class CBxAccessible;

// The data of one entry (freed with the entry).
struct CatalogLocationEntry {
  int level;
  int image;
  int selectedImage;
  uint32_t overlay;
  char* text;  // system code page
};

class CCatalogLocationCombo : public CWnd {
 public:
  CCatalogLocationCombo();
  ~CCatalogLocationCombo() override;

  // A new entry block with a location's four numbers and its own copy of
  // the text (null without memory); AddEntry or FreeEntry takes it.
  static CatalogLocationEntry* MakeEntry(const VdaCatalogLocation& location);
  static void FreeEntry(CatalogLocationEntry* entry);
  // Adds an entry made from its data (a MakeEntry block: the combo owns
  // it and frees it with the entry); the index or -1 (the block is freed
  // then).
  int AddEntry(CatalogLocationEntry* entry);
  // Empties the combo, freeing every entry's data.
  void Clear();
  // The entry at index; null for an index without data.
  const CatalogLocationEntry* Entry(int index) const;
  // The drawing side of the controller's refill, once per location: adds
  // an entry for it and widens the open list (CB_SETDROPPEDWIDTH) to the
  // entry's text in the combo's font with the borders, its indent, the
  // scroll bar and the icon cell. Emptying the combo narrows the list to
  // the combo's width again. Answers the index, -1 when not added.
  int AddLocation(const VdaCatalogLocation& location);
  // The images drawn (the controller's tree's), null when none.
  HIMAGELIST Images() const;
  // The field and list item heights from the combo's font.
  void SetItemHeights();

  CCatalogBrowser* Controller() const { return controller_; }
  // Attaching to a controller sets the item heights.
  void SetController(CCatalogBrowser* controller);

  BOOL SubclassWindow(HWND hwnd) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  CBxAccessible& Accessible();

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  class LocationAccessible;

  // The entry's text as UTF-16.
  static std::u16string EntryText(const CatalogLocationEntry& entry);
  // The width of the open list an entry needs.
  int EntryDropWidth(const CatalogLocationEntry& entry) const;
  void FreeEntryAt(int index);
  void FreeAllEntries();
  bool Dropped() const;
  void OnDropDown();
  void OnChoose();
  LRESULT OnKey(WPARAM key, LPARAM lParam);
  void DrawEntry(const DRAWITEMSTRUCT& item);

  CCatalogBrowser* controller_ = nullptr;
  std::unique_ptr<LocationAccessible> accessible_;
};
