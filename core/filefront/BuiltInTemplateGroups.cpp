/*
 * Holds the built-in template groups and their categories as constant tables. Each category array
 * is defined before the group table, whose rows pair a group's own entry with a span over its
 * array. Callers get a view of that table, so nothing is built or copied at run time.
 */
#include "BuiltInTemplateGroups.h"

namespace core::filefront {

namespace {

// Bitmap ids must be written out per entry, not counted from the first: 総務 has 750 between 670 and
// 672.
constexpr BuiltInTemplateEntry kBusiness[] = {
    {u"企画書", 664, 2},       {u"稟議書", 665, 2},
    {u"報告書", 666, 2},       {u"議事録", 667, 2},
    {u"組織図", 668, 2},       {u"オフィスレイアウト図", 669, 2},
    {u"ネットワーク図", 670, 2}, {u"総務", 750, 2},
    {u"プレゼン", 672, 2},     {u"スケジュール", 673, 2},
    {u"時刻表", 674, 2},       {u"メモ", 675, 2},
    {u"送付状", 676, 2},       {u"ファイル背表紙", 677, 2},
    {u"名刺", 678, 2},         {u"はり紙", 679, 3}};
// はり紙 also names a category in the business and school groups, with ids 679 and 692 against 752
// here, so a category name identifies an entry only within its group.
constexpr BuiltInTemplateEntry kShops[] = {
    {u"飲食店", 680, 2}, {u"建築･不動産", 681, 2}, {u"量販店", 682, 2},
    {u"その他", 683, 2}, {u"事務", 684, 3},        {u"募集", 685, 3},
    {u"サービス", 751, 1}, {u"はり紙", 752, 1},    {u"広告", 753, 1}};
constexpr BuiltInTemplateEntry kSchool[] = {
    {u"社会", 686, 2},     {u"理科", 687, 2},     {u"算数･数学", 688, 2},
    {u"国語", 689, 2},     {u"学級経営", 690, 2}, {u"通信", 691, 2},
    {u"はり紙", 692, 2},   {u"行事", 693, 3},     {u"クラブ活動", 694, 3},
    {u"賞状", 695, 3},     {u"クラス", 757, 1},   {u"学習教材", 756, 1}};
constexpr BuiltInTemplateEntry kEnvironment[] = {{u"環境", 696, 2}, {u"リサイクル", 697, 2}};
constexpr BuiltInTemplateEntry kWelfare[] = {{u"福祉", 698, 2}, {u"介護", 699, 2}};
constexpr BuiltInTemplateEntry kAnimation[] = {{u"アニメーション", 700, 2}};
constexpr BuiltInTemplateEntry kMaps[] = {{u"簡易地図", 701, 2},
                                          {u"世界･日本全図", 702, 2},
                                          {u"世界地域別", 703, 2},
                                          {u"日本地方別", 704, 2},
                                          {u"県地図", 705, 3}};
constexpr BuiltInTemplateEntry kLabels[] = {
    {u"8ミリビデオ", 706, 3}, {u"CD", 707, 3},      {u"DV", 708, 3},
    {u"FD･MO", 709, 3},       {u"MD", 710, 3},      {u"VHSビデオ", 711, 3},
    {u"カセット", 712, 3},    {u"ネームシート", 713, 3}};
constexpr BuiltInTemplateEntry kToys[] = {{u"おもちゃ･小道具", 714, 3}, {u"チケット", 715, 3}};
// 名刺 is here as 728 and in the business group as 678.
constexpr BuiltInTemplateEntry kPaper[] = {
    {u"FAX送付状", 716, 3},     {u"アルバム", 717, 3},     {u"カレンダー", 718, 3},
    {u"しおり", 719, 3},        {u"スケジュール帳", 720, 3}, {u"のし紙･かけ紙", 721, 3},
    {u"ブックカバー", 722, 3},  {u"メモ用紙", 723, 3},     {u"日記", 724, 3},
    {u"封筒", 725, 3},          {u"便せん", 726, 3},       {u"方眼紙", 727, 3},
    {u"名刺", 728, 3},          {u"料理", 729, 3}};
constexpr BuiltInTemplateEntry kCards[] = {{u"ポストカード", 730, 3},
                                           {u"メッセージカード", 731, 3}};
constexpr BuiltInTemplateEntry kEvents[] = {
    {u"スポーツ", 732, 3},         {u"ホームパーティー", 733, 3}, {u"案内図", 734, 3},
    {u"まつり･文化祭", 735, 2},    {u"季節の催し", 736, 3},       {u"結婚", 737, 3},
    {u"公演", 738, 3},             {u"講演会･視聴会", 739, 3},    {u"展示会･作品募集", 740, 3}};

// Row order matters because the row is the group's index: row 6, the maps, has bitmap 652 + 6 =
// 658. A group's kind equals the highest kind among its categories, so maps with 2 and 3 has 3. An
// extra row fails to compile, but a dropped one leaves a last row with a null name and no
// categories.
constexpr BuiltInTemplateGroup kGroups[kBuiltInTemplateGroupCount] = {
    {{u"ビジネス", 652, 3}, kBusiness},
    {{u"お店", 653, 3}, kShops},
    {{u"学校", 654, 3}, kSchool},
    {{u"環境･リサイクル", 655, 2}, kEnvironment},
    {{u"福祉･介護", 656, 2}, kWelfare},
    {{u"アニメーション", 657, 2}, kAnimation},
    {{u"地図", 658, 3}, kMaps},
    {{u"ラベル･インデックス", 659, 3}, kLabels},
    {{u"おもちゃ", 660, 3}, kToys},
    {{u"用紙･カバー", 661, 3}, kPaper},
    {{u"ハガキ･カード", 662, 3}, kCards},
    {{u"イベント", 663, 3}, kEvents}};

}  // namespace

// The span refers to static storage, so it stays valid and the caller frees nothing.
std::span<const BuiltInTemplateGroup> BuiltInTemplateGroups() { return kGroups; }

}  // namespace core::filefront
