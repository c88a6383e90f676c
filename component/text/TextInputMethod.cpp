// The input method of the open frame. The editor does not draw the
// composition: it switches the input method on while a frame is open,
// places the input method's composition window at the caret with the font
// of the text there (the vertical form of the face in vertical frames),
// commits result strings like typed text and hands text around the caret
// to reconversion. Every call to the input-method library lies between
// getting and releasing the context of the caret pane's window.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "bwmisc32/MiscString.h"
#include "shared/ByteOrder.h"
#include "text/TextFrameEditor.h"
#include "text/TextFramePane.h"
#include "win/Window.h"
#include "zemalib/Zema.h"

using namespace textstore;

namespace {

constexpr int kDirectionAt = 36;
constexpr uint16_t kDirectionBits = 0x0007;
// Directions whose composition window hangs at the caret cell's right edge
// and whose composition font is the vertical form of the face.
constexpr std::array<bool, 8> kVerticalDirection = {true, false, false, false,
                                                    true, true,  true,  false};
constexpr LONG kVerticalEscapement = 2700;
constexpr LONG kConfigureFlags = 0x700;
constexpr UINT kStartComposition = 0x010D;
constexpr UINT kEndCompositionMessage = 0x010E;
constexpr UINT kComposition = 0x010F;
constexpr LPARAM kResultString = 0x0800;
constexpr LONG kSelectedOnly = 12;
constexpr int kReconvertUnits = 127;
constexpr int kReconvertBefore = 64;
constexpr int kReconvertTextAt = 32;
constexpr int32_t kInquireButtonsOk = 1;

// One context of the window, given back when the scope ends.
class HeldContext {
 public:
  explicit HeldContext(HWND window)
      : window_(window), context_(window ? ZemaGetContext(window) : nullptr) {}
  ~HeldContext() {
    if (context_) ZemaReleaseContext(window_, context_);
  }
  HeldContext(const HeldContext&) = delete;
  HeldContext& operator=(const HeldContext&) = delete;
  HZEMACTX get() const { return context_; }

 private:
  HWND window_;
  HZEMACTX context_;
};

void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t value) {
  shared::PutU32LE(out->data() + at, value);
}

}  // namespace

HWND CTextFrameEditor::ImeWindow() const {
  return caretWindow_ && ::IsWindow(caretWindow_) ? caretWindow_ : nullptr;
}

int CTextFrameEditor::OpenInputMethod() {
  if (!IsOpen() || imeOpened_ || imeSuspended_) return 0;
  HWND window = ImeWindow();
  if (!window) return 0;
  {
    HeldContext context(window);
    if (!context.get()) return 0;
    ZemaSetOpenOn(context.get());
    ZemaConfigureWindow(context.get(), window, 0, kConfigureFlags);
    ZemaSetActive(context.get(), TRUE);
  }
  imeOpened_ = true;
  SetCompositionFont();
  return 0;
}

void CTextFrameEditor::CloseInputMethod() {
  if (!imeOpened_) return;
  imeOpened_ = false;
  compositionActive_ = false;
  HeldContext context(ImeWindow());
  if (!context.get()) return;
  ZemaSetOpenOff(context.get());
  ZemaSetActive(context.get(), FALSE);
}

void CTextFrameEditor::SuspendInputMethod() {
  imeSuspended_ = imeOpened_;
  CloseInputMethod();
}

void CTextFrameEditor::ResumeInputMethod() {
  if (!imeSuspended_) return;
  imeSuspended_ = false;
  OpenInputMethod();
}

void CTextFrameEditor::ResetCompositionWindow() {
  HeldContext context(ImeWindow());
  if (!context.get()) return;
  ZemaCompositionForm form;
  ZemaGetCompositionWindow(context.get(), &form);
  form.style = kZemaFormAtPoint;
  form.x = 0;
  form.y = 0;
  ZemaSetCompositionWindow(context.get(), &form);
}

void CTextFrameEditor::SetCompositionFont() {
  if (!IsOpen()) return;
  HWND window = ImeWindow();
  ITextFramePane* pane = CaretPane();
  if (!window || !pane) return;
  std::array<uint8_t, kAttributeBytes> attributes{};
  int font = 0;
  std::array<int, 4> fonts{};
  TypingAttributes(attributes.data(), &font, &fonts);
  const int size = shared::ReadU16LE(attributes.data() + kAttrSizeAt) & kAttrSizeMask;
  std::u16string face = FontNameOf(fonts[0]);
  face = face.substr(0, face.find(u','));
  const int direction = shared::ReadU16LE(record_.data() + kDirectionAt) & kDirectionBits;
  const bool vertical = kVerticalDirection[static_cast<size_t>(direction)];
  if (vertical) face.insert(face.begin(), u'@');
  HeldContext context(window);
  if (!context.get()) return;
  LOGFONTW logFont{};
  ZemaGetCompositionFont(context.get(), &logFont);
  const POINT top = pane->TextPaneDocToClient(0, 0);
  const POINT bottom = pane->TextPaneDocToClient(0, size);
  logFont.lfHeight = std::max<LONG>(1, std::abs(bottom.y - top.y));
  logFont.lfWidth = 0;
  logFont.lfEscapement = vertical ? kVerticalEscapement : 0;
  std::fill(std::begin(logFont.lfFaceName), std::end(logFont.lfFaceName), WCHAR{0});
  const size_t units = std::min(face.size(), std::size(logFont.lfFaceName) - 1);
  std::copy_n(face.begin(), units, logFont.lfFaceName);
  ZemaSetCompositionFont(context.get(), &logFont);
}

void CTextFrameEditor::PlaceCompositionWindow() { PlaceCompositionWindow(textCaret_); }

void CTextFrameEditor::PlaceCompositionWindow(const TextCaret& caret) {
  // The caret is placed while it is hidden (moves and redraws hide it):
  // the window follows it all the same. The point is in the client
  // coordinates of the pane window whose context holds the composition,
  // so the rulers beside that window take no part in it.
  // Not built yet: past the start of its line, the height of the character
  // giving the typing style (the caret's own cell is taken).
  ITextFramePane* pane = CaretPane();
  if (!IsOpen() || !pane) return;
  FDMRECT cell{caret.left, caret.top, caret.right, caret.bottom};
  LayoutToDocRect(&cell);
  const POINT from = pane->TextPaneDocToClient(cell.left, cell.top);
  const POINT to = pane->TextPaneDocToClient(cell.right, cell.bottom);
  const int direction = shared::ReadU16LE(record_.data() + kDirectionAt) & kDirectionBits;
  const bool vertical = kVerticalDirection[static_cast<size_t>(direction)];
  HeldContext context(ImeWindow());
  if (!context.get()) return;
  ZemaCompositionForm form;
  ZemaGetCompositionWindow(context.get(), &form);
  form.style = kZemaFormAtPoint;
  form.x = vertical ? std::max(from.x, to.x) : std::min(from.x, to.x);
  form.y = std::min(from.y, to.y);
  ZemaSetCompositionWindow(context.get(), &form);
}

void CTextFrameEditor::EndComposition() {
  if ((!compositionActive_ && !(IsOpen() && imeOpened_)) || imeSuspended_) return;
  HeldContext context(ImeWindow());
  if (context.get()) ZemaEndComposition(context.get());
  compositionActive_ = false;
}

int CTextFrameEditor::OnInputMethodMessage(UINT message, WPARAM, LPARAM lParam) {
  if (!IsOpen()) return 0;
  switch (message) {
    case kStartComposition:
      SetCompositionFont();
      compositionActive_ = true;
      break;
    case kEndCompositionMessage:
      if (compositionActive_) {
        SetCaret(textCaret_.line, textCaret_.index);
        ShowCaret();
      }
      compositionActive_ = false;
      break;
    case kComposition:
      if (lParam & kResultString) {
        if (!compositionActive_) SetCompositionFont();
        CommitResultString(lParam);
      }
      break;
    default:
      break;
  }
  return 0;
}

void CTextFrameEditor::CommitResultString(LPARAM) {
  if (!IsOpen()) return;
  HideCaret();
  std::vector<uint8_t> record(kZemaResultRecordBytes, 0);
  LONG bytes = 0;
  {
    HeldContext context(ImeWindow());
    if (context.get()) {
      bytes =
          ZemaGetCompositionString(context.get(), record.data(), static_cast<DWORD>(record.size()));
    }
  }
  // The record's count is the input method's claim: no more units are read
  // than the bytes it wrote hold.
  int count = 0;
  if (bytes >= kZemaResultUnitsAt) {
    const uint32_t claimed = shared::ReadU32LE(record.data());
    const uint32_t held = static_cast<uint32_t>(bytes - kZemaResultUnitsAt) / 2;
    count = static_cast<int>(std::min(claimed, held));
  }
  if (count > 0) {
    int font = kFontByUnit;
    std::u16string name;
    for (int i = 0; i < kZemaResultFontUnits - 1; ++i) {
      const char16_t c = shared::ReadU16LE(record.data() + kZemaResultFontAt + 2 * i);
      if (c == 0) break;
      name.push_back(c);
    }
    if (!name.empty() && !FontIdFromName(name, &font)) font = JapaneseFont();
    // The result goes in through the input buffer, a buffer's worth at a
    // time; the pieces make one undo step.
    std::array<char16_t, kInputBufferUnits> buffer{};
    for (int done = 0; done < count;) {
      const int piece = std::min(count - done, kInputBufferUnits);
      for (int i = 0; i < piece; ++i) {
        buffer[static_cast<size_t>(i)] =
            shared::ReadU16LE(record.data() + kZemaResultUnitsAt + 2 * (done + i));
      }
      CommitUnits(buffer.data(), piece, font);
      done += piece;
    }
  }
  SetCaret(textCaret_.line, textCaret_.index);
  ShowCaret();
  compositionActive_ = false;
}

int CTextFrameEditor::BuildReconversionText(int kind, uint8_t* record, bool wide) {
  if (kind == 4 && !record) return kReconversionQuerySize;
  if (!IsOpen() || !record) return -1;
  if (kind == 5) {
    if (textSelected_) return 1;
    // The composition range of the record, counted from the start anchor.
    // The input method's offsets are kept within the text the record holds.
    const uint32_t textLength = std::min<uint32_t>(
        shared::ReadU32LE(record + 8), wide ? (kReconversionQuerySize - kReconvertTextAt - 2) / 2
                                            : kReconversionQuerySize - kReconvertTextAt - 1);
    uint32_t offset = std::min(shared::ReadU32LE(record + 20), textLength);
    uint32_t length = std::min(shared::ReadU32LE(record + 16), textLength - offset);
    if (!wide) {
      // Bytes to units: the multibyte text before and in the range.
      const char* text = reinterpret_cast<const char*>(record + kReconvertTextAt);
      const auto unitsOf = [&](uint32_t from, uint32_t n) {
        std::vector<WCHAR> out(n + 1);
        return static_cast<uint32_t>(MiscMultiByteToWide(text + from, static_cast<int>(n),
                                                         out.data(), static_cast<int>(n + 1)));
      };
      const uint32_t units = unitsOf(0, offset);
      length = unitsOf(offset, length);
      offset = units;
    }
    int start = reconvertStart_;
    for (uint32_t i = 0; i < offset && start < CharCount(); ++i) start = NextPosition(start);
    int end = start;
    for (uint32_t i = 0; i < length && end < CharCount(); ++i) end = NextPosition(end);
    SetCaret(textCaret_.line, start);
    if (end > start) {
      StartSelection();
      SetCaret(textCaret_.line, end);
      FollowCaret();
    }
    return 1;
  }
  // The text: a part before, the selected part (empty at the caret) and a
  // part behind, read within the paragraph.
  std::u16string before;
  std::u16string selected;
  std::u16string behind;
  const auto readForward = [&](int pos, size_t limit, std::u16string* out, int stop) {
    while (out->size() < limit && pos < stop) {
      const char16_t c = GetChar(pos);
      if (c == kParagraphEnd) break;
      int groupStart = 0;
      int groupEnd = 0;
      if (c == kGroupHeader && GroupAround(pos + GetChar(pos + 1), &groupStart, &groupEnd)) {
        const int first = groupStart + GetChar(groupStart + 1);
        const int members = groupEnd - kTrailerUnits - first;
        if (out->size() + static_cast<size_t>(members) > limit) break;
        for (int p = first; p < first + members; ++p) out->push_back(GetChar(p));
        pos = groupEnd;
        continue;
      }
      out->push_back(c);
      ++pos;
    }
    return pos;
  };
  const auto readBackward = [&](int pos, size_t limit, std::u16string* out) {
    const int paraStart = ParagraphStartOf(std::max(pos, 1));
    const int first = paraStart + 1 + PropertyGroupLength(paraStart);
    while (out->size() < limit && pos > first) {
      const int previous = PreviousPosition(pos);
      if (previous < first || GetChar(previous) == kParagraphEnd) break;
      std::u16string unit;
      readForward(previous, limit - out->size(), &unit, pos);
      if (unit.empty() || out->size() + unit.size() > limit) break;
      out->insert(0, unit);
      pos = previous;
    }
    return pos;
  };
  if (textSelected_) {
    readForward(selectionRange_.start, kReconvertUnits, &selected,
                NextPosition(selectionRange_.end));
    if (selected.empty()) {
      if (document_) document_->FireInquire(kErrNothingSelectedToReconvert, kInquireButtonsOk, 0);
      return -1;
    }
    LONG scope = 0;
    {
      HeldContext context(ImeWindow());
      if (context.get()) scope = ZemaQueryProperty(context.get(), kZemaQueryReconvertScope);
    }
    if (scope != kSelectedOnly) {
      reconvertStart_ =
          readBackward(selectionRange_.start, kReconvertUnits - selected.size(), &before);
      readForward(NextPosition(selectionRange_.end),
                  kReconvertUnits - selected.size() - before.size(), &behind, CharCount());
    } else {
      reconvertStart_ = selectionRange_.start;
    }
  } else {
    reconvertStart_ = readBackward(textCaret_.index, kReconvertBefore, &before);
    readForward(textCaret_.index, kReconvertUnits - before.size(), &behind, CharCount());
    if (behind.empty()) {
      if (document_) document_->FireInquire(kErrNothingToReconvert, kInquireButtonsOk, 0);
      return -1;
    }
  }
  std::vector<uint8_t> out(kReconvertTextAt, 0);
  uint32_t beforeLength = 0;
  uint32_t selectedLength = 0;
  uint32_t total = 0;
  if (wide) {
    const std::u16string text = before + selected + behind;
    for (char16_t c : text) {
      out.push_back(static_cast<uint8_t>(c & 0xFF));
      out.push_back(static_cast<uint8_t>(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
    beforeLength = static_cast<uint32_t>(before.size());
    selectedLength = static_cast<uint32_t>(selected.size());
    total = static_cast<uint32_t>(text.size());
    // 2 x units + 34: the head, the units and their NUL.
    out.resize(2 * total + kReconvertTextAt + 2);
  } else {
    // Each part converted on its own, so that offsets and lengths count
    // bytes.
    const auto convert = [&](const std::u16string& part) {
      std::vector<char> bytes(part.size() * 2 + 1);
      const int n = MiscWideToMultiByte(reinterpret_cast<LPCWSTR>(part.c_str()),
                                        static_cast<int>(part.size()), bytes.data(),
                                        static_cast<int>(bytes.size()));
      for (int i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(bytes[static_cast<size_t>(i)]));
      return static_cast<uint32_t>(std::max(n, 0));
    };
    beforeLength = convert(before);
    selectedLength = convert(selected);
    total = beforeLength + selectedLength + convert(behind);
    out.push_back(0);
  }
  PutU32(&out, 0, static_cast<uint32_t>(out.size()));
  PutU32(&out, 4, 0);
  PutU32(&out, 8, total);
  PutU32(&out, 12, kReconvertTextAt);
  PutU32(&out, 16, selectedLength);
  PutU32(&out, 20, beforeLength);
  PutU32(&out, 24, selectedLength);
  PutU32(&out, 28, beforeLength);
  // The caller's record has the size the null query answered.
  const size_t room = kReconversionQuerySize;
  if (out.size() > room) return -1;
  std::memcpy(record, out.data(), out.size());
  return static_cast<int>(out.size());
}

void CTextFrameEditor::ReconvertAtCaret() {
  const int size = BuildReconversionText(4, nullptr, true);
  std::vector<uint8_t> record(static_cast<size_t>(size), 0);
  if (BuildReconversionText(4, record.data(), true) <= 0) return;
  const DWORD bytes = shared::ReadU32LE(record.data());
  bool taken = false;
  {
    HeldContext context(ImeWindow());
    taken = context.get() && ZemaSetReconvertString(context.get(), 0, record.data(), bytes);
  }
  if (!taken || BuildReconversionText(5, record.data(), true) != 1) return;
  HeldContext context(ImeWindow());
  if (context.get()) ZemaSetReconvertString(context.get(), 1, record.data(), bytes);
}
