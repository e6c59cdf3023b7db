/*
 * Moves the process into a new, randomly named directory for the life of the object and deletes it
 * with its contents at the end. The previous current directory is noted before the change so that
 * the destructor can return to it.
 */
#include "tests/support/work_dir.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/paths.h"

namespace fs = std::filesystem;

WorkDir::WorkDir() {
  fs::path dir = fs::temp_directory_path() / ("nuvoro-test-" + std::to_string(std::random_device{}()));
  fs::remove_all(dir);
  fs::create_directories(dir / "bin");
  root = dir.string();
  previous = fs::current_path().string();
  fs::current_path(dir);
  std::strcpy(programPath, (dir / "bin" / "nuvoro").c_str());
}

WorkDir::~WorkDir() {
  // Leaving comes first: some systems refuse to delete the current directory, and others would
  // leave the process in one that no longer exists.
  fs::current_path(previous);
  fs::remove_all(root);
}

std::string WorkDir::path(const std::string& name) const { return root + "/" + name; }

void WorkDir::write(const std::string& name, const std::string& content) const {
  std::ofstream(path(name), std::ios::binary) << content;
}

std::string WorkDir::read(const std::string& name) const {
  std::ifstream in(path(name), std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool WorkDir::exists(const std::string& name) const { return fs::exists(path(name)); }
