// Dialog 359 "ｱﾆﾒｰｼｮﾝGIF形式で保存": the settings of an animated GIF made
// from a range of the document's pages. The user chooses the pages, the
// picture size (the smallest area holding the figures, or the paper), the
// delay and a transparent background, sees the picture in the preview and
// may check it in the web browser. The dialog keeps its settings in the
// document's members AGifWidth, AGifHeight, AGifDelay, AGifRatio,
// AGifTransparent and AGifMinimumRect; after OK it holds the pages and the
// transparent colour of the save.
//
// The preview is drawn into a temporary GIF file ("~TmpDrav.gif" in the
// temporary folder) and the browser page into "~TmpDrav.htm" beside it;
// the picture goes when the window goes, both files when the object goes.
#pragma once

#include <cstdint>
#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kAnimatedGifDialogId = 359;

// The pages are outside the document: "ﾍﾟｰｼﾞ指定" needs correcting.
inline constexpr uint32_t kGifPagesOutsideMessage = 0x02020E23;
// The browser page could not be written: the message the save dialogs
// give for a file that cannot be written.
inline constexpr uint32_t kGifPageNotWrittenMessage = 0x02030A29;

inline constexpr char16_t kGifPreviewName[] = u"~TmpDrav.gif";
inline constexpr char16_t kGifBrowserPageName[] = u"~TmpDrav.htm";

class CAnimatedGifDialog : public CBxDialog {
 public:
  static constexpr UINT kFirstPageId = 1001;
  static constexpr UINT kLastPageId = 1004;
  static constexpr UINT kWidthId = 1005;
  static constexpr UINT kHeightId = 1006;
  static constexpr UINT kTransparentId = 1007;
  static constexpr UINT kPreviewId = 1008;
  static constexpr UINT kDelayId = 1009;
  static constexpr UINT kKeepRatioId = 1010;
  static constexpr UINT kMinimumAreaId = 1020;
  static constexpr UINT kPaperSizeId = 1021;
  static constexpr UINT kRefreshId = 3;
  static constexpr UINT kBrowserId = 10;

  static constexpr LONG kMostPage = 99;
  static constexpr LONG kMostSide = 999;
  static constexpr LONG kSideDigits = 3;
  static constexpr LONG kMostDelay = 500;
  static constexpr LONG kDelayDigits = 8;
  // The delay a document that never stored one starts with.
  static constexpr int16_t kDefaultDelay = 50;
  // The colour that stands for the background while it is transparent.
  static constexpr int32_t kTransparentWhite = 0xFFFFFF;

  CAnimatedGifDialog();
  ~CAnimatedGifDialog() override;

  // The temporary files (empty when the temporary folder is unknown).
  std::u16string m_gifPath;
  std::u16string m_htmlPath;
  // The settings as last read from the fields; after OK the save's.
  int16_t m_firstPage = 1;
  int16_t m_lastPage = 1;
  BOOL m_transparent = FALSE;
  int32_t m_transparentColor = 0;
  BOOL m_minimumRect = FALSE;
  int16_t m_height = 0;
  int16_t m_width = 0;
  int16_t m_delay = 0;
  BOOL m_keepRatio = FALSE;
  // The last preview could not be drawn.
  BOOL m_previewFailed = FALSE;

  // The browser page's whole text for a picture of the size: the picture
  // tag naming "~TmpDrav.gif", nothing after its ">".
  static std::string BrowserPageText(int width, int height);

 protected:
  BOOL OnInitDialog() override;
  // Reads the fields; when they are valid, stores the settings in the
  // document and ends with OK.
  void OnOK() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  BOOL OnWidthEdited(DISPPARAMS* params);
  BOOL OnHeightEdited(DISPPARAMS* params);
  DECLARE_EVENTSINK_MAP()

 private:
  // The size whose ratio the picture keeps: the smallest area holding the
  // figures, or the printable part of the paper.
  struct Proportion {
    double width = 0;
    double height = 0;
  };

  // Takes the fields into the members (the pages exchanged when the last
  // is before the first); false when they may not be used.
  bool ReadFields();
  // Draws the preview picture with the members' settings.
  void DrawPreview();
  // Shows the preview picture in the picture control.
  void ShowPreview();
  // Puts the size that fits the preview box into the fields: mode 1 for
  // the paper, 2 for the smallest area.
  void ShowDefaultSize(int mode);
  Proportion RatioBase() const;
  // With the ratio kept: the other side follows the side just edited.
  void FollowRatio(bool widthEdited);
  // Writes the browser page and hands it to the browser.
  void CheckInBrowser();
  void DeleteFileIfPresent(const std::u16string& path) const;

  LONG Field(UINT id) const;
  void SetField(UINT id, LONG value);
  bool Checked(UINT id) const;
  void SetChecked(UINT id, bool checked);

  // Set while the dialog itself writes the size fields.
  bool settingSize_ = false;
};

}  // namespace core
