#include "updater/folder_listing.h"

#include "tests/support/scratch_folder.h"

#include <gmock/gmock.h>

TEST(FolderListing, AppendsFilesAtAnyDepthAsRelativeUtf8)
{
    const scratch_folder folder;
    for (const auto* name : {L"a.dll", LR"(sub\deep\中.dll)", L" leading", L"trailing\x3000"})
        folder.write(name);
    std::filesystem::create_directory(folder.path / L"empty");

    std::vector<std::string> listing = {"earlier"};
    list_files(folder.path, listing);
    list_files(folder.path / L"missing", listing);

    EXPECT_THAT(listing, testing::UnorderedElementsAre("earlier", "a.dll", "sub\\deep\\\xE4\xB8\xAD.dll", " leading",
                                                       "trailing"));
}
