// The dialogs that the dialog manager creates by id and shows modeless:
// the palettes and tool windows of ids 109, 117, 122, 172, 209, 219, 224,
// 226, 227, 297, 350, 354, 355, 360 and 369.
//
// Not built yet: waits for these dialogs' pages. Until then each is an empty
// dialog of its id; the attribute palette (224), the scroll palette (354)
// and the fill palette (227) keep the refresh and redraw requests they were
// given (the fill palette also the gradations and patterns handed to it);
// the parts windows (172, 209, 369) hold their parts control and the map-making switch,
// which changes nothing else in them yet; the measure palette (226) keeps
// the texts of its two labels. Every dialog
// object counts the live objects of its id, so the owner of a dialog slot can
// be seen to free the old object before it makes a new one.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../app/ApplicationSettings.h"
#include "../controls/ColorPalette.h"
#include "../controls/GradationTable.h"
#include "../controls/HatchPatternStore.h"
#include "../framework/BxDialog.h"
#include "../proxies/AxControlWrapper.h"

namespace core {

inline constexpr uint32_t kAttributePaletteId = 224;
inline constexpr uint32_t kFillPaletteId = 227;
// The parts palette "部品ﾊﾟﾚｯﾄ" (the dialog manager's kPartsPaletteId is the
// clip window, 369).
inline constexpr uint32_t kPartsPaletteWindowId = 172;
inline constexpr uint32_t kEffectPaletteId = 350;
inline constexpr uint32_t kScrollPaletteId = 354;

class CFactoryDialog : public CBxDialog {
 public:
  explicit CFactoryDialog(uint32_t id);
  ~CFactoryDialog() override;

  uint32_t DialogId() const { return id_; }
  // The objects of this id alive when this one was made (itself not
  // counted).
  int ObjectsAliveAtCreation() const { return aliveAtCreation_; }
  // The objects of an id alive now.
  static int ObjectsAlive(uint32_t id);

 private:
  uint32_t id_;
  int aliveAtCreation_;
};

// A palette that shows colours: the names of the colour palettes it was
// handed, in order.
class CColourPaletteWindow : public CFactoryDialog {
 public:
  explicit CColourPaletteWindow(uint32_t id) : CFactoryDialog(id) {}
  void TakeColourPalette(const CBxColorPalette& palette) {
    colourPalettes_.push_back(palette.GetName());
  }
  const std::vector<std::u16string>& ColourPalettes() const { return colourPalettes_; }

 private:
  std::vector<std::u16string> colourPalettes_;
};

// The attribute palette: pages for line (group 1), border (2), line width
// (4) and arrow (8), and its interior page; the number of line patterns it
// was last handed.
class CAttributePalette : public CColourPaletteWindow {
 public:
  // What a refresh request was: a group, or the interior page (0).
  static constexpr int kInteriorPage = 0;

  CAttributePalette() : CColourPaletteWindow(kAttributePaletteId) {}
  void TakeLineStyles(const LinePatternList& list) {
    lineStyleCount_ = list.Patterns().size();
    ++lineStyleHandOvers_;
  }
  size_t LineStyleCount() const { return lineStyleCount_; }
  int LineStyleHandOvers() const { return lineStyleHandOvers_; }
  void RefreshGroup(int group) { refreshes_.push_back(group); }
  void RefreshInterior() { refreshes_.push_back(kInteriorPage); }
  const std::vector<int>& RefreshRequests() const { return refreshes_; }
  // The selection changed: the number of figures and the line switch.
  void ShowSelection(int32_t count, int32_t line) { selections_.push_back({count, line}); }
  const std::vector<std::pair<int32_t, int32_t>>& Selections() const { return selections_; }

 private:
  std::vector<int> refreshes_;
  std::vector<std::pair<int32_t, int32_t>> selections_;
  size_t lineStyleCount_ = 0;
  int lineStyleHandOvers_ = 0;
};

// The fill palette: its refreshes are kept, and the gradation list and
// the count of the pattern store it was last handed.
class CFillPalette : public CColourPaletteWindow {
 public:
  CFillPalette() : CColourPaletteWindow(kFillPaletteId) {}
  void Refresh() { ++refreshes_; }
  int Refreshes() const { return refreshes_; }
  void TakeGradations(const CxbwGradationTable& list) {
    gradations_ = list;
    ++gradationHandOvers_;
  }
  const CxbwGradationTable& Gradations() const { return gradations_; }
  int GradationHandOvers() const { return gradationHandOvers_; }
  void TakePatterns(const HatchPatternStore& store) { patternCount_ = store.Count(); }
  size_t PatternCount() const { return patternCount_; }
  // The selection changed: the number of figures and the fill switch.
  void ShowSelection(int32_t count, int32_t fill) { selections_.push_back({count, fill}); }
  const std::vector<std::pair<int32_t, int32_t>>& Selections() const { return selections_; }

 private:
  int refreshes_ = 0;
  std::vector<std::pair<int32_t, int32_t>> selections_;
  CxbwGradationTable gradations_;
  int gradationHandOvers_ = 0;
  size_t patternCount_ = 0;
};

// The line palette (224) and the fill palette (227) when they are open,
// else null.
CAttributePalette* OpenLinePalette();
CFillPalette* OpenFillPalette();

// The scroll palette: four groups of four values each redraw.
class CScrollPalette : public CFactoryDialog {
 public:
  using Groups = std::array<std::array<int32_t, 4>, 4>;

  CScrollPalette() : CFactoryDialog(kScrollPaletteId) {}
  void Redraw(const Groups& groups) { redraws_.push_back(groups); }
  const std::vector<Groups>& RedrawRequests() const { return redraws_; }

 private:
  std::vector<Groups> redraws_;
};

// The parts palette (172), the reference-figure palette (209) and the clip
// window (369): each is filled by one outside parts control, made when the
// window is.
class CPartsWindow : public CFactoryDialog {
 public:
  explicit CPartsWindow(uint32_t id) : CFactoryDialog(id) {}

  // The parts control; null when the outside control could not be made.
  CBWparts* PartsControl();
  // The parts palette's (172) own parts-file history, most recent first,
  // and the combo box that lists it (control 1000; null in the other parts
  // windows and before the window is made).
  PartsFileTexts& FileHistory() { return history_; }
  HWND FileCombo() const { return combo_; }
  // The parts palette shows its parts as pictures (1) or as a list of
  // names (2): the control's display kind (property 3).
  void SetDisplayKind(short kind);
  // The control's stock "Enabled"; FALSE when there is no control or it
  // refused the call (the window then stays as it was).
  BOOL EnablePartsControl(BOOL enable);
  // The control's stock "Enabled"; FALSE when there is no control or it
  // refused the call.
  BOOL IsPartsControlEnabled();
  // Map making switched on or off (the map-making toolbar shown or hidden).
  void SetMapMaking(BOOL on) { mapMaking_ = on; }
  BOOL IsMapMaking() const { return mapMaking_; }
  // The clip window emptied, or saved into another parts file (path and
  // the title given to the file). Not built yet: waits for the clip
  // window's page, so each request is only kept.
  void ClearClipWindow() { ++clears_; }
  int ClipWindowClears() const { return clears_; }
  void SaveClipWindowAs(const std::u16string& path, const std::u16string& title) {
    savedAs_.push_back({path, title});
  }
  const std::vector<std::pair<std::u16string, std::u16string>>& ClipWindowSaves() const {
    return savedAs_;
  }
  // The reference-figure palette reloaded from the document, or shown again
  // for the document the component names. Not built yet: waits for the
  // palette's page, so each request is only counted.
  void ReloadRefFigurePalette() { ++reloads_; }
  int RefFigureReloads() const { return reloads_; }
  void RedisplayRefFigurePalette(IScriptObject* document) {
    if (document) ++redisplays_;
  }
  int RefFigureRedisplays() const { return redisplays_; }

 protected:
  BOOL OnInitDialog() override;

 private:
  static constexpr UINT kPartsControlId = 1000;
  // The parts palette's own controls: its file combo box takes id 1000,
  // so its parts control is 1002.
  static constexpr UINT kPaletteComboId = 1000;
  static constexpr UINT kPalettePartsControlId = 1002;
  CBWparts control_;
  PartsFileTexts history_;
  HWND combo_ = nullptr;
  BOOL mapMaking_ = FALSE;
  int clears_ = 0;
  std::vector<std::pair<std::u16string, std::u16string>> savedAs_;
  int reloads_ = 0;
  int redisplays_ = 0;
};

inline constexpr uint32_t kMeasurePaletteId = 226;

// The measure palette "ﾒｼﾞｬ": its labels show the last measured length
// (1006, "測定長さ：") and the running total (1005, "累計長さ：").
// Not built yet: waits for the palette's template; until its labels exist
// the texts are only kept.
class CMeasurePalette : public CFactoryDialog {
 public:
  static constexpr int kMeasuredLabel = 1006;
  static constexpr int kTotalLabel = 1005;

  CMeasurePalette() : CFactoryDialog(kMeasurePaletteId) {}
  // Sets the label's text (kept as given).
  void SetLabelText(int label, const std::u16string& text);
  // The last text set on the label; empty when none was.
  std::u16string LabelText(int label) const;

 private:
  std::map<int, std::u16string> labels_;
};

// True for the 15 ids above.
bool IsFactoryDialogId(uint32_t id);
// A new dialog object of a factory id; null for any other id.
std::unique_ptr<CBxDialog> MakeFactoryDialog(uint32_t id);

}  // namespace core
