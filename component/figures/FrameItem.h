// IFrameItem: what a paste frame asks of the OLE item it shows. The
// document answers it for its items (IFigureDocument::FindFrameItem and
// GetSelectedFrameItem), so that the figure classes never depend on the
// item classes themselves.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The OLE object type of a paste frame's item, by the codes the counters
// and menus use.
inline constexpr int kFrameOleOther = '0';
inline constexpr int kFrameOlePicture = '2';
inline constexpr int kFrameOleItemType1Or2 = '4';
inline constexpr int kFrameOleItemType16 = '.';
inline constexpr int kFrameOleChart = '6';
inline constexpr int kFrameOleMovie = '8';
inline constexpr int kFrameOleMarquee = ':';
// Frame kinds no item has, kept through the stored frame codes.
inline constexpr int kFrameOleComma = ',';
inline constexpr int kFrameOleAngle = '<';
inline constexpr int kFrameWithoutItem = -1;

class IFrameItem {
 public:
  // OleItemKind values a paste frame tells apart.
  static constexpr int32_t kKindStatic = 1;
  static constexpr int32_t kKindCompoundDocument = 2;

  // OleItemKind (1 static, 2 compound document, 16 linked, 256 embedded,
  // 4096 control).
  virtual int32_t GetItemKind() const = 0;
  // OleItemFrameKind: one of the kFrameOle characters.
  virtual int GetFrameKind() const = 0;
  // A linked item, and whether its link is locked.
  virtual bool IsLinkItem() const = 0;
  virtual bool IsLinkLocked() const = 0;
  // The full path of a linked item's source file; empty for others.
  virtual std::u16string GetLinkFileName() const = 0;
  // The item's user type name (form 2); empty when it gives none.
  virtual std::u16string GetUserTypeName() const = 0;
  // A text property of a control, read by name from its automation
  // object; false when it has none.
  virtual bool GetPropertyText(std::u16string_view name, std::u16string* out) = 0;
  // A picture control's own state: the value its interface fills and the
  // answer of its second query; false when the control lacks the
  // interface.
  virtual bool QueryPictureControlState(int32_t* value, int32_t* answer) = 0;
  // The item's own size in HIMETRIC: a movie or picture control its
  // image's, any other item its stored extent; false when it gives none.
  virtual bool GetNaturalSize(int32_t* width, int32_t* height) = 0;
  // Sends a verb to the item in its active pane.
  virtual void DoVerb(int verb) = 0;
  // Activates the item with a verb; false when it could not be activated.
  virtual bool Activate(int verb) = 0;
  // The item's active pane: a document coordinate as a client pixel, and
  // a length of pixels as document units; false without an active pane.
  virtual bool DocToClientX(int32_t x, int32_t* client) = 0;
  virtual bool DocToClientY(int32_t y, int32_t* client) = 0;
  virtual bool ClientToDocLengthX(int32_t pixels, int32_t* length) = 0;
  virtual bool ClientToDocLengthY(int32_t pixels, int32_t* length) = 0;

 protected:
  ~IFrameItem() = default;
};
