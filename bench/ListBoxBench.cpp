// The built-in list box filled the way a dialog fills it: 100,000 texts
// added by LB_ADDSTRING to a sorted list in a shuffled order, the last text
// found by LB_FINDSTRINGEXACT and one page painted, timed against std::sort
// of the same texts plus a linear search for the last of them, in the same
// run. The target is a ratio of at most 10. A second case selects every
// item of a list with check boxes by Shift+End, checks them with Space and
// goes back with Shift+Home, against the same std::sort (target 10 too):
// extended-selection work must stay linear in the selection's size. It makes
// the list in a dialog as the control tests do, so it needs the test
// support: configure without BW_TESTS=OFF.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "ControlRoad.h"
#include "win/Input.h"
#include "win/ListControls.h"

using bench::Median;
using bench::Milliseconds;

namespace {

constexpr int kRuns = 3;
constexpr int kItems = 100000;
constexpr double kTarget = 10.0;

// Distinct texts of a list's usual look ("item 0000123\tcolumn"), shuffled
// with a fixed seed.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  texts.reserve(kItems);
  char buffer[48];
  for (int i = 0; i < kItems; ++i) {
    std::snprintf(buffer, sizeof buffer, "item %07d\tcolumn %d", i, i % 7);
    texts.emplace_back(buffer);
  }
  std::mt19937 random(145);
  std::shuffle(texts.begin(), texts.end(), random);
  return texts;
}

class ListBoxBench : public controltest::ControlRoadTest {
 protected:
  // Sorting copies of the texts and a linear search for the greatest.
  static void Key(BYTE key, bool shift) {
    if (shift) BwFeedKey(VK_SHIFT, true);
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    if (shift) BwFeedKey(VK_SHIFT, false);
    controltest::Pump();
  }

  // A list in the extended-selection mode filled outside the timing; the
  // keys are timed. -1 when the list answered wrongly.
  double SelectAll(const std::vector<std::string>& texts) {
    CBxAliasWnd& list = Make(u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}", 8, RECT{10, 10, 210, 310});
    list.SetProperty(8, VT_I4, 2L);
    HWND hwnd = list.GetSafeHwnd();
    for (const std::string& text : texts) {
      SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SetFocus(hwnd);
    // A click on the first item's text (right of its check box) selects it
    // and sets the anchor there, as a user starts such a selection.
    RECT first{};
    SendMessageW(hwnd, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    POINT at{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
    ClientToScreen(hwnd, &at);
    BwFeedClick(at.x, at.y);
    controltest::Pump();
    LRESULT checked = -1;
    LRESULT firstAlone = -1;
    const double ms = Milliseconds([&] {
      Key(VK_END, true);
      Key(VK_SPACE, false);
      checked = SendMessageW(hwnd, LB_GETSELCOUNT, 0, 0);
      Key(VK_HOME, true);
    });
    firstAlone = SendMessageW(hwnd, LB_GETCARETINDEX, 0, 0);
    DestroyWindow(hwnd);
    return checked == kItems && firstAlone == 0 ? ms : -1;
  }

  static double Peer(const std::vector<std::string>& texts, bool* found) {
    std::vector<std::string> sorted;
    const double ms = Milliseconds([&] {
      sorted = texts;
      std::sort(sorted.begin(), sorted.end());
      const std::string& wanted = sorted.back();
      *found = std::find(sorted.begin(), sorted.end(), wanted) == sorted.end() - 1;
    });
    return ms;
  }

  // A fresh sorted list filled, searched and painted; -1 when the list
  // answered wrongly.
  double List(const std::vector<std::string>& texts, const std::string& last) {
    CBxAliasWnd& list = Make(u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}", 7, RECT{10, 10, 210, 310});
    IBxCtrl* part = FindNativeControl(list.GetSafeHwnd());
    if (part->InvokeHelper(1, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, 1L) != S_OK) {
      return -1;
    }
    HWND hwnd = list.GetSafeHwnd();
    LRESULT found = -1;
    const double ms = Milliseconds([&] {
      for (const std::string& text : texts) {
        SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      }
      found = SendMessageW(hwnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(last.c_str()));
      InvalidateRect(hwnd, nullptr, TRUE);
      UpdateWindow(hwnd);
    });
    const bool right = SendMessageW(hwnd, LB_GETCOUNT, 0, 0) == kItems && found == kItems - 1;
    DestroyWindow(hwnd);
    return right ? ms : -1;
  }

  // Runs the peer and the list's work kRuns times each, in turn, and
  // prints their medians and the ratio.
  static void Compare(const std::vector<std::string>& texts, const char* what,
                      const std::function<double()>& listWork) {
    std::vector<double> peer, list;
    bool found = true;
    for (int run = 0; run < kRuns; ++run) {
      bool ok = false;
      peer.push_back(Peer(texts, &ok));
      found = found && ok;
      list.push_back(listWork());
    }
    const double listMs = *std::min_element(list.begin(), list.end()) < 0 ? -1 : Median(list);
    std::printf("\nstd::sort and linear search of %d texts %10.2f ms\n", kItems, Median(peer));
    std::printf("%s  %10.2f ms\n", what, listMs);
    bench::PrintRatio(found ? listMs : -1, Median(peer), kTarget);
  }
};

TEST_F(ListBoxBench, HundredThousandSortedAddsAgainstSortAndSearch) {
  const std::vector<std::string> texts = Texts();
  const std::string last = *std::max_element(texts.begin(), texts.end());
  Compare(texts, "sorted list box: adds, exact find, one page",
          [&] { return List(texts, last); });
}

TEST_F(ListBoxBench, ShiftEndSpaceShiftHomeOverHundredThousandAgainstSort) {
  const std::vector<std::string> texts = Texts();
  Compare(texts, "Shift+End, Space, Shift+Home over them", [&] { return SelectAll(texts); });
}

}  // namespace
