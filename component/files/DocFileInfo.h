// CDocFileInfo: the document-file information object, the texts a
// document shows of its file to containers and OLE objects: its title, its
// path, its name, the items of its document information, and whether links
// to the document may be offered.
//
// Not built yet: waits for the document file commands that bind a document
// to a file. Until then:
// - the title is "図面" for a new document running embedded, else the
//   document information's first item (the title the document-property
//   library keeps);
// - path and name are the file object's full path's folder and name;
// - links are not offered while the document has no file (its file state
//   says it is new): a link names the document by its file, and a document
//   without one cannot be a link source.
// Every text is empty where the document has no file object or no
// property object, or the library cannot read the item.
//
// The object reads the file object when asked; it holds nothing of its own
// and lives as long as one question.
#pragma once

#include <string>

class CDravDocFile;

class CDocFileInfo {
 public:
  // The name of a drawing that has no title of its own.
  static constexpr char16_t kDrawingTitle[] = u"図面";
  static constexpr char16_t kOwnerParticle[] = u"の";
  // The items of the document information that name the document: the
  // title the document-property library keeps, and the heading.
  static constexpr int kTitleItem = 1;
  static constexpr int kHeadingItem = 6;

  // file may be null; runEmbedded tells whether the document runs embedded
  // in a container.
  CDocFileInfo(const CDravDocFile* file, bool runEmbedded)
      : file_(file), runEmbedded_(runEmbedded) {}

  std::u16string GetTitle() const;
  std::u16string GetPath() const;
  std::u16string GetName() const;
  // Item 1 to 17 of the document information as text
  // (kDocumentInformationItems); empty outside that range.
  std::u16string GetTextItem(int item) const;
  // Non-zero when links to the document are not offered.
  int AreLinksForbidden() const;

 private:
  bool IsNew() const;

  const CDravDocFile* file_;
  bool runEmbedded_;
};

// The title of a drawing edited for another program's document: that
// document's name, "の" and "図面".
std::u16string FigureEditDrawingTitle(const std::u16string& clientName);
