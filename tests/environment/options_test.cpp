#include "environment/options.h"

#include <gtest/gtest.h>

TEST(Options, KeepsTheFirstOfEachArgumentThatHasExactlyAKeyAndAValue)
{
    read_options({LR"(C:\x=y\launcher.exe)", L"noupdate=0", L"noupdate=1", L"Debug=1", L"title=a b", L"k=v=", L"==",
                  L"=v", L"empty=", L"a=b=c", L"d==e", L"bare", L"=", L""});

    const std::map<std::wstring, std::wstring> expected = {{LR"(C:\x)", LR"(y\launcher.exe)"},
                                                           {L"noupdate", L"0"},
                                                           {L"Debug", L"1"},
                                                           {L"title", L"a b"},
                                                           {L"k", L"v"},
                                                           {L"", L""}};
    EXPECT_EQ(command_line_options, expected);
    EXPECT_TRUE(option_is_true(L"Debug"));
    EXPECT_FALSE(option_is_true(L"debug"));
}

TEST(Options, SplitsAtTheWholeDelimiter)
{
    using pieces = std::vector<std::wstring>;
    EXPECT_EQ(split(L"::a:b::::c::", L"::"), (pieces{L"", L"a:b", L"", L"c"}));
    EXPECT_EQ(split(L"a", L""), pieces{});
}

TEST(Options, OnlyOneAndLowerCaseTrueReadAsTrue)
{
    for (const auto* value : {L"1", L"01", L"+1", L"1abc", L"1.5", L"true", L"truex", L" 1", L" true", L"2true"})
        EXPECT_TRUE(to_bool(value)) << testing::PrintToString(value);
    for (const auto* value :
         {L"0", L"-0", L"10", L"2", L"-1", L"", L"false", L"TRUE", L"True", L"yes", L"tru", L"0true"})
        EXPECT_FALSE(to_bool(value)) << testing::PrintToString(value);
}
