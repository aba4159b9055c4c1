// Shortening a path to the width of a label.
#include "minimize_name.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

namespace brinvel {
namespace {

// Width equals length, so maxWidth reads as a count of characters.
int OnePixelPerCharacter(const QString& text) { return int(text.size()); }

TEST(MinimizeName, CutsFoldersFromTheFrontThenTheRootThenKeepsTheName) {
  // Each row is traced by length: at 20 "home" goes (20 characters), at 19 "op" too (17), at 16
  // "maps" (12), at 11 the root (11), and below that only "city.mp" is left, even past the width.
  const QString path = QStringLiteral("/home/op/maps/city.mp");  // 21 characters
  const struct {
    int width;
    const char* shown;
  } cases[] = {
      {21, "/home/op/maps/city.mp"}, {100, "/home/op/maps/city.mp"},
      {20, "/.../op/maps/city.mp"},  {19, "/.../maps/city.mp"},
      {17, "/.../maps/city.mp"},     {16, "/.../city.mp"},
      {12, "/.../city.mp"},          {11, ".../city.mp"},
      {10, "city.mp"},               {3, "city.mp"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinimizeName(path, OnePixelPerCharacter, c.width), QString::fromUtf8(c.shown))
        << c.width;
  }
}

TEST(MinimizeName, LeavesNamesWithoutFoldersAsTheyAre) {
  EXPECT_EQ(MinimizeName(QStringLiteral("city.mp"), OnePixelPerCharacter, 3),
            QStringLiteral("city.mp"));
  // Twelve characters with no root: cutting the only folder leaves ".../city.mp", eleven.
  EXPECT_EQ(MinimizeName(QStringLiteral("maps/city.mp"), OnePixelPerCharacter, 11),
            QStringLiteral(".../city.mp"));
}

TEST(MinimizeName, MeasuresInTheGivenFont) {
  const QFont font;
  const QString path = QStringLiteral("/srv/карты/очень длинное название папки/ещё одна папка/"
                                      "и ещё одна/Москва.mp");
  // Glyph widths depend on the default font, so only the bound, the kept name and that something
  // was cut are checked.
  const QString shown = MinimizeName(path, font, 250);
  EXPECT_LE(QFontMetrics(font).horizontalAdvance(shown), 250);
  EXPECT_TRUE(shown.endsWith(QStringLiteral("/Москва.mp")));
  EXPECT_NE(shown, path);
}

}  // namespace
}  // namespace brinvel
