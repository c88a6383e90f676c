// The template commands: a new document from a template (3028) and saving
// the current document as a template (3029). Both run the template group
// loop: the user picks a group in the group list dialog (373), going down
// into the categories of a built-in group, and then a template (or a name
// to save under) in the template viewer of the group's folder. The group
// list comes from the stock template file (the built-in groups when it
// cannot be read) and is written back when the user changed it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace core::filefront {

inline constexpr uint32_t kNewFromTemplateCommand = 3028;
inline constexpr uint32_t kSaveAsTemplateCommand = 3029;
// Shown before the groups are read when the stock file cannot be written.
inline constexpr uint32_t kStockFileNotWritable = 0x0203127D;
inline constexpr int kTemplateOpenMode = 0;
inline constexpr int kTemplateSaveMode = 1;

// What the template viewer (dialog 374) is run with, and its answer.
struct TemplateViewerRun {
  int mode = kTemplateOpenMode;
  std::u16string folder;    // the chosen group's folder
  std::u16string fileName;  // save mode: the proposed file name
  std::u16string heading;   // save mode: the document's title
  // The answer: 1 chosen (path set), anything else not; back tells that
  // the viewer's "一覧に戻る" asked for the group list again.
  int result = 0;
  bool back = false;
  std::u16string path;
};
// What RunTemplateViewer answers when the file viewer cannot be made.
inline constexpr int kTemplateViewerNotAvailable = -1;

// Runs the template viewer (dialog 374) on the run's folder and mode,
// after the folder's collection was brought up to date, and fills the
// run's back flag and chosen path: the dialog's result.
// kTemplateViewerNotAvailable when the file viewer cannot be made (the
// command then ends cancelled).
int RunTemplateViewer(TemplateViewerRun& run);
// Test seam: while set, RunTemplateViewer answers through the function
// (null: no viewer again).
using TemplateViewerStandIn = std::function<int(TemplateViewerRun&)>;
void SetTemplateViewerStandIn(TemplateViewerStandIn standIn);

bool IsTemplateCommand(uint32_t command);
// 1 done, 2 cancelled.
int RunTemplateCommand(uint32_t command);

}  // namespace core::filefront
