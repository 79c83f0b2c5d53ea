// The main of every test program: makes the source and build folders known
// to the tests (as READER_SOURCE_DIR and READER_BINARY_DIR) whether they run
// under ctest or by hand, then runs the tests.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("READER_SOURCE_DIR", TEST_SOURCE_DIR, 0);
  setenv("READER_BINARY_DIR", TEST_BINARY_DIR, 0);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
