// CStringSetup: the settings of searching and replacing text inside the
// text frame being edited (search and replace texts, 22 matching switches
// of the ambiguous search, mode, direction, the ambiguous-search switch),
// the results of the last run, and the methods that start a search or a
// replacement (44 members by name). The application keeps one and lends it
// to the document that asks. The document's text-frame editor runs the
// search (its commands 5068-5071) with the search engine this object holds
// and writes the results back.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "objectmodel/attributes/SetupDocument.h"
#include "com/Guid.h"
#include "shared/InterfacePart.h"
#include "shared/ScriptValue.h"
#include "zidu/CmdTarget.h"

inline constexpr IID IID_IStringSetup = com::MakeGuid("205228FB-F42D-11D3-BBF9-00E0290F0CA4");

// The search engine the object holds for the text-frame editor.
class IStringSearchEngine {
 public:
  virtual ~IStringSearchEngine() = default;
};

class CStringSetup : public CCmdTarget {
  DECLARE_DYNCREATE(CStringSetup)

 public:
  // The matching switches, in the order of their members.
  enum Rule {
    kMatchCase,
    kMatchByteCode,
    kMatchKana,
    kMatchKanaChouon,
    kMatchKanjiOld,
    kMatchKanaOld,
    kMatchKanaSmall,
    kMatchKanaZu,
    kMatchKanaBa,
    kMatchKanaChi,
    kMatchKanaJi,
    kMatchKanaHyu,
    kMatchKanaSe,
    kMatchKanaHo,
    kMatchKanaRepeat,
    kMatchKanaAYa,
    kMatchKanaKiKu,
    kIgnoreChouon,
    kIgnoreDelimiter,
    kIgnoreSpace,
    kMatchInflection,
    kMatchOrthography,
    kRuleCount
  };
  // The rule names of the ambiguous search, one per switch; the numbered
  // command methods set a switch by its name.
  static const std::array<std::u16string_view, kRuleCount> kRuleNames;
  // The switch of a rule name; -1 for none.
  static int FindRule(std::u16string_view name);

  // The editor's search and replace commands.
  static constexpr int kSearchCommand = 5068;
  static constexpr int kSearchAgainCommand = 5069;
  static constexpr int kReplaceCommand = 5070;
  static constexpr int kReplaceAgainCommand = 5071;
  // Answers of the methods: started, not in text-frame editing, no search
  // started before.
  static constexpr int32_t kStarted = 0;
  static constexpr int32_t kNotEditing = 1;
  static constexpr int32_t kNothingStarted = 2;

  // A text of at most 256 UTF-16 units; a longer one is cut there.
  class Text {
   public:
    static constexpr size_t kUnits = 256;
    void Set(std::u16string_view text);
    std::u16string_view View() const { return {units_.data(), length_}; }

   private:
    std::array<char16_t, kUnits> units_{};
    size_t length_ = 0;
  };

  CStringSetup();
  ~CStringSetup() override;

  // The first 20 switches on, MatchInflection and MatchOrthography off.
  void ResetRules();

  ISetupDocument* m_pDocument = nullptr;
  std::array<int32_t, kRuleCount> m_rules{};
  int32_t m_status = 1;
  Text m_searchText;
  Text m_replaceText;
  Text m_findString;
  int32_t m_errorPosition = 0;
  int32_t m_replaceCount = 0;
  int32_t m_replaceCheck = 1;
  int32_t m_searchModeFlag = 0;       // set: SearchMode 2
  int32_t m_searchDirectionFlag = 0;  // set: backward
  int32_t m_useQira = 1;
  int32_t m_searchStarted = 0;
  std::unique_ptr<IStringSearchEngine> m_searchEngine;

  shared::DeziInterfacePart m_xScript;

  void GetSearchMode(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutSearchMode(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetSearchDirection(shared::ArgFrame* frame, shared::ScriptValue* result);
  void PutSearchDirection(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetUseQira(shared::ArgFrame* frame, shared::ScriptValue* result);
  void GetText(Text CStringSetup::*text, shared::ScriptValue* result);
  void PutText(Text CStringSetup::*text, shared::ArgFrame* frame);
  void Search(shared::ArgFrame* frame, shared::ScriptValue* result);
  void ContinueSearch(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SearchNext(shared::ArgFrame* frame, shared::ScriptValue* result);
  void SearchPrevious(shared::ArgFrame* frame, shared::ScriptValue* result);
  void Replace(shared::ArgFrame* frame, shared::ScriptValue* result);
  void ContinueReplace(shared::ArgFrame* frame, shared::ScriptValue* result);
  void ReplaceNext(shared::ArgFrame* frame, shared::ScriptValue* result);
  void ReplacePrevious(shared::ArgFrame* frame, shared::ScriptValue* result);
  void InitialRule(shared::ArgFrame* frame, shared::ScriptValue* result);
  void InitialResult(shared::ArgFrame* frame, shared::ScriptValue* result);

 protected:
  DECLARE_INTERFACE_MAP()

 private:
  // The editing context: the document has a text-frame editor and is in
  // text-frame editing (input mode 50).
  bool InEditingContext() const;
  // Mode, direction and ambiguous-search switch of Search and Replace
  // from their arguments from first on.
  void TakeSearchOptions(shared::ArgFrame* frame, uint32_t first);
  // Runs an editor command and answers kStarted.
  int32_t RunCommand(int command);
};

// A new object bound to document, holding the caller's reference;
// std::bad_alloc (the framework's memory exception) when it cannot be made.
CStringSetup* CreateStringSetupObject(ISetupDocument* document);
