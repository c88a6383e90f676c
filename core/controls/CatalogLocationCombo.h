// CCatalogLocationCombo: where the catalog browser is, as an owner-drawn
// drop-down combo box of a dialog the file dialogs subclass. Closed it shows
// the current location the controller sets; dropped down it is refilled
// with the source's locations, drawn as an indented hierarchy with icons.
#pragma once

#include <cstdint>

#include "zidu/Wnd.h"

class CCatalogBrowser;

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

  // Adds an entry made from its data (the combo owns it); the index or -1.
  int AddEntry(CatalogLocationEntry* entry);
  // Empties the combo, freeing every entry's data.
  void Clear();

  CCatalogBrowser* Controller() const { return controller_; }
  void SetController(CCatalogBrowser* controller) { controller_ = controller; }

 protected:
  DECLARE_MESSAGE_MAP()

 private:
  CCatalogBrowser* controller_ = nullptr;
};
