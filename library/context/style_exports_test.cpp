// Tests of the three style exports' workers.
#include "context/style_exports.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "testing/icon_strip.h"
#include "testing/style_tables_guard.h"

namespace brinvel {
namespace {

// The tables are process-wide: every test puts back the rows it changed.
class StyleExportsTest : public ::testing::Test {
 protected:
  // Goes through StyleRowOf, so an absent code yields the table's last, fallback row rather than
  // failing; the tests read rows this way to see what an export really stored.
  static const TypeStyle& Row(const TypeStyle* table, int count, int32_t code) {
    return table[StyleRowOf(table, count, code)];
  }

 private:
  testing::StyleTablesGuard tables_;
};

using PrioritySetGetTest = StyleExportsTest;

// Each case is set and then read back on polyline code 0x6. 300 is 0x12C, whose low byte 0x2C is
// 44. -1 keeps 0xFF and reads back as 255, because the stored byte is unsigned. 256 is 0x100,
// whose low byte is 0.
TEST_F(PrioritySetGetTest, SetKeepsTheLowByteAndGetZeroExtends) {
  struct Case {
    int32_t stored;
    int32_t read;
  };
  const Case cases[] = {{300, 44}, {-1, 255}, {0, 0}, {255, 255}, {256, 0}};
  for (const Case& c : cases) {
    int32_t value = c.stored;
    ASSERT_EQ(PrioritySetGet(0x6, value, kKindPolyline, 1), 1);
    // No case expects this value, so a get that wrote nothing would fail the check below.
    value = 12345;
    ASSERT_EQ(PrioritySetGet(0x6, value, kKindPolyline, 0), 1);
    EXPECT_EQ(value, c.read) << c.stored;
  }
}

// Code 0x1 has priority 7 in the polyline table and 1 in the polygon table, so the value read back
// shows which table the kind selected.
TEST_F(PrioritySetGetTest, EachKindReachesItsOwnTable) {
  int32_t value = 0;
  EXPECT_EQ(PrioritySetGet(0x1, value, kKindPolyline, 0), 1);
  EXPECT_EQ(value, 7);
  EXPECT_EQ(PrioritySetGet(0x1, value, kKindPolygon, 0), 1);
  EXPECT_EQ(value, 1);
  EXPECT_EQ(PrioritySetGet(0x2a00, value, kKindPoi, 0), 1);
  EXPECT_EQ(value, 1);

  value = 9;
  ASSERT_EQ(PrioritySetGet(0x1, value, kKindPolygon, 1), 1);
  EXPECT_EQ(Row(PolygonStyles, kPolygonStyleCount, 0x1).priority, 9);
  EXPECT_EQ(Row(PolylineStyles, kPolylineStyleCount, 0x1).priority, 7);
}

// A kind above 2 returns 1 before any search, whether set is 0 or 1. So value keeps 300, and row
// 0x6 keeps its own priority 3.
TEST_F(PrioritySetGetTest, KindAboveTwoSucceedsWithoutEffect) {
  for (uint8_t set : {0, 1}) {
    int32_t value = 300;
    EXPECT_EQ(PrioritySetGet(0x6, value, 3, set), 1);
    EXPECT_EQ(value, 300);
  }
  EXPECT_EQ(Row(PolylineStyles, kPolylineStyleCount, 0x6).priority, 3);
}

// A null value is the export's to refuse; see the exports' tests.
TEST_F(PrioritySetGetTest, UnknownCodeFailsAndChangesNothing) {
  // No polyline row has code 0x4c, so the search misses and PrioritySetGet returns 0 before it
  // reads or writes value.
  int32_t value = 77;
  EXPECT_EQ(PrioritySetGet(0x4c, value, kKindPolyline, 0), 0);
  EXPECT_EQ(value, 77);
  EXPECT_EQ(PrioritySetGet(0x4c, value, kKindPolyline, 1), 0);
  EXPECT_EQ(PrioritySetGet(0x2a13, value, kKindPoi, 1), 0);
  // Not even the fallback row took the value.
  EXPECT_EQ(Row(PolylineStyles, kPolylineStyleCount, 0x10fff).priority, 1);
}

// The arguments of PaletteColorSetGet, each in a guarded slot so that a
// write of the wrong width shows in its neighbours.
struct PaletteArgs {
  // A 32-bit store made at the address of value would also cover after[0] to after[2], which
  // ExpectGuardsIntact then sees.
  struct Byte {
    uint8_t before = 0xAA;
    uint8_t value = 0x5A;
    uint8_t after[3] = {0xAA, 0xAA, 0xAA};
  };
  uint32_t lineColor = 0xDEAD01;
  uint32_t secondColor = 0xDEAD02;
  int32_t width = -11;
  int32_t innerWidth = -12;
  int32_t penStyle = -13;
  int32_t fontSize = -14;
  int32_t fontWeight = -15;
  Byte italic;
  Byte underline;
  uint32_t labelColor = 0xDEAD03;
  Byte fontFace;

  // With lineArgs false, arguments 2 to 6 go in as null and Move skips them; the font and label
  // arguments are always passed.
  uint8_t Call(int32_t code, uint8_t kind, uint8_t set, bool lineArgs = true) {
    return PaletteColorSetGet(code, lineArgs ? &lineColor : nullptr,
                              lineArgs ? &secondColor : nullptr, lineArgs ? &width : nullptr,
                              lineArgs ? &innerWidth : nullptr, lineArgs ? &penStyle : nullptr,
                              &fontSize, &fontWeight, &italic.value, &underline.value, &labelColor,
                              &fontFace.value, kind, set);
  }
  void ExpectGuardsIntact() const {
    for (const Byte* b : {&italic, &underline, &fontFace}) {
      EXPECT_EQ(b->before, 0xAA);
      for (uint8_t a : b->after) EXPECT_EQ(a, 0xAA);
    }
  }
};

using PaletteColorSetGetTest = StyleExportsTest;

// Polygon row 0x4b holds color1 0x000000 and color2 0xC0C0C0, so a get with kind 1 puts color2
// into lineColor and color1 into secondColor.
TEST_F(PaletteColorSetGetTest, PolygonGetCrossesTheColoursOver) {
  PaletteArgs a;
  ASSERT_EQ(a.Call(0x4b, kKindPolygon, 0), 1);
  EXPECT_EQ(a.lineColor, 0xC0C0C0u);  // the outline, color2
  EXPECT_EQ(a.secondColor, 0x000000u);  // the fill, color1
  EXPECT_EQ(a.width, 1);
  EXPECT_EQ(a.innerWidth, 1);
  EXPECT_EQ(a.penStyle, 0);
  EXPECT_EQ(a.fontSize, 5);
  EXPECT_EQ(a.fontWeight, 200);
  EXPECT_EQ(a.italic.value, 0);
  EXPECT_EQ(a.underline.value, 0);
  EXPECT_EQ(a.labelColor, 0x000000u);
  EXPECT_EQ(a.fontFace.value, 0);
  a.ExpectGuardsIntact();
}

TEST_F(PaletteColorSetGetTest, PolylineGetKeepsTheFieldOrder) {
  PaletteArgs a;
  ASSERT_EQ(a.Call(0x1, kKindPolyline, 0), 1);
  EXPECT_EQ(a.lineColor, 0x2093B7u);
  EXPECT_EQ(a.secondColor, 0x24BFF2u);
  EXPECT_EQ(a.width, 8);
  EXPECT_EQ(a.innerWidth, 6);
  EXPECT_EQ(a.italic.value, 1);
  a.ExpectGuardsIntact();
}

// 0x4b has a polygon row but no polyline row. With kind 0 the search misses, and the export
// returns 0 before its first Move: every sentinel stays, and the set attempt leaves the polygon
// row alone.
TEST_F(PaletteColorSetGetTest, CodeMissingFromTheKindsTableFailsUntouched) {
  PaletteArgs a;
  EXPECT_EQ(a.Call(0x4b, kKindPolyline, 0), 0);  // a polygon code, not a polyline one
  EXPECT_EQ(a.lineColor, 0xDEAD01u);
  EXPECT_EQ(a.secondColor, 0xDEAD02u);
  EXPECT_EQ(a.fontSize, -14);
  EXPECT_EQ(a.fontFace.value, 0x5A);
  EXPECT_EQ(a.Call(0x4b, kKindPolyline, 1), 0);
  EXPECT_EQ(Row(PolygonStyles, kPolygonStyleCount, 0x4b).color2, 0xC0C0C0u);
}

TEST_F(PaletteColorSetGetTest, SetWritesEveryFieldAndAPolygonsColoursCrossed) {
  PaletteArgs a;
  a.lineColor = 0x111111;
  a.secondColor = 0x222222;
  a.width = 3;
  a.innerWidth = 2;
  a.penStyle = 1;
  a.fontSize = 9;
  a.fontWeight = 700;
  a.italic.value = 1;
  a.underline.value = 1;
  a.labelColor = 0x333333;
  a.fontFace.value = 2;
  ASSERT_EQ(a.Call(0x6c, kKindPolygon, 1), 1);
  const TypeStyle& r = Row(PolygonStyles, kPolygonStyleCount, 0x6c);
  // lineColor went to color2 and secondColor to color1: the crossing runs the same way on set as
  // on get.
  EXPECT_EQ(r.color2, 0x111111u);
  EXPECT_EQ(r.color1, 0x222222u);
  EXPECT_EQ(r.width, 3);
  EXPECT_EQ(r.innerWidth, 2);
  EXPECT_EQ(r.penStyle, 1);
  EXPECT_EQ(r.fontSize, 9);
  EXPECT_EQ(r.fontWeight, 700);
  EXPECT_EQ(r.italic, 1);
  EXPECT_EQ(r.underline, 1);
  EXPECT_EQ(r.labelColor, 0x333333u);
  EXPECT_EQ(r.fontFace, 2);
  // Out of reach of this export.
  EXPECT_EQ(r.minLevel, 8);
  EXPECT_EQ(r.detail, 1);
  EXPECT_EQ(r.priority, 2);
  EXPECT_EQ(r.labelOnEdge, 1);
  EXPECT_EQ(r.labelLevel, 8);

  // A fresh get undoes the crossing, so the caller sees its two colours in the slots it wrote them
  // from.
  PaletteArgs back;
  ASSERT_EQ(back.Call(0x6c, kKindPolygon, 0), 1);
  EXPECT_EQ(back.lineColor, 0x111111u);
  EXPECT_EQ(back.secondColor, 0x222222u);
  back.ExpectGuardsIntact();
}

// Kind 2 uses only the font arguments: null pointers in arguments 2 to 6 are
// fine and the POI's icon index (its width) stays.
TEST_F(PaletteColorSetGetTest, PoiKindUsesOnlyTheFontArguments) {
  PaletteArgs a;
  ASSERT_EQ(a.Call(0x2a00, kKindPoi, 0, false), 1);
  EXPECT_EQ(a.fontSize, 8);
  EXPECT_EQ(a.fontWeight, 200);
  EXPECT_EQ(a.labelColor, 0u);
  a.fontSize = 11;
  a.fontFace.value = 1;
  ASSERT_EQ(a.Call(0x2a00, kKindPoi, 1, false), 1);
  const TypeStyle& r = Row(PoiStyles, kPoiStyleCount, 0x2a00);
  EXPECT_EQ(r.fontSize, 11);
  EXPECT_EQ(r.fontFace, 1);
  // A POI row's width is the icon index that DrawPoiIcon draws; row 0x2a00 keeps its 21 through
  // the set.
  EXPECT_EQ(r.width, 21);

  PaletteArgs full;  // with the line arguments passed: still neither read nor written
  ASSERT_EQ(full.Call(0x2a00, kKindPoi, 1), 1);
  EXPECT_EQ(Row(PoiStyles, kPoiStyleCount, 0x2a00).width, 21);
  ASSERT_EQ(full.Call(0x2a00, kKindPoi, 0), 1);
  // The line slots still hold their sentinels, because kind 2 skips the first five Move calls even
  // when their pointers are given.
  EXPECT_EQ(full.width, -11);
  EXPECT_EQ(full.lineColor, 0xDEAD01u);
  full.ExpectGuardsIntact();
}

// Kinds 3 and 7 both make TableOf return null, so each call returns 1 at once: the sentinels stay,
// and row 0x1 keeps its color1.
TEST_F(PaletteColorSetGetTest, KindAboveTwoSucceedsWithoutEffect) {
  PaletteArgs a;
  EXPECT_EQ(a.Call(0x1, 3, 0), 1);
  EXPECT_EQ(a.lineColor, 0xDEAD01u);
  EXPECT_EQ(a.fontSize, -14);
  EXPECT_EQ(a.Call(0x1, 7, 1), 1);
  EXPECT_EQ(Row(PolylineStyles, kPolylineStyleCount, 0x1).color1, 0x2093B7u);
}

// Each test gets a 48 by 40 bitmap cleared to white, so any pixel that is not white was drawn by
// the call under test. The tests expect the default-built map_ to carry icons; the no-icons test
// clears them with reset.
class ImagePointSetGetTest : public StyleExportsTest {
 protected:
  static constexpr COLORREF kWhite = 0xFFFFFF;
  ImagePointSetGetTest() : bitmap_(48, 40) { bitmap_.Canvas()->Clear(kWhite); }
  // Counts the pixels that are not white outside the 16 by 16 box whose top-left corner is (left,
  // top). NonWhite puts that box at (-100, -100), wholly off the bitmap, so it counts every pixel.
  int NonWhiteOutside(int left, int top) const {
    int n = 0;
    for (int y = 0; y < bitmap_.Height(); ++y) {
      for (int x = 0; x < bitmap_.Width(); ++x) {
        const bool inside = x >= left && x < left + 16 && y >= top && y < top + 16;
        if (!inside && bitmap_.Pixel(x, y) != kWhite) ++n;
      }
    }
    return n;
  }
  int NonWhite() const { return NonWhiteOutside(-100, -100); }

  MapContext map_;
  TBitmap bitmap_;
};

// Every pixel of the 16x16 box at (x, y) shows icon 21 of the strip, white
// where the icon is transparent, and nothing is drawn elsewhere.
TEST_F(ImagePointSetGetTest, DrawsTheIconOfTheRowAtTheGivenCorner) {
  constexpr int kX = 13;
  constexpr int kY = 9;
  ASSERT_EQ(DrawPoiIcon(map_, 0x2a00, *bitmap_.Canvas(), kX, kY), 1);
  int opaque = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const int index = testing::StripIndex(21, x, y);
      const COLORREF expected = index == testing::kMagentaIndex ? kWhite : testing::StripColor(index);
      opaque += index != testing::kMagentaIndex;
      ASSERT_EQ(bitmap_.Pixel(kX + x, kY + y), expected) << x << "," << y;
    }
  }
  // Requiring more than 12 opaque pixels keeps a blank box from passing on an icon that is mostly
  // transparent.
  EXPECT_GT(opaque, 12);
  EXPECT_EQ(NonWhiteOutside(kX, kY), 0);
}

// With the drawing skipped the export asks only this; the handle and the
// canvas are then not used (the exports' tests call it without them).
TEST_F(ImagePointSetGetTest, TheCodeAloneTellsAPoiType) {
  // Only the POI table is searched, so no map or canvas is needed; 0x1 has a polyline row but no
  // POI row.
  EXPECT_TRUE(IsPoiType(0x2a00));
  EXPECT_TRUE(IsPoiType(0xffff));  // the fallback row's own code
  EXPECT_FALSE(IsPoiType(0x2a13));
  EXPECT_FALSE(IsPoiType(0x1));
}

// Both codes miss the POI table, so DrawPoiIcon returns 0 before it touches the canvas, which
// stays all white.
TEST_F(ImagePointSetGetTest, UnknownCodeDrawsNothing) {
  EXPECT_EQ(DrawPoiIcon(map_, 0x2a13, *bitmap_.Canvas(), 4, 4), 0);
  EXPECT_EQ(DrawPoiIcon(map_, 0x1, *bitmap_.Canvas(), 4, 4), 0);
  EXPECT_EQ(NonWhite(), 0);
}

TEST_F(ImagePointSetGetTest, AMapWithoutIconsFailsInsteadOfDrawing) {
  map_.PoiIcons.reset();
  EXPECT_EQ(DrawPoiIcon(map_, 0x2a00, *bitmap_.Canvas(), 4, 4), 0);
  EXPECT_EQ(NonWhite(), 0);
}

// Row 0xffff points to icon 3. The box at (-8, 32) covers x -8 to 7 and y 32 to 47, but only the
// part at x 0 to 7, y 32 to 39 lies on the bitmap. So some pixels show, and none fall outside the
// box.
TEST_F(ImagePointSetGetTest, AnIconPartlyOffTheCanvasIsClipped) {
  ASSERT_EQ(DrawPoiIcon(map_, 0xffff, *bitmap_.Canvas(), -8, 32), 1);
  EXPECT_GT(NonWhite(), 0);
  EXPECT_EQ(NonWhiteOutside(-8, 32), 0);
}

}  // namespace
}  // namespace brinvel
