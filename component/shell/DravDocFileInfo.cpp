// The texts the document shows of its file to its container, its server
// items and the objects it holds, all read through its document-file
// information.
#include "files/DocFileInfo.h"
#include "files/FigureEditRecord.h"
#include "shell/DravDoc.h"

CDocFileInfo CDravDoc::GetFileInfo() {
  return CDocFileInfo(file_.get(), IsRunEmbedded(), figureEditExecution_ == kFigureEditForClient);
}

void CDravDoc::GetTitleForContainer(CString& title) { title = CString(GetFileInfo().GetTitle()); }

void CDravDoc::GetItemTitleText(CString& title) {
  if (figureEditExecution_ == kFigureEditForClient && figureEdit_) {
    title = CString(FigureEditDrawingTitle(FigureEditClientName(*figureEdit_)));
  } else if (IsInplaceServer()) {
    title = CString(CDocFileInfo::kDrawingTitle);
  } else {
    title = CString(GetFileInfo().GetTextItem(CDocFileInfo::kTitleItem));
  }
}

void CDravDoc::GetInfoItem6Text(CString& text) {
  text = CString(GetFileInfo().GetTextItem(CDocFileInfo::kHeadingItem));
}
