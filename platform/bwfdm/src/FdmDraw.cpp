// The drawing entries of views.
#include <functional>
#include <span>
#include <vector>

#include "FdmCanvas.h"
#include "FdmDrawnReach.h"
#include "FdmFigureDrawer.h"
#include "FdmPages.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmView.h"

namespace fdm {

namespace {

constexpr uint16_t kBackPagesPlane = 0x4000;  // plane mask bit 14: background pages shown
constexpr int kMaxBackPages = 16;
constexpr size_t kLengthFieldEnd = kLengthAt + 4;
constexpr size_t kLargeImageSizeEnd = kLargeImageSizeAt + 4;

// A stored record whose own fields lie within what the store holds of it.
bool Readable(std::span<const uint8_t> record) {
  if (record.size() < kLengthFieldEnd) return false;
  if (KindOf(record.data()) == kLargeImageFrame && record.size() < kLargeImageSizeEnd) return false;
  if (WholeSize(record.data()) > record.size()) return false;
  try {
    CheckLayout(record.data());
  } catch (const Failure&) {
    return false;
  }
  return true;
}

// The slots a pass over the view's page goes through: the background pages
// it shows (ascending), then the page.
std::vector<int> PassPages(const View& v) {
  if (v.page == FDM_NO_PAGE) Fail(FDM_ERROR_NO_FIGURE);
  std::vector<int> pages;
  if (v.page != 0 && (v.planeMask & kBackPagesPlane)) {
    int backPages = std::min(BackgroundPageCount(v.pageSet), kMaxBackPages);
    for (int n = 1; n <= backPages; ++n) {
      if (n != v.page && (v.backPages & (1u << (n - 1)))) pages.push_back(n);
    }
  }
  pages.push_back(v.page);
  return pages;
}

// Whether a readable record may touch the window of the pass, by its
// bounds in the store's index.
using PassFilter = std::function<bool(const FDMRECT&, const uint8_t*)>;

// Each stored record of the pages that mayTouch (when given) lets through,
// with where it is stored; records the store cannot read are passed over.
// Records are read in place up to the first whose drawing may call the
// drawing callback.
template <typename Visit>
void ForEachPassRecord(const View& v, Visit visit, const PassFilter& mayTouch = nullptr) {
  // With a filter the records it lets through are readable already; without
  // one the index's bounds are not asked for.
  auto readable = [&](std::span<const uint8_t> record) {
    return mayTouch != nullptr || Readable(record);
  };
  PageRecordFilter wanted;
  if (mayTouch) {
    wanted = [&](const FDMRECT& bounds, std::span<const uint8_t> record) {
      return Readable(record) && mayTouch(bounds, record.data());
    };
  }
  auto callsOut = [&](std::span<const uint8_t> record) {
    return readable(record) && FigureDrawer::MayCallBack(record.data());
  };
  for (int page : PassPages(v)) {
    auto toVisit = [&](int index, std::span<const uint8_t> record) {
      if (readable(record)) visit(record.data(), page, index);
    };
    ForEachPageRecord(v.pageSet, page, toVisit, wanted, callsOut);
  }
}

int DrawPass(HFDM store, int view, bool needOutput) {
  return Guarded(store, 0, [&] {
    // The pass works on its own copies of the view and the callback: the
    // callback may close the view or install another callback meanwhile.
    const View v = store->views.Get(view);
    const DrawCallback callback = store->views.callback;
    HDC dc = store->views.output.Dc();
    if (!dc) {
      if (needOutput) Fail(FDM_ERROR_NO_OUTPUT);
      // Without an output the pass only fetches the presentations.
      ForEachPassRecord(v, [&](const uint8_t* record, int page, int index) {
        FigureDrawer::FetchPresentationOf(record, page, index, callback);
      });
      return 1;
    }
    ViewMapping mapping(v, dc);
    std::unique_ptr<Canvas> canvas = MakeCanvas(dc, v.clip, v.feedback ? R2_NOTXORPEN : R2_COPYPEN);
    if (!canvas->Visible()) return 1;
    // Only the figures that may touch what the clip leaves of the output
    // are read and drawn: a repaint of a small area costs what lies in it,
    // not what the page holds. The index's bounds pick them, in page order.
    // An output whose clip cannot be read has every figure drawn.
    RECT window{};
    const int clipKind = GetClipBox(dc, &window);
    if (clipKind == NULLREGION) return 1;
    const DrawnReach reach(mapping, v.mode & FDM_VIEW_DRAFT);
    FigureDrawer drawer(v, mapping, *canvas, callback);
    auto draw = [&](const uint8_t* record, int page, int index) {
      drawer.DrawGiven(record, page, index);
    };
    if (clipKind == ERROR) {
      ForEachPassRecord(v, draw);
      return 1;
    }
    ForEachPassRecord(v, draw, [&](const FDMRECT& bounds, const uint8_t* record) {
      return reach.MayTouch(bounds, record, window);
    });
    return 1;
  });
}

}  // namespace

}  // namespace fdm

int FdmDrawRecords(HFDM store, int view, const void* const* records, int count) {
  return fdm::Guarded(store, 0, [&] {
    const fdm::View v = store->views.Get(view);
    const fdm::DrawCallback callback = store->views.callback;
    if (count < 0 || (count > 0 && !records)) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    for (int i = 0; i < count; ++i) {
      if (!records[i]) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
      fdm::CheckLayout(static_cast<const uint8_t*>(records[i]));
    }
    HDC dc = store->views.output.Dc();
    if (!dc) fdm::Fail(FDM_ERROR_NO_OUTPUT);
    fdm::ViewMapping mapping(v, dc);
    std::unique_ptr<fdm::Canvas> canvas =
        fdm::MakeCanvas(dc, v.clip, v.feedback ? R2_NOTXORPEN : R2_COPYPEN);
    if (!canvas->Visible()) return 1;
    fdm::FigureDrawer drawer(v, mapping, *canvas, callback);
    for (int i = 0; i < count; ++i) drawer.DrawGiven(static_cast<const uint8_t*>(records[i]));
    return 1;
  });
}

int FdmDrawFigureInView(HFDM store, int view, const void* record) {
  return FdmDrawRecords(store, view, &record, 1);
}

int FdmDrawView(HFDM store, int view) { return fdm::DrawPass(store, view, true); }

int FdmFlushView(HFDM store, int view) { return fdm::DrawPass(store, view, false); }
