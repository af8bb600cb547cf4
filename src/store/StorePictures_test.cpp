// The pictures of "等待图像" rows: kept beside their rows in 图像, carried by every way a row is
// written, copied with it and gone with it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeSystem.h"
#include "StoreFiles.h"
#include "store/Store.h"

namespace xs {
namespace {

using ::xs::testing::ExecSql;
using ::xs::testing::QueryText;
using ::xs::testing::TempDir;
using Bytes = std::vector<uint8_t>;

// Not a real PNG: the store keeps bytes. A zero byte in the middle catches a picture kept as text.
const Bytes kSmall = {0x89, 'P', 'N', 'G', 0x00, 0x0D, 0xFF, 0x00, 0x01};

Bytes Large() {
  Bytes b(300'000);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>((i * 7919) >> 3);
  return b;
}

StoredOperation ImageRow(Bytes png) {
  return {0, "等待图像", "", "", "48×48 移动", "±10 100%", "出现 停止", "5000", std::move(png)};
}
StoredOperation DelayRow() { return {0, "延迟", "0", "0", "", "", "", "250"}; }

class StorePictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Store::CreateIfMissing(path), CreateResult::Created);
    ASSERT_TRUE(store.Connect(path));
  }
  std::string PictureCount() { return QueryText(path, "SELECT count(*) FROM 图像"); }
  TempDir dir;
  std::string path = dir.Path("NBDA.rdb");
  Store store;
};

TEST_F(StorePictures, APictureComesBackByteForByteWithItsRowOnly) {
  const auto small = store.InsertOperation(ImageRow(kSmall));
  const auto delay = store.InsertOperation(DelayRow());
  const auto large = store.InsertOperation(ImageRow(Large()));
  ASSERT_TRUE(small && delay && large);
  store.Disconnect();
  ASSERT_TRUE(store.Connect(path));

  EXPECT_EQ(store.ReadPicture(*small), kSmall);
  EXPECT_EQ(store.ReadPicture(*large), Large());
  EXPECT_EQ(store.ReadPicture(*delay), Bytes{});
  EXPECT_EQ(store.ReadPicture(999), Bytes{});
  EXPECT_EQ(QueryText(path, "SELECT group_concat(typeof(PNG)) FROM 图像"), "blob,blob");

  // A macro read whole carries each picture with its own row.
  const auto rows = store.ReadOperations();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].png, kSmall);
  EXPECT_EQ(rows[1].png, Bytes{});
  EXPECT_EQ(rows[2].png, Large());
  EXPECT_EQ(rows[0].param1, "48×48 移动");
}

TEST_F(StorePictures, ACopyHasAPictureOfItsOwnAndEveryDeleteTakesThePictureAlong) {
  const auto original = store.InsertOperation(ImageRow(kSmall));
  ASSERT_TRUE(original);
  const auto copy = store.CopyOperation(*original);
  ASSERT_TRUE(copy);
  EXPECT_EQ(store.ReadPicture(*copy), kSmall);
  EXPECT_EQ(PictureCount(), "2");

  // Deleting the original leaves the copy's.
  ASSERT_TRUE(store.DeleteOperation(*original));
  EXPECT_EQ(store.ReadPicture(*original), Bytes{});
  EXPECT_EQ(store.ReadPicture(*copy), kSmall);
  EXPECT_EQ(PictureCount(), "1");

  // Clearing a macro's rows, and deleting a macro, leave no picture behind; another macro's stay.
  const auto second = store.CreateMacro("second", MacroSettings{}, std::vector<StoredOperation>{ImageRow(Large())});
  ASSERT_TRUE(second);
  const auto third = store.CreateMacro("third", MacroSettings{}, std::vector<StoredOperation>{ImageRow(kSmall), DelayRow()});
  ASSERT_TRUE(third);
  EXPECT_EQ(PictureCount(), "3");
  ASSERT_TRUE(store.DeleteAllOperations(kFirstMacroId));
  EXPECT_EQ(PictureCount(), "2");
  ASSERT_TRUE(store.DeleteMacro(*second));
  EXPECT_EQ(PictureCount(), "1");
  EXPECT_EQ(store.ReadOperations(*third)[0].png, kSmall);
}

TEST_F(StorePictures, AnEditReplacesThePictureGivenAndKeepsItOtherwiseWhileTheRowIsAnImageWait) {
  const auto id = store.InsertOperation(ImageRow(kSmall));
  ASSERT_TRUE(id);
  StoredOperation edit = ImageRow(Large());
  ASSERT_TRUE(store.UpdateOperation(*id, edit));
  EXPECT_EQ(store.ReadPicture(*id), Large());

  edit = ImageRow({});
  edit.param2 = "±0 100%";
  ASSERT_TRUE(store.UpdateOperation(*id, edit));
  EXPECT_EQ(store.ReadPicture(*id), Large());
  EXPECT_EQ(store.ReadOperations()[0].param2, "±0 100%");

  // Made into another kind of row, it has no picture left.
  ASSERT_TRUE(store.UpdateOperation(*id, DelayRow()));
  EXPECT_EQ(store.ReadPicture(*id), Bytes{});
  EXPECT_EQ(PictureCount(), "0");

  // A failed edit changes neither the row nor its picture.
  const auto other = store.InsertOperation(ImageRow(kSmall));
  ASSERT_TRUE(other);
  StoredOperation tooLong = ImageRow(Large());
  tooLong.param1 = std::string(51, 'x');
  EXPECT_FALSE(store.UpdateOperation(*other, tooLong));
  EXPECT_EQ(store.ReadPicture(*other), kSmall);
}

// A row whose picture cannot be kept is not kept either, alone or among others.
TEST_F(StorePictures, ARowIsStoredWithItsPictureOrNotAtAll) {
  ASSERT_TRUE(ExecSql(path, "CREATE TRIGGER no_big BEFORE INSERT ON 图像 WHEN length(NEW.PNG) > 100 "
                            "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
  EXPECT_FALSE(store.InsertOperation(ImageRow(Large())));
  EXPECT_EQ(QueryText(path, "SELECT count(*) FROM 数据存放"), "0");

  const auto ids = store.InsertOperations(std::vector<StoredOperation>{ImageRow(kSmall), ImageRow(Large()), DelayRow()});
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_TRUE(ids[0]);
  EXPECT_FALSE(ids[1]);
  EXPECT_TRUE(ids[2]);
  const auto rows = store.ReadOperations();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].png, kSmall);
  EXPECT_EQ(rows[1].kind, "延迟");

  // A new macro is all or nothing, its pictures included.
  EXPECT_FALSE(store.CreateMacro("refused", MacroSettings{}, std::vector<StoredOperation>{DelayRow(), ImageRow(Large())}));
  EXPECT_EQ(store.ReadMacros().size(), 1u);
  EXPECT_EQ(PictureCount(), "1");
}

}  // namespace
}  // namespace xs
