/*
 * Runs an image filter on the selected picture and puts the result back in its place.
 * ImageEffectCommand looks the number up in two tables: plain effects go straight to
 * ApplyEffectToSelection, while dialog effects first load the library and fetch the picture so
 * that the dialog can be given it, then go to ApplyEffectToImage. Both ways meet in
 * FilterAndPutBack. The library module and its entries are shared state of the process, so they
 * must be loaded before a filter or progress call, and scope objects unload them on the way out.
 */
#include "ImageEffectCommands.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../dialogs/BrightenDialog.h"
#include "../dialogs/ChannelOffDialog.h"
#include "../dialogs/FactoryDialogs.h"
#include "../dialogs/FrostedGlassDialog.h"
#include "../dialogs/LensDialog.h"
#include "../dialogs/MosaicDialog.h"
#include "../dialogs/RippleDialog.h"
#include "../dialogs/SharpDialog.h"
#include "../dialogs/SwirlDialog.h"
#include "../dialogs/WaveDialog.h"
#include "../dialogs/WindDialog.h"
#include "../proxies/DocumentAccess.h"
#include "DocumentCommands.h"
#include "shared/CommandTableEntry.h"
#include "win/Gdi.h"
#include "win/Modules.h"
#include "zadaruzi/Zadaruzi.h"

namespace core {

namespace {

constexpr char16_t kEffectLibraryName[] = u"ZADARUZI.DLL";
constexpr int32_t kLeaveInputModeMethod = 5005;
constexpr LONG kGetSelectedImageCode = 41;
constexpr LONG kPutSelectedImageCode = 42;
constexpr LONG kBackgroundColourCode = 43;
constexpr uint32_t kPackedHeaderBytes = 40;
constexpr uint32_t kEffectPaletteCommand = 3110;
constexpr uint32_t kBackgroundColourCommand = 3060;
constexpr int32_t kFrostedGlassFilter = 7;
constexpr int32_t kProgressOff = 0;
constexpr int32_t kProgressOn = 1;
constexpr int kEffectCommandDone = 1;
constexpr int kEffectCommandNotDone = 2;

// The library's state for the process: all three set or all null.
struct EffectLibrary {
  HMODULE module = nullptr;
  zadaruzi::ExecuteFilterEntry execute = nullptr;
  zadaruzi::EnableProgressBarEntry progress = nullptr;
};

EffectLibrary& Library() {
  static EffectLibrary library;
  return library;
}

// Pictures arrive as untyped malloc blocks, so a unique_ptr needs this deleter; delete on a void
// pointer is not possible.
struct FreeBlock {
  void operator()(void* block) const { std::free(block); }
};
using OwnedBlock = std::unique_ptr<void, FreeBlock>;

// Unloads the library when the command ends, whichever way.
struct EffectLibraryScope {
  EffectLibraryScope() = default;
  EffectLibraryScope(const EffectLibraryScope&) = delete;
  EffectLibraryScope& operator=(const EffectLibraryScope&) = delete;
  ~EffectLibraryScope() { UnloadEffectLibrary(); }
};

// A picture the component can take back: a 40-byte header, a positive
// width and a height that is not 0. Anything else would be read past its
// end or as an empty picture.
bool IsPackedPicture(const void* block) {
  // Copies 40 bytes, so the caller must pass a non-null block at least that long. A negative
  // height, which marks a top-down picture, passes.
  BITMAPINFOHEADER header{};
  std::memcpy(&header, block, sizeof header);
  return header.biSize == kPackedHeaderBytes && header.biWidth > 0 && header.biHeight != 0;
}

// Steps shared by the selection and a held picture: the filter run with
// the progress display switched as asked and the result put back. 1 when
// the filter ran without error.
int32_t FilterAndPutBack(const void* image, int32_t filter, int32_t progress, void* parameters) {
  // The entries are called without a test, so both callers make sure the library is loaded first.
  const EffectLibrary& library = Library();
  int32_t error = 0;
  const int32_t previous = library.progress(progress);
  // The result is owned at once, so it is freed on each way out, also when the filter sets an
  // error.
  OwnedBlock out(library.execute(filter, image, parameters, &error));
  // The earlier setting returns before the error is looked at, so a failed filter does not leave
  // the progress display switched.
  library.progress(previous);
  if (error != 0) {
    ReportEffectError(error);
    return 0;
  }
  if (out) {
    if (!IsPackedPicture(out.get())) {
      ReportEffectError(kEffectNoImage);
      return 0;
    }
    DocumentAccessExecuteByCode(kPutSelectedImageCode, out.get(), nullptr);
  }
  return 1;
}

struct PlainEffect {
  uint32_t command;
  int32_t filter;
  int32_t progress;
};
constexpr PlainEffect kPlainEffects[] = {
    {3048, 0, kProgressOn},   {3049, 1, kProgressOn},  {3074, 8, kProgressOn},
    {3055, 9, kProgressOn},   {3056, 10, kProgressOn}, {3108, 11, kProgressOn},
    {3057, 12, kProgressOn},  {3060, 15, kProgressOn}, {3065, 20, kProgressOff},
    {3066, 21, kProgressOff},
};

struct DialogEffect {
  uint32_t command;
  int32_t filter;
  uint32_t dialog;
  int16_t variant;
  int32_t progress;
};
// Two dialogs serve two filters each and tell them apart by variant: 3051 opens the brighten
// dialog with 0 for filter 3, 3052 with 1 for filter 4. The other dialogs do not receive the
// variant.
constexpr DialogEffect kDialogEffects[] = {
    {3050, 2, kChannelOffDialogId, 0, kProgressOff},
    {3051, 3, kBrightenDialogId, 0, kProgressOn},
    {3052, 4, kBrightenDialogId, 1, kProgressOn},
    {3054, 5, kSharpDialogId, 0, kProgressOn},
    {3053, 6, kSharpDialogId, 1, kProgressOn},
    {3073, kFrostedGlassFilter, kFrostedGlassDialogId, 0, kProgressOn},
    {3058, 13, kMosaicDialogId, 0, kProgressOn},
    {3059, 14, kWindDialogId, 0, kProgressOn},
    {3061, 16, kRippleDialogId, 0, kProgressOn},
    {3062, 17, kSwirlDialogId, 0, kProgressOn},
    {3063, 18, kWaveDialogId, 0, kProgressOn},
    {3064, 19, kLensDialogId, 0, kProgressOn},
};

std::unique_ptr<CImageEffectDialog> MakeEffectDialog(const DialogEffect& effect) {
  switch (effect.dialog) {
    case kChannelOffDialogId:
      return std::make_unique<CChannelOffDialog>();
    case kBrightenDialogId:
      return std::make_unique<CBrightenDialog>(effect.variant);
    case kSharpDialogId:
      return std::make_unique<CSharpDialog>(effect.variant);
    case kFrostedGlassDialogId:
      return std::make_unique<CFrostedGlassDialog>();
    case kMosaicDialogId:
      return std::make_unique<CMosaicDialog>();
    case kWindDialogId:
      return std::make_unique<CWindDialog>();
    case kRippleDialogId:
      return std::make_unique<CRippleDialog>();
    case kSwirlDialogId:
      return std::make_unique<CSwirlDialog>();
    case kWaveDialogId:
      return std::make_unique<CWaveDialog>();
    default:
      // The lens dialog is also what a table row with an id not listed above would get, so a new
      // dialog needs its own case.
      return std::make_unique<CLensDialog>();
  }
}

int RunPlainEffect(const PlainEffect& effect) {
  COLORREF colour = 0;
  void* parameters = nullptr;
  if (effect.command == kBackgroundColourCommand) {
    DocumentAccessExecuteByCode(kBackgroundColourCode, nullptr, &colour);
    // The filter gets the address of this local, which stays valid because ApplyEffectToSelection
    // returns before it goes out of scope.
    parameters = &colour;
  }
  return ApplyEffectToSelection(effect.filter, effect.progress, parameters) == 1
             ? kEffectCommandDone
             : kEffectCommandNotDone;
}

// The frosted glass filter prepares itself in a pass 0 on the picture,
// whose own answer is not used, before pass 1 makes the result.
bool RunFrostedGlassPassZero(CImageEffectDialog& dialog, const void* image) {
  // The cast holds because RunDialogEffect comes here for filter 7 alone, and the table pairs that
  // filter with the frosted glass dialog.
  auto& glass = static_cast<CFrostedGlassDialog&>(dialog);
  glass.PassWord() = 0;
  int32_t error = 0;
  // Pass 0's picture is the library's to hand out and ours to free.
  const OwnedBlock unused(
      Library().execute(kFrostedGlassFilter, image, glass.ParameterBlock(), &error));
  if (error != 0) {
    ReportEffectError(error);
    return false;
  }
  glass.PassWord() = 1;
  return true;
}

// The dialog commands report done also after a cancel or a failure.
int RunDialogEffect(const DialogEffect& effect) {
  std::unique_ptr<CImageEffectDialog> dialog = MakeEffectDialog(effect);
  // Destruction runs backwards through these locals: the picture is freed first, then the library
  // is unloaded, and the dialog goes last.
  const EffectLibraryScope unload;
  if (!LoadEffectLibrary()) {
    ReportEffectError(kEffectLibraryMissing);
    return kEffectCommandDone;
  }
  const OwnedBlock image(GetSelectedImage());
  if (!image) {
    ReportEffectError(kEffectNoImage);
    return kEffectCommandDone;
  }
  // Lent, not given: the block stays owned by image and is freed when this function ends.
  dialog->image = image.get();
  // The progress display stays off while the dialog is open and returns to its earlier setting
  // before the chosen filter runs with its own.
  const int32_t previous = Library().progress(kProgressOff);
  const int answer = RunDialogById(effect.dialog, dialog.get(), nullptr);
  Library().progress(previous);
  if (answer != IDOK) return kEffectCommandDone;
  if (effect.filter == kFrostedGlassFilter && !RunFrostedGlassPassZero(*dialog, image.get())) {
    return kEffectCommandDone;
  }
  // This call unloads the library itself; the scope object above then finds no module and does
  // nothing more. Its 0 on failure is not passed on.
  ApplyEffectToImage(image.get(), effect.filter, effect.progress, dialog->ParameterBlock());
  return kEffectCommandDone;
}

int ToggleEffectPalette() {
  if (FindDialogWindow(kEffectPaletteId)) {
    CloseDialog(kEffectPaletteId);
  } else {
    RunDialogById(kEffectPaletteId, nullptr, nullptr);
  }
  return kEffectCommandDone;
}

}  // namespace

BOOL LoadEffectLibrary() {
  EffectLibrary& library = Library();
  if (library.module) return TRUE;
  library.module = LoadLibraryW(kEffectLibraryName);
  // Either entry may be missing from a module that did load; the test below then unloads it, so a
  // half-bound library is not left for the next call, whose early TRUE looks at the module alone.
  if (library.module) {
    library.execute = reinterpret_cast<zadaruzi::ExecuteFilterEntry>(
        GetProcAddress(library.module, zadaruzi::kExecuteFilterName));
    library.progress = reinterpret_cast<zadaruzi::EnableProgressBarEntry>(
        GetProcAddress(library.module, zadaruzi::kEnableProgressBarName));
  }
  if (!library.module || !library.execute || !library.progress) {
    UnloadEffectLibrary();
    return FALSE;
  }
  return TRUE;
}

void UnloadEffectLibrary() {
  EffectLibrary& library = Library();
  library.execute = nullptr;
  library.progress = nullptr;
  // The null test makes a second unload do nothing, which RunDialogEffect relies on after
  // ApplyEffectToImage.
  if (library.module) FreeLibrary(library.module);
  library.module = nullptr;
}

void* GetSelectedImage() {
  ExecuteCommandNumber(kLeaveInputModeMethod);
  void* image = nullptr;
  DocumentAccessExecuteByCode(kGetSelectedImageCode, nullptr, &image);
  return image;
}

int32_t ApplyEffectToSelection(int32_t filter, int32_t progress, void* parameters) {
  // Stands before the load so that an early return unloads too, and before the picture so that the
  // picture is freed first.
  const EffectLibraryScope unload;
  if (!LoadEffectLibrary()) {
    ReportEffectError(kEffectLibraryMissing);
    return 0;
  }
  const OwnedBlock image(GetSelectedImage());
  if (!image) {
    ReportEffectError(kEffectNoImage);
    return 0;
  }
  return FilterAndPutBack(image.get(), filter, progress, parameters);
}

int32_t ApplyEffectToImage(const void* image, int32_t filter, int32_t progress, void* parameters) {
  const EffectLibraryScope unload;
  // Without a loaded library the answer is 0 with no message.
  if (!Library().module) return 0;
  return FilterAndPutBack(image, filter, progress, parameters);
}

void ReportEffectError(int32_t code) {
  uint32_t message = 0;
  switch (code) {
    case kEffectOutOfMemory:
      message = 0x020209BD;
      break;
    case kEffectFailed:
    case kEffectNoImage:
      message = 0x02020BC2;
      break;
    case kEffectLibraryMissing:
      message = 0x02020BC1;
      break;
    default:
      return;
  }
  ReportError(message, 1, nullptr);
}

int ImageEffectCommand(uint32_t command) {
  if (command == kEffectPaletteCommand) return ToggleEffectPalette();
  for (const PlainEffect& effect : kPlainEffects) {
    if (effect.command == command) return RunPlainEffect(effect);
  }
  for (const DialogEffect& effect : kDialogEffects) {
    if (effect.command == command) return RunDialogEffect(effect);
  }
  // A number found in neither table answers 2 and touches nothing.
  return kEffectCommandNotDone;
}

}  // namespace core
