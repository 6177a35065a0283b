#include "environment/exe_folder.h"
#include "environment/path_buffer.h"
#include "environment/user_folders.h"

#include <gtest/gtest.h>

TEST(Paths, TheParentFolderKeepsItsRoot)
{
    const std::pair<const wchar_t*, std::wstring> cases[] = {
        {LR"(C:\a\b\launcher.exe)", LR"(C:\a\b)"},
        {LR"(C:\launcher.exe)", LR"(C:\)"},
        {LR"(C:\)", LR"(C:\)"},
        {LR"(C:\a\b\)", LR"(C:\a\b)"},
        {LR"(C:\a\\b)", LR"(C:\a)"},
        {L"C:/a/b.exe", L"C:/a"},
        {L"C:a", L"C:"},
        {L"launcher.exe", L""},
        {L"", L""},
        {LR"(\\server\share\a.exe)", LR"(\\server\share)"},
        {LR"(\\server\share)", LR"(\\server\)"},
        {LR"(\\server)", LR"(\\server)"},
    };
    for (const auto& [path, parent] : cases)
        EXPECT_EQ(get_parent_folder(path), parent);
}

TEST(Paths, APathLongerThanTheBufferIsNotCut)
{
    const std::wstring path = LR"(C:\)" + std::wstring(5000, L'a');
    EXPECT_EQ(get_full_path(path.c_str()), path);
}

TEST(Paths, EachTemporaryFileIsNewAndEmpty)
{
    const std::filesystem::path files[] = {get_temp_file_name(), get_temp_file_name()};
    EXPECT_NE(files[0], files[1]);
    for (const auto& file : files) {
        EXPECT_EQ(file, std::filesystem::temp_directory_path() / file.filename());
        EXPECT_EQ(std::filesystem::file_size(file), 0U);
        std::filesystem::remove(file);
    }
}
