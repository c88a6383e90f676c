#include "files/TextFrameFiles.h"

#include <memory>

#include "bwvda/VdaStorage.h"
#include "com/Storage.h"
#include "files/DocumentFileContext.h"
#include "files/StorageErrors.h"
#include "interaction/MouseMode.h"
#include "interaction/SelectionManager.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "text/TextFrameEditor.h"

namespace text_frame_files {

namespace {

using Writer = int (CTextFrameEditor::*)(IStream*);

// The target's stream with the writer of the frame being edited, or of a
// temporary editor of the document when no frame is open.
void WriteWith(DocumentFileContext& context, Writer writer) {
  CDravDoc& document = *context.document;
  IStream* stream = nullptr;
  RaiseStorageError(VdaOrd87(context.plainTarget, kVdaInterfaceWrite, &stream));
  struct Released {
    IStream* stream;
    ~Released() { stream->Release(); }
  } released{stream};
  // In the text input mode the mode itself is the editor of the open
  // frame; a macro's text editing keeps its editor with the document.
  CTextFrameEditor* editor = nullptr;
  if (document.GetInputModeType() == CSelectionManager::kTextEditingMode) {
    editor = dynamic_cast<CTextFrameEditor*>(document.GetCurrentMode());
    if (!editor || !editor->IsOpen()) editor = document.GetTextEditor();
  }
  std::unique_ptr<CTextFrameEditor> temporary;
  if (!editor) {
    temporary = std::make_unique<CTextFrameEditor>(&document);
    temporary->BeginEditing();
    editor = temporary.get();
  }
  // Not built yet: with several text frames selected and none being
  // edited, their texts joined in selection order wait for the editor's
  // join of several frames.
  (editor->*writer)(stream);
}

}  // namespace

void SaveTextFrameRtf(DocumentFileContext& context) {
  WriteWith(context, &CTextFrameEditor::SaveTextAsRtf);
}
void SaveTextFrameText(DocumentFileContext& context) {
  WriteWith(context, &CTextFrameEditor::SaveTextAsMultiByte);
}
void SaveTextFrameUnicode(DocumentFileContext& context) {
  WriteWith(context, &CTextFrameEditor::SaveTextAsUnicode);
}

}  // namespace text_frame_files
