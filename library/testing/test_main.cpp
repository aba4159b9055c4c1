// The entry of the library's test binaries: GoogleTest, plus a check after
// every test that it left the library-wide tables as it found them, so that
// a test which forgets its StyleTablesGuard fails itself instead of a later
// test that happens to run after it.
#include <gtest/gtest.h>

#include <optional>

#include "testing/style_tables_guard.h"

namespace brinvel::testing {
namespace {

class TablesLeftAsFound : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = LibraryTables::Now(); }
  void OnTestEnd(const ::testing::TestInfo&) override {
    if (!before_) return;
    const std::string difference = before_->DifferenceFromNow();
    EXPECT_EQ(difference, "") << "the test changed a library-wide table and did not restore it";
    // Put back, so that the one failure does not spread to later tests.
    before_->Restore();
    before_.reset();
  }

  std::optional<LibraryTables> before_;
};

}  // namespace
}  // namespace brinvel::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new brinvel::testing::TablesLeftAsFound);
  return RUN_ALL_TESTS();
}
