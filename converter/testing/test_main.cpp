// Runs the converter's tests inside the converter's application object.
#include <gtest/gtest.h>

#include "converter_application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  brinvel::ConverterApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
