/*
 * Stores values through one kind's setter and reads them back through another's getter, which
 * exposes how LocalSave keeps them. Booleans share their form with integers and 64-bit values with
 * text, while the other mismatched reads tried here yield the caller's default. The steps within a
 * test build on one another, so earlier writes matter to later reads.
 */
#include "core/LocalSave.h"

#include <gtest/gtest.h>

#include "refdata/TaskType.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

class LocalSaveTest : public test::WorldTest {};

TEST_F(LocalSaveTest, BooleansAreOneAndZero) {
    EXPECT_TRUE(LocalSave::GetBool("OpenMusic", true));
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", false));
    LocalSave::SetBool("OpenMusic", false);
    // The default is the opposite of the stored value, so the result cannot come from the
    // fallback.
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 0);
    LocalSave::SetInt("OpenMusic", 2);  // anything but 1 reads as false
    EXPECT_FALSE(LocalSave::GetBool("OpenMusic", true));
    LocalSave::SetBool("OpenMusic", true);
    EXPECT_EQ(LocalSave::GetInt("OpenMusic", -1), 1);
}

TEST_F(LocalSaveTest, EnumerationKeysAreTheDeclaredNames) {
    LocalSave::SetInt(TaskType::SignInDay, 3);
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 3);
    EXPECT_EQ(LocalSave::GetInt(TaskType::SignInDay, 0), 3);
    // A value outside the enumeration is keyed by its number.
    LocalSave::SetInt(static_cast<TaskType>(42), 5);
    EXPECT_EQ(LocalSave::GetInt("42", 0), 5);
}

TEST_F(LocalSaveTest, ReadingAnotherKindGivesTheDefault) {
    LocalSave::SetString("k", "12");
    LocalSave::SetFloat("f", 1.5f);
    LocalSave::SetInt("i", 4);
    // The stored text is all digits, so a getter that converted strings would return 12 here.
    EXPECT_EQ(LocalSave::GetInt("k", -1), -1);
    EXPECT_EQ(LocalSave::GetString("i", "d"), "d");
    EXPECT_EQ(LocalSave::GetInt("f", -1), -1);
    EXPECT_EQ(LocalSave::GetFloat("i", -1.0f), -1.0f);
    EXPECT_TRUE(LocalSave::HasKey("k"));
    EXPECT_FALSE(LocalSave::HasKey("missing"));
}

TEST_F(LocalSaveTest, SixtyFourBitValuesAreDecimalText) {
    LocalSave::SetInt64("DoubleRvTime", -9000000000LL);
    EXPECT_EQ(LocalSave::GetString("DoubleRvTime", ""), "-9000000000");
    LocalSave::DeleteAll();
    EXPECT_FALSE(LocalSave::HasKey("DoubleRvTime"));
}

}  // namespace
}  // namespace winery
