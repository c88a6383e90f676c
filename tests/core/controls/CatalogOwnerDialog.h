// The owner dialog of the catalog browser's tests and benchmark: a
// framework window over a plain dialog that writes down the CATN_
// notifications it gets and answers the queries.
#pragma once

#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "win/Dialog.h"
#include "win/TreeView.h"
#include "win/Window.h"
#include "zidu/Wnd.h"

namespace catalogtest {

inline constexpr UINT kListId = 2001;
inline constexpr UINT kTreeId = 2002;
inline constexpr UINT kComboId = 2003;

// One notification the owner got: its code and five values (texts copied).
struct Seen {
  int code;
  LONG_PTR values[5];
  std::string text;  // CATN_STATUSTEXT's 8-bit text
  std::u16string wide;  // CATN_MESSAGE's text, CATN_FAILURE's path
};

class OwnerDialog : public CWnd {
 public:
  // Makes the dialog (300 x 200 dialog units, visible) and takes it over.
  bool Make() {
    BwDialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE;
    t.cx = 300;
    t.cy = 200;
    const std::vector<BYTE> bytes = BwWriteDialogTemplate(t);
    HWND dialog = CreateDialogIndirectParamW(
        nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
        [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; }, 0);
    return dialog && SubclassWindow(dialog);
  }

  // What the owner writes into CATN_QUERY (non-zero allows) and into
  // CATN_BEFOREOPEN's object slot (a text object made anew each time).
  int allow = 1;
  std::u16string filterText;
  std::vector<Seen> seen;
  std::vector<int> asked;  // CATN_QUERY operations
  int selectionChanges = 0;  // TVN_SELCHANGEDW of the tree

  std::vector<Seen> Of(int code) const {
    std::vector<Seen> found;
    for (const Seen& s : seen) {
      if (s.code == code) found.push_back(s);
    }
    return found;
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY) {
      auto* payload = reinterpret_cast<CatalogNotify*>(lParam);
      const int code = static_cast<int>(payload->hdr.code);
      if (payload->hdr.code == TVN_SELCHANGEDW) ++selectionChanges;
      if (code >= CATN_BUSY && code <= CATN_FAILURE) {
        Seen s{code, {}, {}, {}};
        for (int i = 0; i < 5; ++i) s.values[i] = payload->values[i];
        if (code == CATN_STATUSTEXT && payload->values[3]) {
          s.text = reinterpret_cast<const char*>(payload->values[3]);
        }
        if (code == CATN_MESSAGE && payload->values[3]) {
          s.wide = reinterpret_cast<const char16_t*>(payload->values[3]);
        }
        if (code == CATN_FAILURE && payload->values[2]) {
          s.wide = reinterpret_cast<const char16_t*>(payload->values[2]);
        }
        seen.push_back(s);
        if (code == CATN_QUERY) {
          asked.push_back(static_cast<int>(payload->values[1]));
          payload->values[0] = allow;
        }
        if (code == CATN_BEFOREOPEN && !filterText.empty()) {
          VdaObject text = nullptr;
          VdaObjectFromText(filterText.c_str(), 1, 0, &text);
          payload->values[0] = reinterpret_cast<LONG_PTR>(text);
        }
        return 0;
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

}  // namespace catalogtest
