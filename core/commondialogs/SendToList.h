// CSendToList: the targets of the user's SendTo folder (a mail program, a
// folder, the default printer or any other program placed there as a
// shortcut), and the delivery of a file to one of them.
//
// The list is built at construction: each item of the SendTo folder that is
// a shortcut naming a path, or a shortcut naming the default printer, is a
// target; plain files, damaged shortcuts and shortcuts naming nothing are
// left out.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSendToList {
 public:
  // Message before a file of the same name in a target folder is replaced;
  // answer 5 replaces it.
  static constexpr uint32_t kReplaceQuestion = 0x04010370;
  static constexpr int kYes = 5;
  // Parameter prefix of the maker's own send programs.
  static constexpr const char* kOwnProgramPrefix = "/ZSYEZYVI/2 ";
  // The destination path in the question is shortened to this width.
  static constexpr int kQuestionPathWidth = 200;

  CSendToList();
  CSendToList(const CSendToList&) = delete;
  CSendToList& operator=(const CSendToList&) = delete;

  int GetCount() const { return static_cast<int>(targets_.size()); }
  // Empties names, then appends each target's display name in list order.
  void GetNames(std::vector<std::u16string>* names) const;
  // 1 when the list was built, 0 when the SendTo folder or a shell object
  // could not be had.
  int EnumerationResult() const { return built_ ? 1 : 0; }

  // Hands file to target index: the printer prints it, a folder receives a
  // copy (asking before it replaces a file of the same name: declined, the
  // answer is still 1), any other target is started with the file as its
  // parameter, after commandPrefix (or the own programs' prefix). 1 on
  // success, 0 on failure and for an index out of range. newDocument (the
  // file is a new document's) changes nothing: a folder copy never replaces
  // a file unasked, whoever sends it.
  int Send(int index, const std::string& file, const char* commandPrefix, bool newDocument);

 private:
  struct Target {
    std::u16string displayName;
    std::string path;  // the shortcut's target path; empty for the printer
  };

  void Build();
  static bool IsDefaultPrinter(const std::u16string& parsingName);
  int SendToFolder(const std::string& folder, const std::string& file);
  static int StartTarget(const std::string& program, const std::string& file,
                         const char* commandPrefix);

  std::vector<Target> targets_;
  int printerIndex_ = -1;
  bool built_ = false;
};
