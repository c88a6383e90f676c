/*
 * Answers a toolbar's tip requests by loading the string that the button's user value names,
 * keeping it in a member and pointing the request at it, wide or ANSI as asked.
 */
#include "ToolbarTips.h"

#include <cstring>

#include "ResourceModules.h"
#include "win/Text.h"

namespace {

// The request travels as a copy inside the toolbar's record: it is read
// out, its text pointed at the kept text and written back.
template <typename Record, typename Request, typename Char>
void PointRequestAt(Record* record, Char* text) {
  Request request;
  std::memcpy(&request, record->request, sizeof request);
  request.lpszText = text;
  std::memcpy(record->request, &request, sizeof request);
}

}  // namespace

bool CToolbarStringTips::Answer(NMHDR* header) {
  if (!header || (header->code != BFXTBN_GETTIPTEXTW && header->code != BFXTBN_GETTIPTEXTA))
    return false;
  const bool wide = header->code == BFXTBN_GETTIPTEXTW;
  const DWORD id = wide ? reinterpret_cast<ToolbarTipTextNotifyW*>(header)->info.userValue
                        : reinterpret_cast<ToolbarTipTextNotifyA*>(header)->info.userValue;
  CString text;
  // Fails before either kept text is touched, so the text of the last answer stays as it was.
  if (!core::LoadResourceStringW(text, id)) return false;
  if (wide) {
    // The text goes into the member first: the request gets only a pointer, which must outlive
    // this call.
    wide_ = static_cast<LPCWSTR>(text);
    PointRequestAt<ToolbarTipTextNotifyW, NMTTDISPINFOW>(
        reinterpret_cast<ToolbarTipTextNotifyW*>(header), wide_.data());
  } else {
    // A text that can't be converted gives an empty tip, still answered with true.
    ansi_ = win::WideToAnsi(static_cast<LPCWSTR>(text)).value_or(std::string());
    PointRequestAt<ToolbarTipTextNotifyA, NMTTDISPINFOA>(
        reinterpret_cast<ToolbarTipTextNotifyA*>(header), ansi_.data());
  }
  return true;
}
