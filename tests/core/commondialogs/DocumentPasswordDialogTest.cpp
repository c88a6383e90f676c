// The document password dialogs run modally under fed keys on real files:
// a document with a password of its own and a "bxw" drawing protected by
// its control file. What the edit takes, which entries are refused with
// which message, and what the dialogs hand back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "CoreDialogTemplate.h"
#include "DialogKeys.h"
#include "DocumentPasswordDialog.h"
#include "FileAccess.h"
#include "MessageBoxes.h"
#include "ModalDialogSteps.h"
#include "ProcessStateGuard.h"
#include "ProtectedDocument.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/Timer.h"
#include "zidu/Dialog.h"

namespace document_password_dialog_test {

namespace fs = std::filesystem;
using dialogkeys::EditText;
using dialogkeys::Key;
using dialogkeys::MessageShown;
using dialogkeys::Type;

constexpr int kEdit = CPasswordDialog::kPasswordEditId;
const std::u16string kEmptyText = u"パスワードを入力してください。";
const std::u16string kWrongText = u"パスワードが違います。";

class DocumentPasswordDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
  }

  std::string Path(const std::string& name) const { return folder_.Windows(name); }
  // A container file with the document properties of the password.
  void Document(const std::string& name, const char16_t* password) const {
    const std::u16string path = win::WindowsPathFromLinux((dir_ / name).string());
    testsupport::WriteProtectedDocument(path, password);
  }
  // A "bxw" drawing whose control file holds the password: each byte
  // rotated left by three bits in an 8-byte field after a 6-byte header.
  void Drawing(const std::string& base, const std::string& password) const {
    std::string field(8, '\0');
    for (size_t i = 0; i < password.size() && i < 8; ++i) {
      const auto b = static_cast<uint8_t>(password[i]);
      field[i] = static_cast<char>(static_cast<uint8_t>((b << 3) | (b >> 5)));
    }
    std::ofstream(dir_ / (base + ".bxw"), std::ios::binary) << std::string(8, '\0');
    std::ofstream(dir_ / (base + ".CTL"), std::ios::binary) << "V02xxx" << field;
  }

  testsupport::ProcessStateGuard guard_;
  dialogkeys::DriveCTestFolder folder_{"password"};
  const fs::path& dir_ = folder_.Linux();
};

// The two templates as the core holds them: caption, size and the items
// by id, class and caption.
TEST_F(DocumentPasswordDialogTest, TheTemplatesHoldTheirItems) {
  struct Item {
    DWORD id;
    const char16_t* windowClass;  // by name; null: by number
    WORD kind;                    // 0x80 button, 0x82 static
    const char16_t* text;
  };
  struct Template {
    UINT id;
    const char16_t* title;
    short cx, cy;
    std::vector<Item> items;
  };
  const Template templates[] = {
      {31006,
       u"ﾊﾟｽﾜｰﾄﾞ",
       168,
       68,
       {{2006, nullptr, 0x82, u"ﾌｧｲﾙ名："},
        {2127, nullptr, 0x82, u""},
        {2904, nullptr, 0x82, u"ﾊﾟｽﾜｰﾄﾞ(&P)"},
        {2101, u"BWEDITTEXT10", 0, u""},
        {1, nullptr, 0x80, u"OK"},
        {2, nullptr, 0x80, u"ｷｬﾝｾﾙ"},
        {9, nullptr, 0x80, u"ﾍﾙﾌﾟ(&H)"}}},
      {31007,
       u"確認ﾊﾟｽﾜｰﾄﾞ",
       168,
       52,
       {{2904, nullptr, 0x82, u"確認ﾊﾟｽﾜｰﾄﾞ(&P)"},
        {2101, u"BWEDITTEXT10", 0, u""},
        {1, nullptr, 0x80, u"OK"},
        {2, nullptr, 0x80, u"ｷｬﾝｾﾙ"},
        {9, nullptr, 0x80, u"ﾍﾙﾌﾟ(&H)"}}},
  };
  for (const Template& t : templates) {
    SCOPED_TRACE(t.id);
    const std::optional<BwDialogTemplate> parsed = testsupport::CoreDialogTemplate(t.id);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->title, t.title);
    EXPECT_EQ(parsed->cx, t.cx);
    EXPECT_EQ(parsed->cy, t.cy);
    ASSERT_EQ(parsed->items.size(), t.items.size());
    for (size_t i = 0; i < t.items.size(); ++i) {
      const Item& want = t.items[i];
      const BwDialogItem& got = parsed->items[i];
      SCOPED_TRACE(want.id);
      EXPECT_EQ(got.id, want.id);
      if (want.windowClass)
        EXPECT_EQ(got.windowClass.text, want.windowClass);
      else
        EXPECT_EQ(got.windowClass.ordinal, want.kind);
      EXPECT_EQ(got.title.text, want.text);
    }
    // OK is the default button.
    EXPECT_EQ(parsed->items[t.items.size() - 3].style & BS_DEFPUSHBUTTON,
              static_cast<DWORD>(BS_DEFPUSHBUTTON));
  }
}

// A document with its own password: a 16th character cannot be typed, an
// empty entry and a wrong one are refused with their messages (the wrong
// one emptied), the right one ends the dialog with 1 and is handed back.
TEST_F(DocumentPasswordDialogTest, TheDocumentsOwnPasswordOpensIt) {
  Document("locked.bdd", u"pw");
  CPasswordDialog dialog(Path("locked.bdd").c_str(), nullptr);
  ASSERT_TRUE(dialog.IsProtected());
  std::u16string typed16, messageEmpty, messageWrong, afterWrong;
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog, {[](HWND) { Type("abcdefghijklmnop"); },
               [&](HWND w) {
                 typed16 = EditText(w, kEdit);
                 // Emptied by hand: Backspace over every character.
                 for (int i = 0; i < 16; ++i) Key(VK_BACK);
               },
               [](HWND) { Key(VK_RETURN); },
               [&](HWND) {
                 messageEmpty = MessageShown();
                 Key(VK_RETURN);
               },
               [](HWND) { Type("PW"); },
               [](HWND) { Key(VK_RETURN); },
               [&](HWND) {
                 messageWrong = MessageShown();
                 Key(VK_RETURN);
               },
               [&](HWND w) {
                 afterWrong = EditText(w, kEdit);
                 Type("pw");
               },
               [](HWND) { Key(VK_RETURN); }});
  EXPECT_EQ(typed16, u"abcdefghijklmno");
  EXPECT_EQ(messageEmpty, kEmptyText);
  EXPECT_EQ(messageWrong, kWrongText);
  EXPECT_EQ(afterWrong, u"");
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Password(), "pw");
}

// A "bxw" drawing is tested through its control file, whose field holds 8
// bytes: the edit takes 8 characters. Cancel answers 2 with no password.
TEST_F(DocumentPasswordDialogTest, ADrawingIsTestedThroughItsControlFile) {
  Drawing("plan", "secret");
  {
    CPasswordDialog dialog(Path("plan.bxw").c_str(), nullptr);
    ASSERT_TRUE(dialog.IsProtected());
    std::u16string typed, message;
    const INT_PTR result = testsupport::RunDialogWithSteps(
        dialog, {[](HWND) { Type("secretxyz"); },
                 [&](HWND w) {
                   typed = EditText(w, kEdit);
                   Key(VK_RETURN);
                 },
                 [&](HWND) {
                   message = MessageShown();
                   Key(VK_RETURN);
                 },
                 [](HWND) { Type("secret"); }, [](HWND) { Key(VK_RETURN); }});
    EXPECT_EQ(typed, u"secretxy");
    EXPECT_EQ(message, kWrongText);
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dialog.Password(), "secret");
  }
  CPasswordDialog dialog(Path("plan.bxw").c_str(), nullptr);
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog, {[](HWND) { Type("secret"); }, [](HWND) { Key(VK_ESCAPE); }});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(dialog.Password(), "");
}

// AskDocumentPassword over the caller's open file: a file without a
// password is not asked for; a protected one runs the dialog and the file
// stays open after it.
TEST_F(DocumentPasswordDialogTest, AskingRunsTheDialogOnlyForAProtectedFile) {
  Drawing("open", "");
  Drawing("shut", "key");
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  ASSERT_EQ(core::files::OpenFileItem(info, Path("open.bxw"), 0, 1, 1, nullptr, false, false), 0);
  std::string password = "left";
  EXPECT_EQ(core::files::AskDocumentPassword(info, nullptr, &password),
            core::files::PasswordAnswer::kNotProtected);
  EXPECT_EQ(password, "");
  info->Close();
  ASSERT_EQ(core::files::OpenFileItem(info, Path("shut.bxw"), 0, 1, 1, nullptr, false, false), 0);
  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { Type("key"); },
                                             [](HWND) { Key(VK_RETURN); }}));
  EXPECT_EQ(core::files::AskDocumentPassword(info, nullptr, &password),
            core::files::PasswordAnswer::kAccepted);
  EXPECT_EQ(password, "key");
  EXPECT_FALSE(info->IsFree());
  ASSERT_TRUE(testsupport::StartDialogSteps({[](HWND) { Key(VK_ESCAPE); }}));
  EXPECT_EQ(core::files::AskDocumentPassword(info, nullptr, &password),
            core::files::PasswordAnswer::kCancelled);
  EXPECT_EQ(password, "");
  info->Close();
}

// A file that cannot be opened: not protected, every entry refused.
TEST_F(DocumentPasswordDialogTest, AMissingFileIsNotProtectedAndTakesNoPassword) {
  CPasswordDialog dialog(Path("missing.bdd").c_str(), nullptr);
  EXPECT_FALSE(dialog.IsProtected());
  std::u16string message;
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog, {[](HWND) { Type("any"); }, [](HWND) { Key(VK_RETURN); },
               [&](HWND) {
                 message = MessageShown();
                 Key(VK_RETURN);
               },
               [](HWND) { Key(VK_ESCAPE); }});
  EXPECT_EQ(message, kWrongText);
  EXPECT_EQ(result, IDCANCEL);
}

// The confirmation compares byte for byte: a different case is refused
// and emptied; the same text ends the dialog with 1.
TEST_F(DocumentPasswordDialogTest, TheConfirmationRefusesAnotherLetterCase) {
  CConfirmPasswordDialog dialog("Secret", nullptr);
  std::u16string message, afterWrong, typed16;
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog, {[](HWND) { Type("abcdefghijklmnop"); },
               [&](HWND w) {
                 typed16 = EditText(w, kEdit);
                 for (int i = 0; i < 16; ++i) Key(VK_BACK);
                 Type("secret");
               },
               [](HWND) { Key(VK_RETURN); },
               [&](HWND) {
                 message = MessageShown();
                 Key(VK_RETURN);
               },
               [&](HWND w) {
                 afterWrong = EditText(w, kEdit);
                 Type("Secret");
               },
               [](HWND) { Key(VK_RETURN); }});
  EXPECT_EQ(typed16, u"abcdefghijklmno");
  EXPECT_EQ(message, kWrongText);
  EXPECT_EQ(afterWrong, u"");
  EXPECT_EQ(result, IDOK);
}

}  // namespace document_password_dialog_test
