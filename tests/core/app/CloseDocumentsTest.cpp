// Saving a document the user asked to save while the application quits:
// the document utility learns its path first, then the document saves; a
// save that fails refuses the close.
#include <gtest/gtest.h>

#include "CloseDocuments.h"
#include "DocumentWindowEvents.h"
#include "../../../core/maclib/DocumentHelper.h"
#include "MacroHostingTestSupport.h"
#include "outside/MacroEditManager.h"
#include "FileDialog.h"
#include "zidu/Dialog.h"

namespace closedocumentstest {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::TextValue;

class CloseDocuments : public macrotest::MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    UseClassRegistry();
    recorder.Clear();
    const core::MessageRecord records[] = {
        {core::kSaveChangesQuestion, 1, u"Question", u"save %PLACE01%?", 0x9DE, 2, u"", 0},
    };
    core::InstallMessageRecords(records);
    Global(u"Window").Property(u"Caption", TextValue(u"plan.bdd *"));
    document = &Global(u"Document");
    document->Property(u"FullName", TextValue(u"Z:\\docs\\plan.bdd"));
    document->Property(u"Saved", BooleanValue(false));
    // The document's file opens in the document file helper; it was read
    // as a document of the current style, so the save overwrites it.
    recorder.AnswerLong(u"BW.Document.1", u"OpenFile", 0);
    information = &Object();
    information->Property(u"ReadOnly", BooleanValue(false));
    information->Property(u"Editable", BooleanValue(true));
    information->Property(u"xbwPreConvertType", TextValue(u"DravikV9.0"));
    document->ObjectProperty(u"Information", information);
    document->On(u"Save", [this](const auto&, SprValue*) {
      if (saveFails) SprRaiseError(SprErrFileNotFound);
    });
    answer = 5;
  }
  void TearDown() override {
    core::SetQuitRefusalCode(0);
    core::ReleaseDocumentHelper();
    BwSetDialogResponder(nullptr);
    MacroHostingTest::TearDown();
  }

  FakeScriptObject* document = nullptr;
  FakeScriptObject* information = nullptr;
  bool saveFails = false;
};

TEST_F(CloseDocuments, TheAnswerToSaveChecksThePathThenSaves) {
  EXPECT_EQ(core::ConfirmCloseDocument(document, core::kCloseAsking), 1);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"save 'plan.bdd'?");
  // The overwrite save opens the file in the helper before it saves.
  EXPECT_EQ(recorder.Log(),
            u"BW.DocumentUtility.1.CheckPathType(\"Z:\\docs\\plan.bdd\")\n"
            u"BW.DocumentUtility.1.CheckPathType(\"Z:\\docs\\plan.bdd\")\n"
            u"BW.Document.1.OpenFile(\"Z:\\docs\\plan.bdd\", 0, 0)\n"
            u"BW.Document.1.xbwDocClose()\nBW.Document.1.Close()\n");
  EXPECT_EQ(document->CallsOf(u"Save").size(), 1u);
  EXPECT_EQ(core::QuitRefusalCode(), 0u);
}

TEST_F(CloseDocuments, ASaveThatFailsRefusesTheCloseAndOffersTheSaveAsDialog) {
  saveFails = true;
  std::vector<UINT> shown;
  BwSetDialogResponder([&](CDialog& dialog) -> INT_PTR {
    shown.push_back(dialog.GetTemplateId());
    return IDCANCEL;
  });
  EXPECT_EQ(core::ConfirmCloseDocument(document, core::kCloseAsking), 0);
  EXPECT_EQ(core::QuitRefusalCode(), core::kSaveRefused);
  BwSetDialogResponder(nullptr);
  EXPECT_EQ(shown, std::vector<UINT>{CBxFileDialog::kPlainSaveTemplate});
}

// A save the helper refuses (-106) writes nothing: the quit must not close
// the changed document.
TEST_F(CloseDocuments, ASaveRefusedByTheFileHelperRefusesTheClose) {
  recorder.AnswerLong(u"BW.Document.1", u"OpenFile", -106);
  BwSetDialogResponder([](CDialog&) -> INT_PTR { return IDCANCEL; });
  EXPECT_EQ(core::ConfirmCloseDocument(document, core::kCloseAsking), 0);
  BwSetDialogResponder(nullptr);
  EXPECT_EQ(core::QuitRefusalCode(), core::kSaveRefused);
  EXPECT_TRUE(document->CallsOf(u"Save").empty());
}

// While macros run, the macro editor is asked: a document whose macro
// applications may not close refuses without a question, and an editor
// that answers the end-session query with 3 refuses the quit with its box.
TEST_F(CloseDocuments, TheMacroEditorCanRefuseTheCloseAndTheQuit) {
  ASSERT_EQ(core::EnsureMacroExecLibrary(), 1);
  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"QueryCloseDocumentMacroApps", 1);
  EXPECT_EQ(core::ConfirmCloseDocument(document, core::kCloseAsking), 1);
  EXPECT_EQ(boxes.size(), 1u);
  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"QueryCloseDocumentMacroApps", 0);
  EXPECT_EQ(core::ConfirmCloseDocument(document, core::kCloseAsking), 0);
  EXPECT_EQ(core::QuitRefusalCode(), core::kSaveRefused);
  EXPECT_EQ(boxes.size(), 1u);
  boxes.clear();

  recorder.AnswerLong(outside::kMacroEditManagerProgId, u"QueryEndSessionMacroApps", 3);
  root.Property(u"CanUnload", coretest::BooleanValue(true));
  EXPECT_EQ(Run(u"DRAV_ONQUERYLOGOFF", {}), 0);
  EXPECT_FALSE(root.Get(u"CanUnload").ToBoolean());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"マクロ編集中は終了できません。");
  EXPECT_EQ(boxes[0].caption, u"Dravik");
  EXPECT_EQ(boxes[0].style, 0x30u);
}

}  // namespace closedocumentstest
