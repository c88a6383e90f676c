/*
 * Looks up Japanese status texts by number in two separate tables, one of key hints and one of
 * prompts; the same number means different things in each, as key 1 shows. The prompts are a
 * constant table, while the key hints are built on first use by deriving a second set from the
 * first. Both tables finish with an end entry whose empty text answers unknown keys. The views
 * handed out point into static storage, so callers need not copy or free them.
 */
#include "GuidanceTexts.h"

#include <string>
#include <vector>

namespace core {

namespace {
// The text points to a string literal, so an entry owns nothing.
struct GuidanceEntry {
  int32_t key;
  const char16_t* text;
};

// No real entry may use this key, because a lookup stops at the first entry that has it. Asking
// for -1 itself gives the empty text.
inline constexpr int32_t kTableEndKey = -1;
// The key hints with snapping off, in key order; the hints with snapping
// on follow from them (KeyHintTable).
constexpr GuidanceEntry kSnapOffHints[] = {
    {1, u"DEL:解除 TAB:ｽﾅｯﾌﾟ無"},
    {2, u"SHIFT:対称 TAB:ｽﾅｯﾌﾟ無"},
    {3, u"SHIFT:対称 CTRL:ズーム(縦横独立) TAB:ｽﾅｯﾌﾟ無"},
    {10, u"TAB:中罫 DEL:消去 TAB:ｽﾅｯﾌﾟ無"},
    {20, u"CTRL:同始点 TAB:ｽﾅｯﾌﾟ無"},
    {21, u"SHIFT:縦横斜 TAB:ｽﾅｯﾌﾟ無"},
    {22, u"SHIFT:正方形 TAB:ｽﾅｯﾌﾟ無"},
    {23, u"SHIFT:縦横斜 CTRL:複写 TAB:ｽﾅｯﾌﾟ無"},
    {24, u"SHIFT:自由 TAB:ｽﾅｯﾌﾟ無"},
    {25, u"SHIFT:縦方向 TAB:ｽﾅｯﾌﾟ無"},
    {26, u"SHIFT:相似形 TAB:ｽﾅｯﾌﾟ無"},
    {27, u"SHIFT:相似形 CTRL:元図残す ALT:中心 TAB:ｽﾅｯﾌﾟ無"},
    {28, u"CTRL:元図残す ALT:中心 TAB:ｽﾅｯﾌﾟ無"},
    {29, u"CTRL:元図残す ALT:対角 TAB:ｽﾅｯﾌﾟ無"},
    {30, u"CTRL:元図残す TAB:ｽﾅｯﾌﾟ無"},
    {31, u"CTRL:連続 SHIFT:下の図形 TAB:ｽﾅｯﾌﾟ無"},
    {32, u"SHIFT:連続 CTRL:下の図形 TAB:ｽﾅｯﾌﾟ無"},
    {33, u"CTRL:連続 TAB:ｽﾅｯﾌﾟ無"},
    {34, u"SHIFT:連続 TAB:ｽﾅｯﾌﾟ無"},
    {35, u"CTRL:閉じる TAB:ｽﾅｯﾌﾟ無"},
    {36, u"SHIFT:縦横斜 CTRL:閉じる TAB:ｽﾅｯﾌﾟ無"},
    {37, u"CTRL:属性変更 SHIFT:縦横斜 TAB:ｽﾅｯﾌﾟ無"},
    {38, u"CTRL:ｽﾞｰﾑｲﾝ TAB:ｽﾅｯﾌﾟ無"},
    {39, u"CTRL:ｽﾞｰﾑｱｳﾄ TAB:ｽﾅｯﾌﾟ無"},
    {40, u"CTRL:反対 TAB:ｽﾅｯﾌﾟ無"},
    {41, u"SHIFT:縦横斜 TAB:ｽﾅｯﾌﾟ無"},
    {42, u"SHIFT:縦横斜 CTRL:反対 TAB:ｽﾅｯﾌﾟ無"},
    {43, u"SHIFT:両方向延長 TAB:ｽﾅｯﾌﾟ無"},
    {44, u"SHIFT:縦横斜 CTRL:閉じる TAB:ｽﾅｯﾌﾟ無"},
    {45, u"SHIFT:ひし形 TAB:ｽﾅｯﾌﾟ無"},
    {46, u"SHIFT:正円 TAB:ｽﾅｯﾌﾟ無"},
    {47, u"SHIFT:辺中心 TAB:ｽﾅｯﾌﾟ無"},
    {48, u"SHIFT:正多角形 TAB:ｽﾅｯﾌﾟ無"},
    {49, u"SHIFT:縦横斜 CTRL:辺中心 TAB:ｽﾅｯﾌﾟ無"},
    {50, u"SHIFT:独立 CTRL:閉じる TAB:ｽﾅｯﾌﾟ無"},
    {51, u"SHIFT:縦横斜 CTRL:独立 ALT:半連動 TAB:ｽﾅｯﾌﾟ無"},
    {52, u"SHIFT:連動 ALT:接線属性 TAB:ｽﾅｯﾌﾟ無"},
    {53, u"SHIFT:縦横斜 CTRL:独立 ALT:接線属性 TAB:ｽﾅｯﾌﾟ無"},
    {54, u"SHIFT:縦横斜 CTRL:閉じる ALT:接線属性 TAB:ｽﾅｯﾌﾟ無"},
    {55, u"CTRL:自由 TAB:ｽﾅｯﾌﾟ無"},
    {56, u"SHIFT:縦横斜 CTRL:自由 TAB:ｽﾅｯﾌﾟ無"},
    {57, u"SHIFT:中心 TAB:ｽﾅｯﾌﾟ無"},
    {58, u"SHIFT:縦横斜 CTRL:連続 TAB:ｽﾅｯﾌﾟ無"},
    {59, u"SHIFT:独立 TAB:ｽﾅｯﾌﾟ無"},
    {60, u"CTRL:俯角の変更 TAB:ｽﾅｯﾌﾟ無"},
    {61, u"SHIFT:反対側 TAB:ｽﾅｯﾌﾟ無"},
    {62, u"SHIFT:縦横 TAB:ｽﾅｯﾌﾟ無"},
    {63, u"SHIFT:縦横 CTRL:自由 TAB:ｽﾅｯﾌﾟ無"},
    {64, u"CTRL:複写 TAB:ｽﾅｯﾌﾟ無"},
};

// Key 65 + i is the i-th hint above with snapping on.
inline constexpr int32_t kFirstSnapOnKey = 65;
// Must match the wording inside the hints character for character, half-width kana included, and
// every hint must contain it: the replacement in KeyHintTable does not check whether it was found.
inline constexpr char16_t kSnapOff[] = u"ｽﾅｯﾌﾟ無";
inline constexpr char16_t kSnapOn[] = u"ｽﾅｯﾌﾟ有";

// Lookups scan from the top, so the order does not matter to them, but the end entry has to stay
// last and the first of two equal keys would win. Text 75 is handed out with its %s still in
// place, for the caller to fill in.
constexpr GuidanceEntry kGuidanceTable[] = {
    {1, u"しばらくお待ちください"},
    {2, u"よろしいですか？"},
    {3, u"位置を指定してください"},
    {4, u"実行位置を指定してください"},
    {5, u"範囲を指定してください"},
    {6, u"領域を指定してください"},
    {7, u"中心を指定してください"},
    {8, u"始点を指定してください"},
    {9, u"終点を指定してください"},
    {10, u"図形を指定してください"},
    {11, u"１つ目の円を指定してください"},
    {12, u"２つ目の円を指定してください"},
    {13, u"境界線となる図形を指定してください"},
    {14, u"コピーする図形を指定してください"},
    {15, u"分割開始位置を指定してください"},
    {16, u"最初の図形を指定してください"},
    {17, u"次の図形を指定してください"},
    {18, u"固定点を指定してください"},
    {19, u"方向点を指定してください"},
    {20, u"組込枠を指定してください"},
    {21, u"変更先を指定してください "},
    {22, u"変更元を指定してください "},
    {23, u"分割点をもう１点指定してください"},
    {24, u"基準線を入力してください"},
    {25, u"基準位置を指定してください"},
    {26, u"名前、付加情報、マクロ名を削除します。よろしいですか？"},
    {27, u"次の図形を指定してください"},
    {28, u"寸法線位置を指定してください"},
    {29, u"文字位置を指定してください"},
    {30, u"中心位置を指定してください"},
    {31, u"次の位置を指定してください"},
    {32, u"寸法値を入力してください"},
    {33, u"開始角を指定してください"},
    {34, u"終了角を指定してください"},
    {35, u"回転角を指定してください"},
    {36, u"１点目を指定してください"},
    {37, u"２点目を指定してください"},
    {38, u"参照位置を指定してください"},
    {39, u"１つ目の図形を指定してください"},
    {40, u"２つ目の図形を指定してください"},
    {41, u"ウィンドウを指定してください"},
    {42, u"画面分割位置を指定してください"},
    {43, u"ファイル名を入力してください"},
    {44, u"パスワードを入力してください"},
    {45, u"自動バックアップ中です"},
    {46, u"現行のパスワードを入力してください"},
    {47, u"確認のためにもう一度入力してください"},
    {48, u"部品ファイルを設定してください"},
    {49, u"部品名を入力してください"},
    {50, u"呼出す部品を指定してください"},
    {51, u"呼出す部品名を指定してください"},
    {52, u"部品を指定してください"},
    {53, u"部品名を指定してください"},
    {54, u"部品番号を入力してください"},
    {55, u"移動先を指定してください"},
    {56, u"移動元を指定してください"},
    {57, u"交換先を指定してください"},
    {58, u"交換元を指定してください"},
    {59, u"コピー先を指定してください"},
    {60, u"コピー元を指定してください"},
    {61, u"登録位置を指定してください"},
    {62, u"続けて呼び出しますか？"},
    {63, u"参照図形を指定してください"},
    {64, u"参照図形名を入力してください"},
    {65, u"ＥＳＣキーで中止します"},
    {66, u"印刷中です"},
    {67, u"印刷中です　ESCキーで中止します"},
    {68, u"文字枠を指定してください"},
    {69, u"コピー元の文字枠を指定してください"},
    {70, u"コピー先の文字枠を指定してください"},
    {71, u"検索開始位置を指定してください"},
    {72, u"参照位置を指定してください"},
    {73, u"イメージ図形を指定してください "},
    {74, u"記憶するコマンドを選択してください"},
    {75, u"コピー先に %s が存在します\nコピー条件を選んでください"},
    {76, u"マウス位置を指定し、ドラッグしてください"},
    {77, u"イメージ編集中です"},
    {78, u"コピー開始位置を指定してください"},
    {79, u"寸法値を指定して下さい"},
    {kTableEndKey, u""},
};

// Holds its own string, unlike GuidanceEntry, because the hints with snapping on are put together
// at run time and have no literal to point to.
struct KeyHint {
  int32_t key;
  std::u16string text;
};

// The whole key-hint table in lookup order, ended by the end entry.
const std::vector<KeyHint>& KeyHintTable() {
  // Filled once, on the first call, and constant from then on. The strings therefore never move,
  // which keeps the views returned by GetKeyHintText valid.
  static const std::vector<KeyHint> table = [] {
    std::vector<KeyHint> hints;
    for (const GuidanceEntry& entry : kSnapOffHints) hints.push_back({entry.key, entry.text});
    // Numbers follow the position in the list, not the original key. Keys 1, 2, 3 and 10 become 65
    // to 68, key 20 becomes 69 and key 64, the 49th hint, becomes 113. Inserting a hint in the
    // middle would shift the snap-on key of each one after it.
    int32_t key = kFirstSnapOnKey;
    for (const GuidanceEntry& entry : kSnapOffHints) {
      std::u16string text(entry.text);
      const std::u16string_view off(kSnapOff);
      // Swaps only the snapping part and keeps the rest: "DEL:解除 TAB:ｽﾅｯﾌﾟ無" under key 1 gives
      // "DEL:解除 TAB:ｽﾅｯﾌﾟ有" under key 65.
      text.replace(text.find(off), off.size(), kSnapOn);
      hints.push_back({key++, std::move(text)});
    }
    // Has to be added last, since a lookup goes no further than this entry.
    hints.push_back({kTableEndKey, u""});
    return hints;
  }();
  return table;
}

}  // namespace

// Key 66 gives the second hint with snapping on. Key 5 falls in a gap of the numbering, so the
// scan runs to the end entry and answers its empty text.
std::u16string_view GetKeyHintText(int32_t key) {
  for (const KeyHint& entry : KeyHintTable()) {
    if (entry.key == key || entry.key == kTableEndKey) return entry.text;
  }
  return {};
}

// Key 5 gives the prompt for a range, while 0 or 80 runs to the end entry and answers an empty
// text. As that entry matches any key, the return after the loop is not reached.
std::u16string_view GetGuidanceText(int32_t key) {
  for (const GuidanceEntry& entry : kGuidanceTable) {
    if (entry.key == key || entry.key == kTableEndKey) return entry.text;
  }
  return {};
}

}  // namespace core
