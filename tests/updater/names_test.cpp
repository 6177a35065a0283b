#include "updater/entry_target.h"
#include "updater/utf8.h"

#include <gmock/gmock.h>

using namespace std::string_literals;

TEST(Names, Utf8IsDecodedWholeOrRefused)
{
    EXPECT_EQ(utf8_to_wide(nullptr, 0), L"");
    EXPECT_EQ(utf8_to_wide("a\xE4\xB8\xAD\xF0\x9F\x98\x80", std::string::npos), L"a\x4E2D\xD83D\xDE00");
    EXPECT_EQ(utf8_to_wide("\xED\x9F\xBF\xEE\x80\x80", 6), L"\xD7FF\xE000"); // on either side of the surrogates
    EXPECT_EQ(utf8_to_wide("abc", 2), L"ab");
    for (const char* text : {"\x80", "\xE4z", "\xF4\x90\x80\x80", "a\xE4\xB8", "\xF0", "\xC0\xAE", "\xED\xB3\x96",
                             "\xED\xA0\xBD\xED\xB8\x80"}) {
        EXPECT_THAT([=] { utf8_to_wide(text, std::string::npos); },
                    testing::ThrowsMessage<std::range_error>(testing::StrEq("bad conversion")))
            << testing::PrintToString(text);
    }
}

TEST(Names, AnEntryLandsBelowItsFolder)
{
    EXPECT_EQ(get_entry_target(LR"(C:\app)", R"(a/b\c..dll)")->native(), LR"(C:\app\a\b\c..dll)");
    EXPECT_EQ(get_entry_target(LR"(C:\app)", R"(..a\a.b\c)")->native(), LR"(C:\app\..a\a.b\c)");
    EXPECT_EQ(get_entry_target(LR"(C:\)", "./a.dll")->native(), LR"(C:\a.dll)");
    EXPECT_EQ(get_entry_target(LR"(\\server\share)", "a.dll")->native(), LR"(\\server\share\a.dll)");
}

TEST(Names, AnEntryThatCouldLandElsewhereIsSkipped)
{
    for (const auto& name :
         {R"(C:\app\a)"s, "C:a"s, "/a"s, R"(\a)"s, R"(\\server\share\a)"s, "../a"s, R"(a\..\b)"s, ".."s, ".. "s, "."s,
          ""s, "..\0/a"s, "a\0b"s, "NUL"s, "sub/com1.dll"s, R"(...\x)"s, "a/.. /x"s, "a/ /x"s, "a/. ."s})
        EXPECT_FALSE(get_entry_target(LR"(C:\app)", name)) << testing::PrintToString(name);
}
