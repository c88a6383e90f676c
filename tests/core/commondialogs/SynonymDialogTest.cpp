// The synonyms dialog run modally with the thesaurus control's stand-in
// over a small dictionary the test writes: a search's groups in the list,
// OK in the word edit searching, the picked synonyms joined into the
// search text, the caret jumping over the separator, the messages of a
// missing dictionary and of nothing found, the dictionary utility refused
// without its folder, and the control's texts cut to what it gave.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../core/framework/BxDlgItem.h"
#include "CoreDialogTemplate.h"
#include "DialogKeys.h"
#include "ModalDialogSteps.h"
#include "PathUtilities.h"
#include "ProcessStateGuard.h"
#include "SynonymDialog.h"
#include "SynonymDictionary.h"
#include "ThesaurusSearch.h"
#include "com/ComApi.h"
#include "outside/ThesaurusControl.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Process.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace synonym_dialog_test {

using Dialog = CSynonymDialog;

constexpr char16_t kList[] = u"SOFTWARE\\Brindlewax\\COMMON\\ThesaurusList\\1";
constexpr char16_t kFolders[] = u"SOFTWARE\\Brindlewax\\COMMON\\Setup\\Folder";
const std::u16string kSeparator = core::kSynonymSeparator;
const std::u16string kJoin(1, u'\uFA77');

class SynonymDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogkeys::GuardDialogRun(guard_);
    guard_.Reset([] {
      RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
      BwSetProcessStartResponder({});
    });
  }
  // The default dictionary in the dictionary folder: "車" has two groups,
  // the second of one synonym; "走る" one group.
  void InstallDictionary(
      const std::u16string& text = u"車\t自動車,カー\t車両\n走る\t駆ける,疾走する\n") {
    std::ofstream(folder_.Linux() / "RURUVE3.DSI", std::ios::binary) << win::WideToUtf8(text);
    std::ofstream(folder_.Linux() / "RURUVE3.dsd") << "index";
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kFolders, u"Ridiz",
                                    win::AnsiToWideLenient(folder_.Windows())));
  }

  static HWND List(HWND w) { return GetDlgItem(w, static_cast<int>(Dialog::kListId)); }
  static std::vector<std::u16string> Entries(HWND w) {
    std::vector<std::u16string> entries;
    HWND list = List(w);
    const auto count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      WCHAR text[256] = {};
      SendMessageW(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      entries.emplace_back(text);
    }
    return entries;
  }
  // A press on entry index of the list, with the keys (MK_CONTROL).
  static void PressEntry(HWND w, int index, WPARAM keys = 0) {
    HWND list = List(w);
    const auto height = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(5, index * height + 1));
    SendMessageW(list, WM_LBUTTONUP, keys, MAKELPARAM(5, index * height + 1));
  }
  static int Caret(HWND w) {
    return static_cast<int>(SendMessageW(List(w), LB_GETCARETINDEX, 0, 0));
  }
  static testsupport::DialogStep Click(UINT id) {
    return [id](HWND w) { testsupport::ClickDialogItem(w, id); };
  }

  testsupport::ProcessStateGuard guard_;
  outside::ThesaurusControlClass thesaurus_;
  dialogkeys::DriveCTestFolder folder_{"synonymsearch"};
};

// The search button lists the groups of the word, parted by the separator;
// the picked synonyms (a press on the separator picks nothing) follow the
// word in the search text, each after U+FA77.
TEST_F(SynonymDialogTest, ASearchListsTheGroupsAndOkJoinsThePickedSynonyms) {
  InstallDictionary();
  Dialog dialog;
  dialog.Word() = u"車";
  std::vector<std::u16string> entries;
  bool listEnabled = false;
  const INT_PTR result =
      testsupport::RunDialogWithSteps(dialog, {Click(Dialog::kSearchId),
                                               [&](HWND w) {
                                                 entries = Entries(w);
                                                 listEnabled = IsWindowEnabled(List(w));
                                                 PressEntry(w, 0);
                                                 PressEntry(w, 2, MK_CONTROL);  // the separator
                                                 PressEntry(w, 3, MK_CONTROL);
                                               },
                                               Click(IDOK)});
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"自動車", u"カー", kSeparator, u"車両"}));
  EXPECT_TRUE(listEnabled);
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dialog.Word(), u"車" + kJoin + u"自動車" + kJoin + u"車両");
}

// Enter in the word edit searches and keeps the dialog open; the first use
// registers the default dictionary.
TEST_F(SynonymDialogTest, OkInTheWordEditSearches) {
  InstallDictionary();
  Dialog dialog;
  dialog.Word() = u"走る";
  std::vector<std::u16string> entries;
  const INT_PTR result = testsupport::RunDialogWithSteps(
      dialog, {Click(Dialog::kWordEditId), [](HWND) { dialogkeys::Key(VK_RETURN); },
               [&](HWND w) { entries = Entries(w); }, Click(IDCANCEL)});
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_EQ(entries, (std::vector<std::u16string>{u"駆ける", u"疾走する"}));
  EXPECT_EQ(win::RegReadString(HKEY_LOCAL_MACHINE, kList, u"USEDIC"),
            std::optional<std::u16string>(u"REGDIC1"));
  EXPECT_EQ(win::RegReadString(HKEY_LOCAL_MACHINE, kList, u"REGDIC1"),
            std::optional<std::u16string>(win::AnsiToWideLenient(folder_.Windows("RURUVE3.DSI"))));
}

// The dictionary label shows the path in the label's width, shortened in
// the middle, every "&" doubled so it shows as itself.
TEST_F(SynonymDialogTest, TheDictionaryLabelShowsThePathShortenedInTheMiddle) {
  const std::string folder(40, 'f');
  struct Case {
    const char* what;
    std::string path;
    std::u16string shownStart, shownEnd;
  };
  const Case cases[] = {
      {"short", "C:\\R&D\\words.DSI", u"C:\\R&&D\\words.DSI", u""},
      {"long", "C:\\R&D\\" + folder + "1\\" + folder + "2\\" + folder + "3\\words & more.DSI",
       u"C:\\...\\", u"\\words && more.DSI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    ASSERT_TRUE(win::RegWriteString(HKEY_LOCAL_MACHINE, kList, u"USEDIC", u"REGDIC1"));
    ASSERT_TRUE(
        win::RegWriteString(HKEY_LOCAL_MACHINE, kList, u"REGDIC1", win::AnsiToWideLenient(c.path)));
    Dialog dialog;
    std::u16string shown;
    LONG width = 0;
    testsupport::RunDialogWithSteps(dialog, {[&](HWND) {
                                               CBxDlgItem* label =
                                                   dialog.FindItem(Dialog::kDictionaryLabelId);
                                               ASSERT_NE(label, nullptr);
                                               shown = label->GetWindowText();
                                               RECT place{};
                                               label->GetItemRect(&place);
                                               width = place.right - place.left;
                                             },
                                             Click(IDCANCEL)});
    EXPECT_TRUE(shown.starts_with(c.shownStart)) << win::WideToUtf8(shown);
    EXPECT_TRUE(shown.ends_with(c.shownEnd)) << win::WideToUtf8(shown);
    // What shows, each "&&" drawn as one "&", fits the label.
    std::string seen = win::WideToAnsiLenient(shown);
    for (size_t at = seen.find("&&"); at != std::string::npos; at = seen.find("&&", at + 1))
      seen.erase(at, 1);
    EXPECT_LE(core::paths::MeasureDisplayText(seen), width);
  }
}

// The word edit takes at most 100 characters.
TEST_F(SynonymDialogTest, TheWordEditTakesAHundredCharacters) {
  InstallDictionary();
  Dialog dialog;
  std::u16string typed;
  testsupport::RunDialogWithSteps(
      dialog,
      {Click(Dialog::kWordEditId), [](HWND) { dialogkeys::Type(std::string(105, 'a')); },
       [&](HWND w) { typed = dialogkeys::EditText(w, Dialog::kWordEditId); }, Click(IDCANCEL)});
  EXPECT_EQ(typed, std::u16string(100, u'a'));
}

// Down from the entry before the separator reaches the one-entry group at
// the end; Up comes back over it; Up on the first entry stays.
TEST_F(SynonymDialogTest, TheCaretJumpsOverTheSeparator) {
  InstallDictionary();
  Dialog dialog;
  dialog.Word() = u"車";
  std::vector<int> carets;
  testsupport::RunDialogWithSteps(
      dialog, {Click(Dialog::kSearchId),
               [&](HWND w) {
                 PressEntry(w, 1);
                 SendMessageW(List(w), WM_KEYDOWN, VK_DOWN, 0);
                 carets.push_back(Caret(w));
                 SendMessageW(List(w), WM_KEYDOWN, VK_DOWN, 0);  // the last already
                 carets.push_back(Caret(w));
                 SendMessageW(List(w), WM_KEYDOWN, VK_UP, 0);
                 carets.push_back(Caret(w));
                 SendMessageW(List(w), WM_KEYDOWN, VK_UP, 0);
                 SendMessageW(List(w), WM_KEYDOWN, VK_LEFT, 0);  // the first already
                 carets.push_back(Caret(w));
                 PressEntry(w, 2);  // the separator: nothing
                 carets.push_back(Caret(w));
               },
               Click(IDCANCEL)});
  EXPECT_EQ(carets, (std::vector<int>{3, 3, 1, 0, 0}));
}

// A missing dictionary (or companion) is reported before the control is
// touched; a file the control cannot open as a dictionary is reported with
// its own message; a word without synonyms shows the list's message; each
// leaves the list disabled.
TEST_F(SynonymDialogTest, AMissingDictionaryAndNothingFoundAreShown) {
  struct Case {
    const char* what;
    std::optional<std::u16string> dictionary;
    std::u16string word;
    std::u16string message;
    std::vector<std::u16string> entries;
  };
  const std::u16string kWords = u"車\t自動車,カー\t車両\n";
  const Case cases[] = {
      {"no dictionary", std::nullopt, u"車", u"類義語辞書が見つかりません。", {u""}},
      {"nothing found", kWords, u"船", u"", {u"類義語が見つかりませんでした"}},
      // The control cannot open a file without one headword (-4).
      {"not a dictionary",
       u"no headword here\n",
       u"車",
       u"類義語辞書の形式が正しくありません。",
       {u""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    if (c.dictionary) InstallDictionary(*c.dictionary);
    Dialog dialog;
    dialog.Word() = c.word;
    std::u16string message;
    std::vector<std::u16string> entries;
    bool listEnabled = true;
    testsupport::RunDialogWithSteps(dialog, {Click(Dialog::kSearchId),
                                             [&](HWND w) {
                                               message = dialogkeys::MessageShown();
                                               if (!message.empty()) dialogkeys::Key(VK_RETURN);
                                             },
                                             [&](HWND w) {
                                               entries = Entries(w);
                                               listEnabled = IsWindowEnabled(List(w));
                                             },
                                             Click(IDCANCEL)});
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(entries, c.entries);
    EXPECT_FALSE(listEnabled);
  }
}

// A dictionary another thesaurus control of the program holds open (the
// path in other letter case) cannot be opened for the search: the dialog
// says it is in use.
TEST_F(SynonymDialogTest, ADictionaryInUseIsReported) {
  InstallDictionary();
  IDispatch* other = nullptr;
  ASSERT_EQ(CoCreateInstance(outside::CLSID_ThesaurusSearchControl, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDispatch, reinterpret_cast<void**>(&other)),
            S_OK);
  const auto invoke = [other](DISPID id, WORD flags, std::vector<VARIANT> args) {
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{args.data(), flags == DISPATCH_PROPERTYPUT ? &named : nullptr,
                      static_cast<UINT>(args.size()), flags == DISPATCH_PROPERTYPUT ? 1u : 0u};
    VARIANT result;
    VariantInit(&result);
    other->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
    for (VARIANT& arg : args) VariantClear(&arg);
    const LONG answer = result.vt == VT_I4 ? result.lVal : 0;
    VariantClear(&result);
    return answer;
  };
  VARIANT path;
  VariantInit(&path);
  path.vt = VT_BSTR;
  const std::u16string upper = win::AnsiToWideLenient(folder_.Windows("RURUVE3.DSI"));
  path.bstrVal = SysAllocStringLen(upper.c_str(), static_cast<UINT>(upper.size()));
  invoke(outside::kThesaurusPath, DISPATCH_PROPERTYPUT, {path});
  invoke(outside::kThesaurusPrepare, DISPATCH_METHOD, {});
  VARIANT key;
  VariantInit(&key);
  key.vt = VT_I4;
  key.lVal = outside::kThesaurusOpenKey;
  ASSERT_EQ(invoke(outside::kThesaurusOpen, DISPATCH_METHOD, {key}), 0);

  Dialog dialog;
  dialog.Word() = u"車";
  std::u16string message;
  testsupport::RunDialogWithSteps(dialog, {Click(Dialog::kSearchId),
                                           [&](HWND) {
                                             message = dialogkeys::MessageShown();
                                             if (!message.empty()) dialogkeys::Key(VK_RETURN);
                                           },
                                           Click(IDCANCEL)});
  EXPECT_EQ(message, u"類義語辞書は使用中です。");
  other->Release();
}

// A search the control cannot make is reported by its failure detail:
// -2 too little memory, -1 failed, 3 in use; another detail says nothing.
// The search button reads "類義語検索(&S)" again and the list stays off.
TEST_F(SynonymDialogTest, AFailedSearchIsReportedByItsDetail) {
  struct Case {
    std::u16string word;
    std::u16string message;
  };
  const Case cases[] = {
      {u"車", u"メモリが不足しているため類義語を検索できません。"},
      {u"船", u"類義語を検索できませんでした。"},
      {u"港", u"類義語辞書は使用中です。"},
      {u"空", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(win::WideToUtf8(c.word));
    RegDeleteTreeW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Brindlewax");
    InstallDictionary(u"車\t!-2\n船\t!-1\n港\t!3\n空\t!7\n");
    Dialog dialog;
    dialog.Word() = c.word;
    std::u16string message;
    std::u16string caption;
    bool listEnabled = true;
    testsupport::RunDialogWithSteps(dialog,
                                    {Click(Dialog::kSearchId),
                                     [&](HWND) {
                                       message = dialogkeys::MessageShown();
                                       if (!message.empty()) dialogkeys::Key(VK_RETURN);
                                     },
                                     [&](HWND w) {
                                       if (CBxDlgItem* button = dialog.FindItem(Dialog::kSearchId))
                                         caption = button->GetWindowText();
                                       listEnabled = IsWindowEnabled(List(w));
                                     },
                                     Click(IDCANCEL)});
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(caption, u"類義語検索(&S)");
    EXPECT_FALSE(listEnabled);
  }
}

// The search button reads "検索中止(&S)" while a search runs: a click on it
// then stops the search, the list says so and the button reads
// "類義語検索(&S)" again.
TEST_F(SynonymDialogTest, TheStopButtonEndsARunningSearch) {
  InstallDictionary();
  Dialog dialog;
  dialog.Word() = u"車";
  std::u16string after;
  std::vector<std::u16string> entries;
  const auto captionOf = [&dialog] {
    CBxDlgItem* button = dialog.FindItem(Dialog::kSearchId);
    return button ? button->GetWindowText() : std::u16string();
  };
  testsupport::RunDialogWithSteps(
      dialog, {[&](HWND w) {
                 // The second click comes while the first one's search runs.
                 PostMessageW(w, WM_COMMAND, MAKEWPARAM(Dialog::kSearchId, BN_CLICKED), 0);
                 SendMessageW(w, WM_COMMAND, MAKEWPARAM(Dialog::kSearchId, BN_CLICKED), 0);
               },
               [&](HWND w) {
                 entries = Entries(w);
                 after = captionOf();
               },
               Click(IDCANCEL)});
  EXPECT_EQ(entries, std::vector<std::u16string>{u"検索を中止しました"});
  EXPECT_EQ(after, u"類義語検索(&S)");
}

// An entry longer than the control's 16-bit length can say is given as
// far as that length reaches, never as an empty entry (the length must not
// wrap below zero); the entry after it is whole.
TEST_F(SynonymDialogTest, AnEntryLongerThanAShortLengthIsNotLost) {
  InstallDictionary();
  const std::u16string longEntry(40000, u'\u3042');
  std::ofstream(folder_.Linux() / "RURUVE3.DSI", std::ios::binary)
      << win::WideToUtf8(u"長\t" + longEntry + u",短\n");
  Dialog dialog;
  dialog.Word() = u"長";
  std::vector<LRESULT> lengths;
  testsupport::RunDialogWithSteps(dialog, {Click(Dialog::kSearchId),
                                           [&](HWND w) {
                                             HWND list = List(w);
                                             const auto count = SendMessageW(list, LB_GETCOUNT, 0, 0);
                                             for (LRESULT i = 0; i < count; ++i) {
                                               lengths.push_back(SendMessageW(
                                                   list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
                                             }
                                           },
                                           Click(IDCANCEL)});
  EXPECT_EQ(lengths, (std::vector<LRESULT>{0x7FFF, 1}));
}

// The control's entry call without a place for the text or for its
// length answers -1 and writes nowhere; with both it gives the entry.
TEST_F(SynonymDialogTest, TheControlsEntryCallNeedsPlacesForItsAnswers) {
  InstallDictionary();
  IDispatch* control = nullptr;
  ASSERT_EQ(CoCreateInstance(outside::CLSID_ThesaurusSearchControl, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IDispatch, reinterpret_cast<void**>(&control)),
            S_OK);
  // Arguments in the caller's order; the answer as a number.
  auto call = [control](DISPID id, WORD flags, std::vector<VARIANT> args) {
    std::vector<VARIANT> lastFirst(args.rbegin(), args.rend());
    DISPPARAMS params{lastFirst.data(), nullptr, static_cast<UINT>(lastFirst.size()), 0};
    VARIANT result;
    VariantInit(&result);
    const HRESULT hr = control->Invoke(id, IID_NULL, 0, flags, &params, &result, nullptr, nullptr);
    return SUCCEEDED(hr) && result.vt == VT_I4 ? result.lVal : -99;
  };
  auto number = [](LONG value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return v;
  };
  auto text = [](BSTR value) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    v.bstrVal = value;
    return v;
  };
  BSTR path = SysAllocString(win::AnsiToWideLenient(folder_.Windows("RURUVE3.DSI")).c_str());
  BSTR word = SysAllocString(u"車");
  call(outside::kThesaurusPath, DISPATCH_PROPERTYPUT, {text(path)});
  call(outside::kThesaurusPrepare, DISPATCH_METHOD, {});
  ASSERT_EQ(call(outside::kThesaurusOpen, DISPATCH_METHOD, {number(outside::kThesaurusOpenKey)}), 0);
  ASSERT_EQ(call(outside::kThesaurusSearch, DISPATCH_METHOD, {text(word)}), 2);
  BSTR given = nullptr;
  SHORT length = 0;
  auto entry = [&](BSTR* textPlace, SHORT* lengthPlace) {
    VARIANT t;
    VariantInit(&t);
    t.vt = VT_BYREF | VT_BSTR;
    t.pbstrVal = textPlace;
    VARIANT l;
    VariantInit(&l);
    l.vt = VT_BYREF | VT_I2;
    l.piVal = lengthPlace;
    return call(outside::kThesaurusEntryText, DISPATCH_METHOD, {number(1), number(0), t, l});
  };
  EXPECT_EQ(entry(nullptr, &length), -1);
  EXPECT_EQ(entry(&given, nullptr), -1);
  EXPECT_EQ(given, nullptr);
  EXPECT_EQ(entry(&given, &length), 0);
  EXPECT_EQ(std::u16string(given ? given : u""), u"自動車");
  EXPECT_EQ(length, 3);
  SysFreeString(given);
  SysFreeString(word);
  SysFreeString(path);
  control->Release();
}

// Without the library folder the dictionary utility is not started (it
// would run as "\Dared2ez.exe" at a drive's root): the dialog says it
// cannot be found.
TEST_F(SynonymDialogTest, TheDictionaryUtilityNeedsItsFolder) {
  auto starts = std::make_shared<int>(0);
  BwSetProcessStartResponder(
      [starts](const std::u16string&, const std::vector<std::u16string>&) -> std::optional<DWORD> {
        ++*starts;
        return 5;
      });
  Dialog dialog;
  std::u16string message;
  testsupport::RunDialogWithSteps(dialog, {Click(Dialog::kDictionaryEditId),
                                           [&](HWND) {
                                             message = dialogkeys::MessageShown();
                                             dialogkeys::Key(VK_RETURN);
                                           },
                                           Click(IDCANCEL)});
  EXPECT_EQ(message, u"辞書編集ツールが見つかりません。");
  EXPECT_EQ(*starts, 0);
}

// The control's entry text is cut to the length it reports and to its
// first NUL, and never read past the text's own end (a length reported
// beyond it, a text without an end).
TEST(ThesaurusText, AnEntryIsCutToWhatTheControlGave) {
  const std::vector<char16_t> unended = {u'自', u'動', u'車'};  // no NUL anywhere
  const std::vector<char16_t> inner = {u'a', u'\0', u'b'};
  struct Case {
    const char* what;
    const std::vector<char16_t>* text;
    long reported;
    std::u16string cut;
  };
  const Case cases[] = {
      {"as reported", &unended, 3, u"自動車"},
      {"shorter", &unended, 2, u"自動"},
      {"past the end", &unended, 30000, u"自動車"},
      {"a NUL inside", &inner, 3, u"a"},
      {"nothing", &unended, 0, u""},
      {"negative", &unended, -1, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(core::CutThesaurusText(c.text->data(), c.text->size(), c.reported), c.cut);
  }
  EXPECT_EQ(core::CutThesaurusText(nullptr, 0, 5), u"");
}

// Template 31034: caption, size, the extended-selection owner-drawn list
// and the hidden control.
TEST(SynonymDialogTemplate, TheTemplateHoldsTheListAndTheHiddenControl) {
  const std::optional<BwDialogTemplate> parsed = testsupport::CoreDialogTemplate(31034);
  ASSERT_TRUE(parsed.has_value());
  EXPECT_EQ(parsed->title, u"類義語");
  EXPECT_EQ(parsed->cx, 276);
  EXPECT_EQ(parsed->cy, 184);
  const BwDialogItem* list = nullptr;
  const BwDialogItem* control = nullptr;
  for (const BwDialogItem& item : parsed->items) {
    if (item.id == Dialog::kListId) list = &item;
    if (item.id == Dialog::kThesaurusId) control = &item;
  }
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->style & (LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL),
            LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_EXTENDEDSEL);
  ASSERT_NE(control, nullptr);
  EXPECT_EQ(control->windowClass.text, u"{145E2363-03D5-11CF-96D6-0020AFD806F4}");
  EXPECT_EQ(control->style & WS_VISIBLE, 0u);
}

}  // namespace synonym_dialog_test
