/*
 * Checks that the install report is tied to the stored "install" value: CheckInstall reports and
 * stores 1 when there is none, and stays silent while one is there.
 */
#include "core/SaveManager.h"

#include "services/ServicesFixture.h"

#include <gtest/gtest.h>

namespace {

class CheckInstallTest : public ServicesFixture {};

TEST_F(CheckInstallTest, TheInstallIsReportedOnceAndAgainAfterTheStoreIsErased) {
  SaveManager::CheckInstall();
  SaveManager::CheckInstall();
  EXPECT_EQ(Reports("SendActJsonDataEvent"), (std::vector<std::vector<std::string>>{{"install"}}));
  EXPECT_EQ(SaveManager::LoadInt("install"), 1);

  // Erasing the store removes the mark, so the count goes from one report to two.
  SaveManager::DeleteAll();
  SaveManager::CheckInstall();
  EXPECT_EQ(Reports("SendActJsonDataEvent").size(), 2u);
}

TEST_F(CheckInstallTest, AnyStoredNonZeroValueCountsAsInstalled) {
  SaveManager::Save("install", int32_t{7});
  SaveManager::CheckInstall();
  EXPECT_TRUE(Reports("SendActJsonDataEvent").empty());
}

}  // namespace
