// The document information: the seventeen items of a document's summary
// properties as the macros and the document's titles read them, each a
// text, a date, a time, a number or a duration kept by the
// document-property library under its own item number, and each read as
// text.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>

#include "bwdoc/DocProp.h"

enum class DocumentInformationKind { kText, kDate, kTime, kNumber, kDuration };

struct DocumentInformationItem {
  const char16_t* name;
  DocumentInformationKind kind;
  int libraryItem;
};

// The items in their order: item 1 is the file name the library keeps as
// the document's title, item 6 the heading ("見出し").
inline constexpr DocumentInformationItem kDocumentInformationItems[] = {
    {u"ファイル名", DocumentInformationKind::kText, 29},
    {u"ディレクトリ名", DocumentInformationKind::kText, 32},
    {u"作成者", DocumentInformationKind::kText, 8},
    {u"作成日付", DocumentInformationKind::kDate, 10},
    {u"作成時刻", DocumentInformationKind::kTime, 10},
    {u"見出し", DocumentInformationKind::kText, 9},
    {u"キーワード", DocumentInformationKind::kText, 24},
    {u"前回更新者", DocumentInformationKind::kText, 27},
    {u"前回更新日付", DocumentInformationKind::kDate, 28},
    {u"前回更新時刻", DocumentInformationKind::kTime, 28},
    {u"更新回数", DocumentInformationKind::kNumber, 33},
    {u"総編集時間", DocumentInformationKind::kDuration, 12},
    {u"前回印刷日付", DocumentInformationKind::kDate, 26},
    {u"前回印刷時刻", DocumentInformationKind::kTime, 26},
    {u"用紙サイズ", DocumentInformationKind::kText, 31},
    {u"総ページ数", DocumentInformationKind::kNumber, 30},
    {u"現在編集者", DocumentInformationKind::kText, 11},
};
inline constexpr size_t kDocumentInformationItemCount = std::size(kDocumentInformationItems);

// Reads one item of the properties as text: dates as "YYYY/MM/DD", times
// as the run time's time text, numbers in decimal, durations as whole
// seconds. Answers the library's result: 0 with *text set, or its error
// (kDocPropNotPresent for an item never written), *text then untouched.
int ReadDocumentInformationItem(HDOCPROP properties, const DocumentInformationItem& item,
                                std::u16string* text);
