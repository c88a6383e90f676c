// The decoration pattern list (an owner-drawn standard list box) and
// select (an owner-drawn drop-down-list combo box): the ruled lines,
// margin lines, shadings and named patterns of a list the dialog gives,
// one sample per item. The current item counts from 1; a new one fires
// event 1 with it. The select also tells the dialog when its list opens
// (event 5) and closes (event 4 with the item and whether it was taken).
#pragma once

#include <vector>

#include "ControlNumbers.h"
#include "StyleComboBox.h"
#include "StyleSamples.h"
#include "StyleSelectAccessible.h"

// The ordered list of decoration patterns a dialog hands the controls.
class CBxDecorationPatternArray {
 public:
  int GetCount() const { return static_cast<int>(entries_.size()); }
  int GetLastIndex() const { return GetCount() - 1; }
  // A copy of entry i; an empty named pattern outside the entries.
  BxDecorationPattern GetAt(int i) const;
  // Appends an entry and answers its index.
  int Add(const BxDecorationPattern& entry);
  void RemoveAll() { entries_.clear(); }
  // Becomes a copy of other, entry by entry.
  void Copy(const CBxDecorationPatternArray& other);
  // The entry at i; null outside the entries.
  const BxDecorationPattern* Find(int i) const;

 private:
  std::vector<BxDecorationPattern> entries_;
};

class BWDecorationPatternList10
    : public CBxNumberedCtrl<BWDecorationPatternList10, CBxBuiltInListBox> {
 public:
  BWDecorationPatternList10();
  ~BWDecorationPatternList10() override;
  static std::span<const Entry> Numbers();
  // Subclasses the list box, leaves it without an input method and sets
  // the item height from its font.
  BOOL SubclassWindow(HWND hwnd) override;
  // Answers the items' names (LB_GETTEXT, LB_GETTEXTLEN).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void DoPropExchange(CPropExchange* px) override;

 private:
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  void OnSelectionChanged();
  void DrawItem(const DRAWITEMSTRUCT& item);

  CBxDecorationPatternArray list_;
  // The selection the dialog last heard of (0-based).
  int remembered_ = 0;
  HGCI context_ = nullptr;
};

class BWDecorationPatternSelect10 : public CBxStyleComboBox<BWDecorationPatternSelect10> {
 public:
  BWDecorationPatternSelect10();
  ~BWDecorationPatternSelect10() override;
  static std::span<const Entry> Numbers();
  // Subclasses the combo box and runs the select's creation steps.
  BOOL SubclassWindow(HWND hwnd) override;
  // Answers the items' names (CB_GETLBTEXT, CB_GETLBTEXTLEN).
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void DoPropExchange(CPropExchange* px) override;
  CBxAccessible& Accessible() override { return accessible_; }

 private:
  HRESULT GetList(VARIANT* value);
  HRESULT PutList(const VARIANT& value);
  HRESULT GetSelected(VARIANT* value);
  HRESULT PutSelected(const VARIANT& value);
  // A selection change: event 1 for a new one; while the list is closed
  // it is also the committed one. Answers the selection (-1 none; -2 when
  // the dialog destroyed the select on hearing of it).
  int TakeSelection();
  void OnSelectionChanged() override { TakeSelection(); }
  // Opening the list fires event 5.
  void OnDropDown() override;
  void OnCloseOk() override { OnClose(true); }
  void OnCloseCancel() override { OnClose(false); }
  void OnClose(bool ok);
  void DrawItem(const DRAWITEMSTRUCT& item) override;

  CBxDecorationPatternArray list_;
  int remembered_ = 1;
  // The selection when the list last closed or was set.
  int committed_ = -1;
  // 0 closed with OK, 1 closed with cancel, 2 open.
  int dropState_ = 2;
  bool oldSystem_ = false;
  HGCI context_ = nullptr;
  CBxStyleSelectAccessible accessible_{this};
};
