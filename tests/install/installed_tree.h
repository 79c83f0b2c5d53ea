// A scratch prefix holding this build as `cmake --install` lays it out, made
// once per test program and removed at its end.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

std::filesystem::path SourceDir();  // READER_SOURCE_DIR
std::filesystem::path BinaryDir();  // READER_BINARY_DIR

// A fresh empty folder under the system's temporary folder.
std::filesystem::path NewScratchFolder();

class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();

  // The prefix installed into; empty when the install failed.
  static const std::filesystem::path& Prefix() { return prefix_; }
  static const std::string& InstallLog() { return log_; }

  // A copy of the installed tree without the given file (empty: all of it),
  // in a new folder.
  static std::filesystem::path CopyWithout(const std::filesystem::path& relative);

 private:
  static std::filesystem::path prefix_;
  static std::string log_;
};
