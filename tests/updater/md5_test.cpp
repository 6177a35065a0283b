#include "updater/md5.h"

#include "tests/support/scratch_folder.h"

#include <gtest/gtest.h>

TEST(Md5, FilesGiveTheDigestsOfTheRfcAndOfMd5sum)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {std::string(55, '\xFF'), "fd696aa639acaba9ce0e0964028fbe81"},
        {std::string(56, '\xFF'), "74444b7e7b01632f3277365c8ca35ec2"},
        {std::string(63, '\xFF'), "2e8381ef75aa4df05c31143466ecc2a8"},
        {std::string(64, '\xFF'), "aabd2b2a451504e119a243d8e775fdad"},
        {std::string(65, '\xFF'), "e7c92069c5ba53314b59f78132a80105"},
        {std::string(70000, '\xFF'), "596e82f5f7f35f9cec3a89a5ba415cb3"},
        {"\r\n\x1A\n", "4a4a88ab67466f5932a590b45c67f8ff"},
    };
    const scratch_folder folder;
    for (const auto& [content, digest] : cases)
        EXPECT_EQ(md5_of_file(folder.write(L"文件", content).c_str()), digest) << content.size() << " bytes";
}

TEST(Md5, WhatCannotBeOpenedGivesNoDigest)
{
    const scratch_folder folder;
    EXPECT_EQ(md5_of_file((folder.path / L"missing").c_str()), "");
    EXPECT_EQ(md5_of_file(folder.path.c_str()), "");
}

TEST(Md5, TheDigestDoesNotDependOnHowTheBytesAreSplit)
{
    std::string message;
    for (int i = 0; i < 1000; ++i)
        message += static_cast<char>(i % 251);
    const md5_digest expected = {0xa2, 0x4f, 0x1e, 0x3e, 0xf6, 0x69, 0x50, 0xe1,
                                 0x32, 0x7f, 0x21, 0x0e, 0x39, 0x97, 0xba, 0x2c};

    for (const size_t size : {1, 7, 63, 64, 65, 200, 1000}) {
        md5_context context;
        md5_init(context);
        for (size_t at = 0; at < message.size(); at += size)
            md5_update(context, &message[at], static_cast<uint32_t>(std::min(size, message.size() - at)));
        md5_digest digest;
        md5_final(digest, context);
        EXPECT_EQ(digest, expected) << "pieces of " << size;
    }
}
