// Selection, deletion and bookkeeping of pens, brushes and fonts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "drawing_test_support.h"

using namespace platform_test;

namespace {

TEST(GdiObjectsTest, SelectObjectReturnsTheObjectOfTheSameKindItReplaced) {
  TBitmap bitmap(10, 10);
  HDC dc = bitmap.Canvas()->Handle();
  HPEN pen = MakePen(PS_SOLID, 2, kRed);
  HBRUSH brush = MakeBrush(BS_SOLID, kBlue);
  LOGFONTA lf{};
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirectA(&lf);

  // A new context holds stock objects, so each first selection must return a non-null stock
  // handle.
  HGDIOBJ stockPen = SelectObject(dc, pen);
  HGDIOBJ stockBrush = SelectObject(dc, brush);
  HGDIOBJ stockFont = SelectObject(dc, font);
  ASSERT_NE(stockPen, nullptr);
  ASSERT_NE(stockBrush, nullptr);
  ASSERT_NE(stockFont, nullptr);
  EXPECT_NE(stockPen, stockBrush);
  // Reselecting the same object does not raise its count of selections, so the single switch back
  // to the stock pen below frees it for deletion.
  EXPECT_EQ(SelectObject(dc, pen), pen) << "reselecting returns itself";
  EXPECT_EQ(SelectObject(dc, stockPen), pen);
  EXPECT_EQ(SelectObject(dc, stockBrush), brush);
  EXPECT_EQ(SelectObject(dc, stockFont), font);
  // Stock objects are not in the set of created objects, so the membership check refuses them.
  EXPECT_FALSE(DeleteObject(stockPen)) << "stock objects are never deleted";
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(font));
}

// The clear colour shows that both the outline and the interior were painted, by the stock pen and
// the stock brush respectively.
TEST(GdiObjectsTest, StockObjectsAreABlackPenAndAWhiteBrush) {
  TBitmap bitmap(20, 20);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Clear(kGreen);
  canvas->Rectangle(2, 2, 10, 10);
  EXPECT_EQ(bitmap.Pixel(2, 2), kBlack);
  EXPECT_EQ(bitmap.Pixel(5, 5), kWhite);
}

TEST(GdiObjectsTest, DeleteObjectRefusesWhatIsStillSelected) {
  // The count is compared relative to its starting value, since other tests may leave objects
  // alive.
  const int before = platform::LiveGdiObjects();
  auto bitmap = std::make_unique<TBitmap>(10, 10);
  HDC dc = bitmap->Canvas()->Handle();
  HPEN pen = MakePen(PS_SOLID, 1, kRed);
  EXPECT_EQ(platform::LiveGdiObjects(), before + 1);
  HGDIOBJ old = SelectObject(dc, pen);
  // The pen is selected in one context, so deletion is refused and the pen stays in the live set.
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_EQ(platform::LiveGdiObjects(), before + 1);
  // Drawing with it still works: the refusal left it whole.
  bitmap->Canvas()->MoveTo(0, 0);
  bitmap->Canvas()->LineTo(5, 0);
  // The line's first pixel is drawn; its end pixel at (5, 0) is left out.
  EXPECT_EQ(bitmap->Pixel(0, 0), kRed);
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_EQ(platform::LiveGdiObjects(), before);
}

// The test expects destroying the bitmap to release its context's selections, after which the
// brush can be deleted.
TEST(GdiObjectsTest, ObjectSelectedIntoADestroyedContextCanBeDeleted) {
  HBRUSH brush = MakeBrush(BS_SOLID, kBlue);
  {
    TBitmap bitmap(10, 10);
    SelectObject(bitmap.Canvas()->Handle(), brush);
    EXPECT_FALSE(DeleteObject(brush));
  }
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiObjectsTest, ObjectSelectedIntoTwoContextsWaitsForBoth) {
  TBitmap a(5, 5), b(5, 5);
  HPEN pen = MakePen(PS_SOLID, 1, kRed);
  HGDIOBJ oldA = SelectObject(a.Canvas()->Handle(), pen);
  HGDIOBJ oldB = SelectObject(b.Canvas()->Handle(), pen);
  SelectObject(a.Canvas()->Handle(), oldA);
  // The count of selections is kept per context: after A gives the pen back, B still holds it.
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(b.Canvas()->Handle(), oldB);
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(GdiObjectsTest, BadHandlesAreRefused) {
  TBitmap bitmap(10, 10);
  HDC dc = bitmap.Canvas()->Handle();
  HPEN pen = MakePen(PS_SOLID, 1, kRed);
  ASSERT_TRUE(DeleteObject(pen));
  // The first deletion removed the handle from the live set, so the second fails the membership
  // check without following the pointer.
  EXPECT_FALSE(DeleteObject(pen)) << "deleted twice";
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(SelectObject(dc, nullptr), nullptr);
  HPEN other = MakePen(PS_SOLID, 1, kRed);
  EXPECT_EQ(SelectObject(nullptr, other), nullptr);
  EXPECT_TRUE(DeleteObject(other));
  EXPECT_EQ(CreatePenIndirect(nullptr), nullptr);
  EXPECT_EQ(CreateBrushIndirect(nullptr), nullptr);
  EXPECT_EQ(CreateFontIndirectA(nullptr), nullptr);
}

TEST(GdiObjectsTest, SetBkModeReturnsThePreviousMode) {
  TBitmap bitmap(10, 10);
  HDC dc = bitmap.Canvas()->Handle();
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE) << "a new context is opaque";
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), TRANSPARENT);
  // Any mode other than TRANSPARENT or OPAQUE returns 0 before the stored mode is touched.
  EXPECT_EQ(SetBkMode(dc, 7), 0) << "unknown mode refused";
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT) << "and the mode kept";
  EXPECT_EQ(SetBkMode(nullptr, OPAQUE), 0);
}

TEST(GdiObjectsTest, CanvasLocksNest) {
  TBitmap bitmap(1, 1);
  TCanvas* canvas = bitmap.Canvas();
  canvas->Lock();
  canvas->Lock();
  EXPECT_EQ(canvas->LockCount(), 2);
  canvas->Unlock();
  EXPECT_EQ(canvas->LockCount(), 1);
  canvas->Unlock();
  canvas->Unlock();  // one too many is ignored
  EXPECT_EQ(canvas->LockCount(), 0);
}

}  // namespace
