/*
 * Checks that a message box becomes one line on standard error, in UTF-8, when dialogs are
 * disabled.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/cp1251.h"
#include "common/msgbox.h"

TEST(MessageBox, NoDialogsSendsTextToStandardError) {
  ::setenv("VEXTREL_NO_DIALOGS", "1", 1);
  ASSERT_TRUE(orv::DialogsDisabled());
  ::testing::internal::CaptureStderr();
  orv::ShowMessageBox("Error", orv::Utf8ToCp1251("Файл не найден"));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "Error: Файл не найден\n");
  ::setenv("VEXTREL_NO_DIALOGS", "0", 1);
  // The value "0" enables dialogs again, so the variable is read anew on this call.
  EXPECT_FALSE(orv::DialogsDisabled());
  ::setenv("VEXTREL_NO_DIALOGS", "1", 1);
}
