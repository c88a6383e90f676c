// Saving and closing a document: where the overwrite save goes by the
// style the document was read in, the save as by name with the offer to
// delete the old-format file, the 8.3 name check, the display name of a
// caption, and the close question by close reason.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../../../core/app/DocumentFileNatives.h"
#include "../../../core/framework/BxFileInfo.h"
#include "CloseQuestion.h"
#include "SaveCommands.h"
#include "SavingTestSupport.h"
#include "bwvda/VdaFileUse.h"
#include "win/Paths.h"

namespace documentsavingtest {

using coretest::BooleanValue;
using coretest::FakeScriptObject;
using coretest::TextOf;
using coretest::TextValue;

class DocumentSaving : public savingtest::SavingTest {};

TEST_F(DocumentSaving, TheOverwriteSaveGoesByTheStyleTheDocumentWasReadIn) {
  struct Case {
    const char16_t* readIn;
    const char16_t* lastSaved;
    int32_t formatRead;
    bool isNew;
    bool inPlace;
  };
  const Case cases[] = {
      {u"DravikV9.0", u"", 0, false, true},
      {u"DravikV9.0CompressTemplate", u"", 0, false, true},
      {u"DravikV3.1", u"DravikV3.1", 0, false, true},
      {u"DravikV3.1", u"", 0, false, false},
      {u"DravikV3.1", u"", 1, false, true},
      {u"DravikV3.0", u"DravikV3.0", 1, false, false},
      {u"DXF", u"", 0, false, false},
      {u"DravikV9.0", u"", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(win::WideToAnsiLenient(c.readIn)) + (c.isNew ? " new" : ""));
    ReadFrom(c.readIn);
    document->Property(u"xbwLastSaveType", TextValue(c.lastSaved));
    document->Property(u"IsNew", BooleanValue(c.isNew));
    core::SetFileOptionSettings(c.formatRead, 0, shared::CScriptString(u""));
    const size_t savesBefore = Saves();
    shown.clear();
    // The save-as dialog is cancelled: 2.
    EXPECT_EQ(core::SaveDocument(document), c.inPlace ? 1 : 2);
    EXPECT_EQ(Saves() - savesBefore, c.inPlace ? 1u : 0u);
    EXPECT_EQ(shown, c.inPlace ? std::vector<UINT>{} : std::vector<UINT>{savingtest::kSaveTemplate});
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentSaving, AFileThatCannotBeOpenedIsReportedAndOffersTheSaveAsDialog) {
  helperAnswer = -103;  // not found
  EXPECT_EQ(core::SaveDocument(document), 2);
  EXPECT_EQ(Shown(), std::vector<std::u16string>{u"0x02030A1E"});
  EXPECT_EQ(shown, std::vector<UINT>{savingtest::kSaveTemplate});
  EXPECT_EQ(Saves(), 0u);
  // An error outside those rows is reported and ends the save.
  boxes.clear();
  shown.clear();
  helperAnswer = -106;
  EXPECT_EQ(core::SaveDocument(document), 1);
  EXPECT_TRUE(shown.empty());
}

TEST_F(DocumentSaving, SavingAnOldFileAsNineOfferstoDeleteItAndFiveDeletesIt) {
  document->Property(u"Type", TextValue(u"DravikV3.1"));
  document->Property(u"FullName", TextValue(u"Z:\\docs\\plan.bbd"));
  core::SaveAsRequest request;
  request.fileName = u"Z:\\docs\\plan.bdd";
  request.type = u"DravikV9.0";
  answer = 6;
  EXPECT_EQ(core::SaveDocumentAs(document, request), 0u);
  EXPECT_EQ(Shown(), std::vector<std::u16string>{u"0x02030CB1"});
  EXPECT_TRUE(root.CallsOf(u"DeleteFile").empty());
  answer = 5;
  EXPECT_EQ(core::SaveDocumentAs(document, request), 0u);
  ASSERT_EQ(root.CallsOf(u"DeleteFile").size(), 1u);
  EXPECT_EQ(TextOf(root.CallsOf(u"DeleteFile")[0]->args.at(0)), u"Z:\\docs\\plan.bbd");
  // The save went by name with the empty password and keyword missing.
  const auto& saveAs = *document->CallsOf(u"SaveAs").back();
  EXPECT_EQ(TextOf(saveAs.args.at(0)), u"Z:\\docs\\plan.bdd");
  EXPECT_TRUE(saveAs.args.at(2).IsMissing());
  EXPECT_TRUE(saveAs.args.at(3).IsMissing());
  EXPECT_EQ(TextOf(saveAs.args.at(5)), u"DravikV9.0");

  // Another style, or another title, offers nothing.
  boxes.clear();
  request.type = u"DravikV9.0Compress";
  core::SaveDocumentAs(document, request);
  request.type = u"DravikV9.0";
  request.fileName = u"Z:\\docs\\other.bdd";
  core::SaveDocumentAs(document, request);
  EXPECT_TRUE(boxes.empty());
  // A read-only old file is kept without asking.
  request.fileName = u"Z:\\docs\\plan.bdd";
  helper->Property(u"ReadOnly", BooleanValue(true));
  core::SaveDocumentAs(document, request);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(root.CallsOf(u"DeleteFile").size(), 1u);
}

TEST_F(DocumentSaving, ANewStyleSaveOverTheOldFileItselfNeverOffersToDeleteIt) {
  // The file just written under the old name is not the old file to
  // delete: deleting it would lose the save.
  document->Property(u"Type", TextValue(u"DravikV3.1"));
  document->Property(u"FullName", TextValue(u"Z:\\docs\\plan.bbd"));
  core::SaveAsRequest request;
  request.fileName = u"Z:\\docs\\PLAN.BBD";
  request.type = u"DravikV9.0";
  answer = 5;
  EXPECT_EQ(core::SaveDocumentAs(document, request), 0u);
  EXPECT_EQ(document->CallsOf(u"SaveAs").size(), 1u);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(root.CallsOf(u"DeleteFile").empty());
}

TEST_F(DocumentSaving, AFailedSaveAsIsKeptAsTheLastSaveAsResult) {
  document->On(u"SaveCopyAs", [](const auto&, SprValue*) { SprRaiseError(SprErrFileNotFound); });
  core::SaveAsRequest request;
  request.fileName = u"Z:\\docs\\copy.dxf";
  request.type = u"DXF";
  request.copy = 1;
  const uint32_t code = core::SaveDocumentAs(document, request);
  EXPECT_NE(code, 0u);
  EXPECT_EQ(static_cast<uint32_t>(core::LastSaveAsResult()), code);
  EXPECT_TRUE(document->CallsOf(u"SaveAs").empty());
}

TEST_F(DocumentSaving, ShortFileNames) {
  struct Case {
    const char16_t* name;
    int expected;
  };
  const Case cases[] = {
      {u"A+B.TXT", -4},      {u"A\u3000B.TXT", -4}, {u"A B.TXT", -4},   {u"a[1].txt", -4},
      {u"ABCDEFGHI", -5},    {u"A.B.C", -5},        {u"A.TXTX", -5},    {u"ABCDEFGHI.BBD", -5},
      {u"ABCDEFGH.TXT", 0},  {u"ABCDEFGH", 0},      {u"plan.bbd", 0},   {u"A.", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(core::IsValidShortFileName(c.name), c.expected) << win::WideToAnsiLenient(c.name);
  }
}

std::u16string DisplayName(const std::u16string& caption) {
  shared::CScriptString name;
  core::MakeDocumentDisplayName(shared::CScriptString(caption.c_str()), name);
  return std::u16string(name.View());
}

TEST_F(DocumentSaving, DisplayNamesOfCaptions) {
  EXPECT_EQ(DisplayName(u"a&b - 保存形式/通常 (圧縮) *"), u"'a&&b'");
  EXPECT_EQ(DisplayName(u"plan.bdd - 保存形式/定型 (圧縮)"), u"'plan.bdd'");
  EXPECT_EQ(DisplayName(u"plan.bdd *"), u"'plan.bdd'");
  // 45 bytes whose 40th byte leads a two-byte character: 39 bytes kept.
  const std::u16string leading = std::u16string(39, u'x') + u"漢" + u"yyyy";
  ASSERT_EQ(win::WideToAnsiLenient(leading).size(), 45u);
  EXPECT_EQ(DisplayName(leading), u"'" + std::u16string(39, u'x') + u"...'");
  // The 40th byte ends a two-byte character: 40 bytes kept.
  const std::u16string ending = std::u16string(38, u'x') + u"漢" + u"yyyyy";
  ASSERT_EQ(win::WideToAnsiLenient(ending).size(), 45u);
  EXPECT_EQ(DisplayName(ending), u"'" + std::u16string(38, u'x') + u"漢...'");
  // 40 bytes are not cut.
  EXPECT_EQ(DisplayName(std::u16string(40, u'z')), u"'" + std::u16string(40, u'z') + u"'");
}

TEST_F(DocumentSaving, OldStyleHeadingsKeepSixtyBytes) {
  std::u16string heading(70, u'h'), keyword = u"短い";
  EXPECT_EQ(core::TrimOldFormatInformation(u"dravikv3.1", heading, keyword), 1);
  EXPECT_EQ(heading, std::u16string(60, u'h'));
  EXPECT_EQ(keyword, u"短い");
  std::u16string wide(31, u'漢'), none;
  EXPECT_EQ(core::TrimOldFormatInformation(u"DravikV2.0", wide, none), 1);
  EXPECT_EQ(wide, std::u16string(30, u'漢'));
  std::u16string units(61, u'漢');
  EXPECT_EQ(core::TrimOldFormatInformation(u"DravikV9.0", units, none), 1);
  EXPECT_EQ(units.size(), 60u);
  // A character outside the basic plane across the cut goes whole.
  std::u16string pair = std::u16string(59, u'a') + u"\U00020BB7" + u"b";
  EXPECT_EQ(core::TrimOldFormatInformation(u"DravikV9.0", pair, none), 1);
  EXPECT_EQ(pair, std::u16string(59, u'a'));
  std::u16string kept(99, u'k');
  EXPECT_EQ(core::TrimOldFormatInformation(u"DXF", kept, none), 0);
  EXPECT_EQ(kept.size(), 99u);
}

// The overwrite save cuts the heading and keyword that the document's file
// carries (through the document's use of it, the information's
// "xbwDocHandle") to what the style it was read in keeps, before the
// document writes them again.
TEST_F(DocumentSaving, TheOverwriteSaveCutsTheFilesHeadingAndKeywordFirst) {
  const std::string linuxPath = testsupport::TempRoot() + "/cut-before-save.bdd";
  std::ofstream(linuxPath) << "plan";
  VdaHandle use = kVdaNoHandle;
  ASSERT_EQ(VdaOpenFileUse(win::WindowsPathFromLinux(linuxPath).c_str(), kVdaAccessShared,
                           kVdaShareDenyWrite, &use),
            0);
  state_.AtEnd([use, linuxPath] {
    VdaCloseFileUse(use);
    std::remove(linuxPath.c_str());
  });
  information->Property(u"xbwDocHandle", coretest::LongValue(static_cast<int32_t>(use)));
  const auto texts = [use] {
    CBxFileInfo file;
    EXPECT_EQ(file.AttachDocument(use), 0);
    CBxWString heading, keyword;
    file.GetText31000002(heading);
    file.GetText31000005(keyword);
    file.Close();
    return std::pair{heading.str(), keyword.str()};
  };
  // What the file carried when the document wrote it.
  std::pair<std::u16string, std::u16string> atSave;
  document->On(u"Save", [&](const auto&, SprValue*) { atSave = texts(); });

  const std::u16string pairAcrossTheCut = std::u16string(59, u'a') + u"\U00020BB7" + u"b";
  struct Case {
    const char16_t* style;
    std::u16string heading;
    std::u16string keyword;
    std::u16string savedHeading;
    std::u16string savedKeyword;
  };
  const Case cases[] = {
      {u"DravikV9.0", pairAcrossTheCut, std::u16string(70, u'k'), std::u16string(59, u'a'),
       std::u16string(60, u'k')},
      {u"DravikV9.0Compress", std::u16string(60, u'h'), u"鍵", std::u16string(60, u'h'), u"鍵"},
      {u"DravikV3.1", std::u16string(31, u'漢'), std::u16string(61, u'k'),
       std::u16string(30, u'漢'), std::u16string(60, u'k')},
  };
  core::SetFileOptionSettings(1, 0, shared::CScriptString(u""));
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToUtf8(c.style));
    ReadFrom(c.style);
    {
      CBxFileInfo file;
      ASSERT_EQ(file.AttachDocument(use), 0);
      ASSERT_EQ(file.SetText31000002(CBxWString(c.heading.c_str())), 0);
      ASSERT_EQ(file.SetText31000005(CBxWString(c.keyword.c_str())), 0);
      file.Close();
    }
    atSave = {};
    EXPECT_EQ(core::SaveDocument(document), 1);
    EXPECT_EQ(atSave.first, c.savedHeading);
    EXPECT_EQ(atSave.second, c.savedKeyword);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentSaving, CloseReasonThreeClosesAChangedDocumentUnasked) {
  EXPECT_EQ(core::QueryCloseDocument(document, 3), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Saves(), 0u);
}

TEST_F(DocumentSaving, AFailingSaveAfterYesKeepsTheDocumentAndOffersTheSaveAsDialog) {
  saveFails = true;
  answer = 5;
  EXPECT_EQ(core::QueryCloseDocument(document, 1), 1);
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, u"0x020309DE 'plan.bdd'");
  EXPECT_EQ(Saves(), 1u);
  EXPECT_NE(core::LastSaveResult(), 0);
  EXPECT_EQ(shown, std::vector<UINT>{savingtest::kSaveTemplate});
}

TEST_F(DocumentSaving, ASaveEndedByAFileErrorAfterYesKeepsTheDocument) {
  // The file is refused (-106): the save reports it and writes nothing, so
  // the changed document must not close.
  helperAnswer = -106;
  answer = 5;
  EXPECT_EQ(core::QueryCloseDocument(document, 1), 1);
  EXPECT_EQ(Saves(), 0u);
  ASSERT_GE(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, u"0x020309DE 'plan.bdd'");
}

TEST_F(DocumentSaving, TheCloseQuestionSavesClosesOrKeeps) {
  answer = 5;
  EXPECT_EQ(core::QueryCloseDocument(document, 1), 0);
  EXPECT_EQ(Saves(), 1u);
  answer = 6;
  EXPECT_EQ(core::QueryCloseDocument(document, 1), 0);
  EXPECT_EQ(Saves(), 1u);
  answer = 2;
  EXPECT_EQ(core::QueryCloseDocument(document, 1), 1);
  // Reason 2 saves without asking; a saved document closes unasked.
  boxes.clear();
  EXPECT_EQ(core::QueryCloseDocument(document, 2), 0);
  EXPECT_EQ(Saves(), 2u);
  document->Property(u"Saved", BooleanValue(true));
  EXPECT_EQ(core::QueryCloseDocument(document, 1), 0);
  EXPECT_TRUE(boxes.empty());
  EXPECT_TRUE(shown.empty());
}

TEST_F(DocumentSaving, AnEmbeddedDocumentSavesMarkedAndCloses) {
  document->Property(u"xbwRunEmbedded", BooleanValue(true));
  document->Property(u"xbwSpecialBAM", BooleanValue(false));
  bool markedDuringSave = false;
  document->On(u"Save", [&](const auto&, SprValue*) {
    markedDuringSave = document->Get(u"xbwSpecialBAM").ToBoolean();
  });
  EXPECT_EQ(core::QueryCloseDocument(document, 1), 0);
  EXPECT_TRUE(markedDuringSave);
  EXPECT_FALSE(document->Get(u"xbwSpecialBAM").ToBoolean());
  EXPECT_TRUE(boxes.empty());
}

// The container holds the only copy of an embedded document: a failed
// save is reported and the document stays open for every reason that
// saves.
TEST_F(DocumentSaving, AnEmbeddedDocumentStaysOpenAfterAFailedSave) {
  document->Property(u"xbwRunEmbedded", BooleanValue(true));
  saveFails = true;
  for (const int32_t reason : {1, 2}) {
    boxes.clear();
    EXPECT_EQ(core::QueryCloseDocument(document, reason), 1) << reason;
    EXPECT_EQ(boxes.size(), 1u) << reason;
  }
  EXPECT_EQ(core::QueryCloseDocument(document, 3), 0);
}

}  // namespace documentsavingtest

namespace documentsavingtest {

// While the document hands its public file members to the core, the core
// still asks the public members: the document brings them back to the
// core's save functions, which call the private twins around their caption
// and saved-state work. Asking a twin here would skip that work.
TEST_F(DocumentSaving, AHandingOffDocumentIsAskedItsPublicMembers) {
  document->Property(u"xbwDravik", BooleanValue(true));
  for (const char16_t* name : {u"SaveAs", u"SaveCopyAs", u"xbwReplaceDocumentInformation"}) {
    document->On(name, [](const auto&, SprValue*) {});
  }
  EXPECT_EQ(core::SaveInPlace(document), 0u);
  core::SaveAsRequest request;
  request.fileName = u"Z:\\docs\\plan.bdd";
  request.type = u"DravikV9.0";
  EXPECT_EQ(core::SaveDocumentAs(document, request), 0u);
  request.copy = 1;
  EXPECT_EQ(core::SaveDocumentAs(document, request), 0u);
  EXPECT_EQ(Saves(), 1u);
  EXPECT_EQ(document->CallsOf(u"SaveAs").size(), 1u);
  EXPECT_EQ(document->CallsOf(u"SaveCopyAs").size(), 1u);
  // The save as (not the copy) binds the document to its new file.
  ASSERT_EQ(document->CallsOf(u"xbwReplaceDocumentInformation").size(), 1u);
  const auto& bound = *document->CallsOf(u"xbwReplaceDocumentInformation")[0];
  EXPECT_EQ(TextOf(bound.args.at(0)), u"Z:\\docs\\plan.bdd");
  EXPECT_TRUE(bound.args.at(1).IsMissing());
  for (const char16_t* twin : {u"xbwSave", u"xbwSaveAs", u"xbwSaveCopyAs"}) {
    EXPECT_TRUE(document->CallsOf(twin).empty());
  }
}

// The save as of a handing-off document: the core's function registers the
// document under the name it has while the file is written (here the old
// one, as the private twin leaves it), then the front end binds the document
// to its new file. The running object table must then hold the new name:
// the registration runs again after the binding, under the bound name. A
// copy binds nothing and registers nothing.
TEST_F(DocumentSaving, ASaveAsRegistersTheDocumentAgainUnderItsNewName) {
  document->Property(u"xbwDravik", BooleanValue(true));
  document->Property(u"FullName", TextValue(u"Z:\\docs\\old.bdd"));
  FakeScriptObject* doc = document;
  document->On(u"SaveAs", [doc](const auto&, SprValue*) {
    // What the core's save function does after the twin wrote the file.
    core::RegisterDocumentMoniker(doc);
  });
  document->On(u"SaveCopyAs", [](const auto&, SprValue*) {});
  document->On(u"xbwReplaceDocumentInformation", [doc](const auto& args, SprValue*) {
    shared::ScriptValue name;
    name.Copy(*args.at(0));
    doc->Property(u"FullName", name);
  });
  std::vector<std::u16string> registered;
  document->On(u"RegisterMonikerRot", [&registered](const auto& args, SprValue*) {
    registered.push_back(TextOf(*args.at(0)));
  });
  core::SaveAsRequest request;
  request.fileName = u"Z:\\docs\\new.bdd";
  request.type = u"DravikV9.0";
  EXPECT_EQ(core::SaveDocumentAs(document, request), 0u);
  ASSERT_FALSE(registered.empty());
  EXPECT_EQ(registered.back(), u"Z:\\docs\\new.bdd");
  const size_t afterSave = registered.size();
  request.fileName = u"Z:\\docs\\copy.bdd";
  request.copy = 1;
  EXPECT_EQ(core::SaveDocumentAs(document, request), 0u);
  EXPECT_EQ(registered.size(), afterSave);
}

}  // namespace documentsavingtest

namespace documentsavingtest {

// An information object that offers none of the members reads as a
// writable document in its current style.
TEST_F(DocumentSaving, InformationWithoutItsMembersSavesInPlaceByTheDocumentsStyle) {
  FakeScriptObject& bare = Object();
  document->ObjectProperty(u"Information", &bare);
  document->Property(u"Type", TextValue(u"DravikV9.0"));
  EXPECT_EQ(core::SaveDocument(document), 1);
  EXPECT_EQ(Saves(), 1u);
  document->Property(u"Type", TextValue(u"DravikV3.0"));
  EXPECT_EQ(core::SaveDocument(document), 2);
  EXPECT_EQ(shown, std::vector<UINT>{savingtest::kSaveTemplate});
  EXPECT_TRUE(boxes.empty());
}

TEST_F(DocumentSaving, CloseAndQuitCommands) {
  root.On(u"Quit", [](const auto&, SprValue*) {});
  root.Property(u"IsQuitFromUI", BooleanValue(false));
  root.Property(u"IsQuitFromMacro", BooleanValue(false));
  document->On(u"Close", [this](const auto&, SprValue*) {
    if (closeFails) SprRaiseError(SprErrFileNotFound);
  });
  // Quit: from the user, with 1.
  EXPECT_EQ(core::RunSaveCommand(core::kQuitCommand), 1);
  ASSERT_EQ(root.CallsOf(u"Quit").size(), 1u);
  EXPECT_EQ(coretest::IntegersOf(*root.CallsOf(u"Quit")[0], 0), std::vector<int32_t>{1});
  EXPECT_TRUE(root.Get(u"IsQuitFromUI").ToBoolean());
  // Close of an ordinary document: Close(1); the error of a close the user
  // asked for is dropped.
  EXPECT_EQ(core::RunSaveCommand(core::kCloseCommand), 1);
  ASSERT_EQ(document->CallsOf(u"Close").size(), 1u);
  EXPECT_EQ(coretest::IntegersOf(*document->CallsOf(u"Close")[0], 0), std::vector<int32_t>{1});
  closeFails = true;
  EXPECT_EQ(core::RunSaveCommand(core::kCloseCommand), 1);
  EXPECT_TRUE(boxes.empty());
  // A close a macro asked for raises its error again.
  root.Property(u"IsQuitFromMacro", BooleanValue(true));
  EXPECT_ANY_THROW(core::RunSaveCommand(core::kCloseCommand));
  EXPECT_FALSE(root.Get(u"IsQuitFromUI").ToBoolean());
  SprClearErrorState();
}

}  // namespace documentsavingtest
