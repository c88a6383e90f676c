// The catalog browser taking a folder of 100,000 rows the way the catalog
// source hands it over: a CATM_SETITEMS posted from the source's own
// thread, handled by the controller (the item array copied, the rows set up
// in the report view, the total text built) and the first page painted,
// timed against duplicating the same item list alone with
// VdaDuplicateObject, in the same run. The target is a ratio of at most 3.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "CatalogBrowser.h"
#include "CatalogListView.h"
#include "CatalogOwnerDialog.h"
#include "bwvda/VdaCatalog.h"
#include "bwvda/VdaCatalogScript.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Window.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 3;
constexpr int kRows = 100000;
constexpr double kTarget = 3.0;
constexpr UINT kListId = 2001;

void Pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// A list of kRows items of the usual look (a name and a size).
VdaObject MakeItems() {
  std::vector<VdaObject> items;
  items.reserve(kRows);
  for (int i = 0; i < kRows; ++i) {
    const std::u16string name = u"図面 " + std::u16string(1, u'0' + i % 10) + u".drw";
    VdaCatalogItem fields{};
    fields.sizeLow = static_cast<uint32_t>(1000 + i);
    fields.columns[1] = name.c_str();
    VdaObject item = nullptr;
    VdaCreateCatalogItem(&fields, &item);
    items.push_back(item);
  }
  VdaObject list = nullptr;
  VdaCreateList(items.data(), kRows, &list);
  for (VdaObject item : items) VdaFreeObject(item);
  return list;
}

// One controller over a fresh report list in a dialog: the time to handle
// the posted rows and paint the list's first page; -1 when the rows did not
// all arrive.
double Browse(VdaObject items) {
  catalogtest::OwnerDialog owner;
  if (!owner.Make()) return -1;
  HWND dialog = owner.m_hWnd;
  CCatalogBrowser* browser = CCatalogBrowser::Create(0x4008, nullptr, 0);
  auto* list = new CCatalogListView;
  CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 400, 300, dialog,
                  reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kListId)), nullptr, nullptr);
  browser->AttachList(list, kListId, &owner);
  browser->Start();
  BwVdaCatalogWait(browser->Source());
  Pump();
  BwVdaCatalogReport(browser->Source(), [items](ICatalogSink* sink, ICatalogEventSink*) {
    sink->SetItems(1, 0, items, nullptr);
  });
  const double ms = Milliseconds([&] {
    Pump();
    InvalidateRect(list->m_hWnd, nullptr, TRUE);
    UpdateWindow(list->m_hWnd);
  });
  const bool all = browser->ItemCount() == kRows &&
                   SendMessageW(list->m_hWnd, LVM_GETITEMCOUNT, 0, 0) == kRows;
  delete list;  // the last view: the controller goes with it
  owner.UnsubclassWindow();
  DestroyWindow(dialog);
  Pump();
  return all ? ms : -1;
}

double Duplicate(VdaObject items) {
  VdaObject copy = nullptr;
  const double ms = Milliseconds([&] { VdaDuplicateObject(items, &copy); });
  VdaFreeObject(copy);
  return ms;
}

}  // namespace

int main() {
  VdaObject items = MakeItems();
  std::vector<double> browse;
  std::vector<double> peer;
  for (int run = 0; run < kRuns; ++run) {
    browse.push_back(Browse(items));
    peer.push_back(Duplicate(items));
  }
  VdaFreeObject(items);
  const double measured = *std::min_element(browse.begin(), browse.end()) < 0 ? -1 : Median(browse);
  std::printf("catalog browser: %d rows handled and the first page painted %.1f ms, "
              "the item list duplicated %.1f ms\n",
              kRows, measured, Median(peer));
  bench::PrintRatio(measured, Median(peer), kTarget);
  return 0;
}
