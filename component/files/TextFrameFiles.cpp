#include "files/TextFrameFiles.h"

#include <array>
#include <cctype>
#include <memory>
#include <string_view>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "bwvda/VdaStorage.h"
#include "com/Storage.h"
#include "edit/ClipboardCommands.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "files/DocFileLayer.h"
#include "files/DocumentFileCommands.h"
#include "files/DocumentFileContext.h"
#include "files/StorageErrors.h"
#include "geometry/PlaneMasks.h"
#include "geometry/RectGeometry.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "text/StoreTextFrameEditor.h"
#include "text/TextFrameEditor.h"
#include "text/convert/TextConverter.h"
#include "text/convert/TextFrameTextLoader.h"
#include "view/EditPane.h"

namespace text_frame_files {

namespace {

using Writer = int (CTextFrameEditor::*)(IStream*);

// A frame whose text an insert cannot take ends discarded: the new frame
// made for the text goes again.
constexpr int kEndDiscarding = 2;
// An RTF file starts with this group and control word; an HTML file, after
// white space, with one of these tags (in any case).
constexpr std::string_view kRtfStart = "{\\rtf";
constexpr std::string_view kHtmlStarts[] = {"<!doctype html", "<html"};
// The bytes a file's form is told from.
constexpr size_t kFormBytes = 64;
// HTML is read as text only from a file named as text.
constexpr char16_t kTextExtension[] = u"txt";

struct ReleasedStream {
  IStream* stream = nullptr;
  ~ReleasedStream() {
    if (stream) stream->Release();
  }
};

// Reading a frame's record selects its page in the document's page set;
// the document's current page is selected again after.
struct CurrentPageReselected {
  CDravDoc& document;
  ~CurrentPageReselected() {
    const FDMPAGESET own = ToStorePageSet(*document.EditablePageSet());
    FdmSelectPage(document.GetStore(), &own, document.GetCurrentPage());
  }
};

// Editors holding the stored text of each selected text frame, in selection
// order.
std::vector<std::unique_ptr<CStoreTextFrameEditor>> SelectedFrameTexts(CDravDoc& document) {
  std::vector<std::unique_ptr<CStoreTextFrameEditor>> frames;
  CSelectionManager* selection = document.GetSelectionManager();
  CSelection* current =
      selection ? selection->GetSelection(CSelectionManager::kCurrentSlot) : nullptr;
  if (!current) return frames;
  const int page = selection->GetSelectionPage(CSelectionManager::kCurrentSlot);
  CSelection::Position node = current->Head();
  for (int n = current->NextFigureNumber(node); n >= 0; n = current->NextFigureNumber(node)) {
    auto frame = std::make_unique<CStoreTextFrameEditor>(&document, document.GetStore(),
                                                         &document.GetPageSet());
    if (frame->ReadFrameRecordAt(n, page) && frame->LoadFrameText() == 0) {
      frames.push_back(std::move(frame));
    }
  }
  return frames;
}

// The texts of the frames one after the other, each after the first
// starting with a paragraph end, written as plain text of the kind in file
// form; 0 when the texts cannot be gathered.
int WriteJoinedTexts(const std::vector<std::unique_ptr<CStoreTextFrameEditor>>& frames, int kind,
                     IStream* stream) {
  textconv::TextBuffers joined;
  if (!joined.Create()) return 0;
  struct Freed {
    textconv::TextBuffers& buffers;
    ~Freed() { buffers.Free(); }
  } freeJoined{joined};
  for (const auto& frame : frames) {
    std::unique_ptr<void, decltype(&GlobalFree)> text(frame->WholeTextTransferObject(),
                                                      &GlobalFree);
    textconv::TextBuffers one;
    if (!text || !one.Create()) return 0;
    Freed freeOne{one};
    if (!TextFrameTextLoader::Load(text.get(), one)) return 0;
    const uint32_t end = MiscBlockSize(joined.characters);
    if (end > 0) {
      const char16_t paragraphEnd = textconv::kParagraphEnd;
      if (MiscBlockInsert(joined.characters, end, sizeof paragraphEnd, &paragraphEnd) !=
          sizeof paragraphEnd) {
        return 0;
      }
    }
    const uint32_t bytes = MiscBlockSize(one.characters);
    if (MiscBlockInsertCopy(joined.characters, MiscBlockSize(joined.characters), one.characters, 0,
                            bytes) != bytes) {
      return 0;
    }
  }
  return WritePlainCharacters(joined.characters, stream, kind, true);
}

// The target's stream written by the writer of the frame being edited;
// without one, of the one selected text frame, or the selected frames'
// texts joined for the plain-text kinds.
void WriteWith(DocumentFileContext& context, Writer writer, int kind) {
  CDravDoc& document = *context.document;
  ReleasedStream released;
  RaiseStorageError(VdaOrd87(context.plainTarget, kVdaInterfaceWrite, &released.stream));
  if (CTextFrameEditor* editor = OpenTextFrameEditor(&document)) {
    (editor->*writer)(released.stream);
    return;
  }
  CurrentPageReselected reselected{document};
  const auto frames = SelectedFrameTexts(document);
  if (frames.size() == 1) {
    (frames.front().get()->*writer)(released.stream);
  } else if (frames.size() > 1 && kind != TextConverter::kRtf) {
    WriteJoinedTexts(frames, kind, released.stream);
  }
}

enum class PlainForm { kText, kRtf, kHtml };

// Whether the bytes, after leading white space, start with the mark (ASCII
// case ignored).
bool StartsWithMark(std::string_view bytes, std::string_view mark) {
  const size_t first = bytes.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos || bytes.size() - first < mark.size()) return false;
  for (size_t i = 0; i < mark.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(bytes[first + i])) != mark[i]) return false;
  }
  return true;
}

// The form the stream's first bytes tell; the stream is at its start again
// afterwards.
PlainForm FormOf(IStream* stream) {
  std::array<char, kFormBytes> start{};
  ULONG read = 0;
  if (FAILED(stream->Read(start.data(), start.size(), &read))) read = 0;
  const std::string_view bytes(start.data(), read);
  LARGE_INTEGER origin{};
  if (FAILED(stream->Seek(origin, STREAM_SEEK_SET, nullptr))) {
    ThrowDocumentError(CDocumentFileCommands::kErrReadFailed);
  }
  if (bytes.substr(0, kRtfStart.size()) == kRtfStart) return PlainForm::kRtf;
  for (std::string_view mark : kHtmlStarts) {
    if (StartsWithMark(bytes, mark)) return PlainForm::kHtml;
  }
  return PlainForm::kText;
}

// The middle of the active pane's visible area; the origin without a pane.
POINT MiddleOfVisibleArea(CDravDoc& document) {
  CEditPane* pane = document.GetActiveViewPane();
  if (!pane) return POINT{0, 0};
  const FDMRECT visible = pane->GetVisibleDocRect();
  return POINT{MiddleOf(visible.left, visible.right), MiddleOf(visible.top, visible.bottom)};
}

}  // namespace

void SaveTextFrameRtf(DocumentFileContext& context) {
  WriteWith(context, &CTextFrameEditor::SaveTextAsRtf, TextConverter::kRtf);
}
void SaveTextFrameText(DocumentFileContext& context) {
  WriteWith(context, &CTextFrameEditor::SaveTextAsMultiByte, TextConverter::kMultiByte);
}
void SaveTextFrameUnicode(DocumentFileContext& context) {
  WriteWith(context, &CTextFrameEditor::SaveTextAsUnicode, TextConverter::kUnicode);
}

bool IsPlainFile(const std::u16string& path) {
  return StgIsStorageFile(reinterpret_cast<LPCOLESTR>(path.c_str())) != S_OK;
}

void InsertTextFile(DocumentFileContext& context, const std::u16string& path) {
  CDravDoc& document = *context.document;
  VdaHandle file = kVdaNoHandle;
  if (VdaOrd20(path.c_str(), kVdaPlainRead, &file) != 0) {
    ThrowDocumentError(CDocumentFileCommands::kErrReadFailed);
  }
  struct Closed {
    VdaHandle file;
    ~Closed() { VdaOrd73(file); }
  } closed{file};
  ReleasedStream released;
  RaiseStorageError(VdaOrd87(file, kVdaInterfaceRead, &released.stream));
  const PlainForm form = FormOf(released.stream);
  if (form == PlainForm::kHtml && !HasExtension(context.fileName, kTextExtension)) {
    ThrowDocumentError(CDocumentFileCommands::kErrNotNativeDocument);
  }
  const int kind = form == PlainForm::kRtf ? TextConverter::kRtf : TextConverter::kDetected;

  if (CTextFrameEditor* editor = OpenTextFrameEditor(&document)) {
    if (!editor->InsertTextFile(released.stream, kind)) {
      ThrowDocumentError(CDocumentFileCommands::kErrReadFailed);
    }
    return;
  }
  CTextFrameEditor temporary(&document);
  temporary.BeginEditing();
  if (temporary.OpenSelectedFrame()) {
    if (!temporary.InsertTextFile(released.stream, kind)) {
      ThrowDocumentError(CDocumentFileCommands::kErrReadFailed);
    }
    temporary.EndEditing(CTextFrameEditor::kEndCommit);
    return;
  }
  // A new frame and its text are one appending group: one undo takes the
  // frame back. A frame whose text cannot be read goes again with its group.
  CUndoManager* undo = document.GetUndoManager();
  if (undo) undo->BeginGroup(undo_category::kAppend, nullptr);
  try {
    if (!OpenNewTextFrame(&document, &temporary, document.GetCurrentPage(),
                          MiddleOfVisibleArea(document)) ||
        !temporary.InsertTextFile(released.stream, kind)) {
      ThrowDocumentError(CDocumentFileCommands::kErrReadFailed);
    }
    temporary.EndEditing(CTextFrameEditor::kEndCommit);
  } catch (...) {
    if (temporary.IsOpen()) temporary.EndEditing(kEndDiscarding);
    if (undo) undo->AbortGroup();
    throw;
  }
  if (undo) undo->EndGroup();
}

}  // namespace text_frame_files
