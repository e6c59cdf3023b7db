#pragma once
// A fresh directory per test, made the current one, with small files the
// test writes itself; programPath points into its "bin" subdirectory.
#include <string>

class WorkDir {
 public:
  WorkDir();
  ~WorkDir();
  // The full path of a name inside the directory.
  std::string path(const std::string& name) const;
  void write(const std::string& name, const std::string& content) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;

 private:
  std::string root;
  std::string previous;
};
