// A document's OLE item as a paste frame sees it (IFrameItem): the item's
// kind and frame kind, its link state, its size and its activation, read
// from the component's item classes: the server's user type name, a link's
// source file, a control's text properties by name.
//
// Not built yet: waits for the picture control's own interface; until then
// its state query answers false.
#pragma once

#include "figures/FrameItem.h"
#include "bwoleutl/OleUtlItem.h"

class CDravFrameItem final : public IFrameItem {
 public:
  // The item answered until the next Bind; the item stays its container's.
  void Bind(COleUtlItem* item) { item_ = item; }

  int32_t GetItemKind() const override;
  int GetFrameKind() const override;
  bool IsLinkItem() const override;
  bool IsLinkLocked() const override;
  std::u16string GetLinkFileName() const override;
  std::u16string GetUserTypeName() const override;
  bool GetPropertyText(std::u16string_view name, std::u16string* out) override;
  bool QueryPictureControlState(int32_t* value, int32_t* answer) override;
  bool GetNaturalSize(int32_t* width, int32_t* height) override;
  void DoVerb(int verb) override;
  bool Activate(int verb) override;
  bool DocToClientX(int32_t x, int32_t* client) override;
  bool DocToClientY(int32_t y, int32_t* client) override;
  bool ClientToDocLengthX(int32_t pixels, int32_t* length) override;
  bool ClientToDocLengthY(int32_t pixels, int32_t* length) override;

 private:
  COleUtlItem* item_ = nullptr;
};
