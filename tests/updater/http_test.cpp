#include "updater/http.h"

#include "tests/support/import_patch.h"
#include "tests/support/scratch_folder.h"
#include "updater/download_item.h"

#include <gmock/gmock.h>
#include <io.h>
#include <winsock2.h>

#include <future>

using testing::StrEq;
using testing::ThrowsMessage;

namespace {

/// Answers one request on loopback with the given bytes, and hangs up.
class canned_server {
public:
    explicit canned_server(const std::string& response)
    {
        WSADATA winsock;
        WSAStartup(MAKEWORD(2, 2), &winsock);
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        int size = sizeof address;
        bind(listener, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size);
        listen(listener, 1);
        host = "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        url = "http://" + host + "/file";
        request = std::async(std::launch::async, &canned_server::answer, this, response);
    }
    ~canned_server() { closesocket(listener); }

    std::string host;
    std::string url;
    std::future<std::string> request;

private:
    std::string answer(const std::string& response) const
    {
        const SOCKET connection = accept(listener, nullptr, nullptr);
        std::string text;
        for (char byte = 0; !text.ends_with("\r\n\r\n") && recv(connection, &byte, 1, 0) == 1;)
            text += byte;
        send(connection, response.data(), static_cast<int>(response.size()), 0);
        closesocket(connection);
        return text;
    }

    SOCKET listener;
};

using progress = std::pair<int, int>;

void keep_progress(int total, int received, void* user)
{
    *static_cast<progress*>(user) = {total, received};
}

const std::string ok = "HTTP/1.1 200 OK\r\n";

} // namespace

TEST(Http, OnlyAWholeBodyWithStatus200Succeeds)
{
    const struct {
        std::string response;
        bool result;
        std::string body;
        progress last;
    } cases[] = {
        {ok + "content-length:  4\r\n\r\na\r\nb", true, "a\r\nb", {4, 4}},
        {ok + "Content-Length: 0\r\n\r\n", true, "", {-1, -1}},
        {ok + "Transfer-Encoding: chunked\r\n\r\n2\r\nab\r\n1\r\nc\r\n0\r\n\r\n", true, "abc", {0, 3}},
        {"HTTP/1.0 200 OK\n\nabc", true, "abc", {0, 3}},
        {ok + "Content-Length: 9\r\n\r\nabc", false, "abc", {9, 3}},
        {ok + "Content-Length: 2147483648\r\n\r\nabc", false, "abc", {0, 3}},
        {"HTTP/1.1 404 Not Found\r\nContent-Length: 2\r\n\r\nno", false, "no", {2, 2}},
        {"HTTP/1.1 301 Moved\r\nLocation: /file\r\nContent-Length: 0\r\n\r\n", false, "", {-1, -1}},
        {"", false, "", {-1, -1}},
    };
    const scratch_folder folder;
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.response);
        std::string body = "before ";
        std::string signature = "old";
        progress last{-1, -1};
        EXPECT_EQ(http_get_string(canned_server(expected.response).url, &body, keep_progress, &last, &signature),
                  expected.result);
        EXPECT_EQ(body, "before " + expected.body);
        EXPECT_EQ(signature, "");
        EXPECT_EQ(last, expected.last);

        EXPECT_EQ(
            http_download_file(canned_server(expected.response).url, folder.path / LR"(new\file)", nullptr, nullptr),
            expected.result);
        EXPECT_EQ(folder.read(LR"(new\file)"), expected.body);
    }
}

TEST(Http, SendsABareRequestAndTakesTheFirstSignature)
{
    canned_server server(ok + "X-Signatures: no\r\nx-signature: \t a b \t\r\nX-Signature: second\r\n\r\n");
    std::string body;
    std::string signature;
    EXPECT_TRUE(http_get_string(server.url, &body, nullptr, nullptr, &signature));
    EXPECT_EQ(signature, "a b");
    EXPECT_EQ(server.request.get(), "GET /file HTTP/1.1\r\nHost: " + server.host +
                                        "\r\nAccept: */*\r\nAccept-Encoding: deflate, gzip\r\n\r\n");
}

TEST(Http, ABodyThatCannotBeStoredFailsTheTransferAndLeavesNoFile)
{
    const std::string response = ok + "\r\nabc";
    std::string body;
    std::string signature;
    const progress_callback out_of_memory = [](int, int, void*) { throw std::bad_alloc(); };
    EXPECT_FALSE(http_get_string(canned_server(response).url, &body, out_of_memory, nullptr, &signature));

    const scratch_folder folder;
    const auto expect_no_file = [&](const char* function, auto failing) {
        SCOPED_TRACE(function);
        const ImportPatch patch(nullptr, function, failing);
        EXPECT_FALSE(http_download_file(canned_server(response).url, folder.path / L"file", nullptr, nullptr));
        EXPECT_FALSE(std::filesystem::exists(folder.path / L"file"));
    };
    expect_no_file(
        "fflush", +[](FILE*) { return EOF; });
    expect_no_file(
        "fclose", +[](FILE* file) {
            _close(_fileno(file));
            return EOF;
        });
}

TEST(Http, AFileMayLieInTheRootOfADrive)
{
    const std::wstring file = LR"(C:\download.tmp)";
    EXPECT_TRUE(http_download_file(canned_server(ok + "\r\nabc").url, file, nullptr, nullptr));
    EXPECT_TRUE(std::filesystem::remove(file));
}

TEST(Http, AFilesFoldersAreMadeBelowAnExtendedLengthRoot)
{
    const std::wstring folder = LR"(C:\download-)" + std::to_wstring(GetCurrentProcessId());
    EXPECT_TRUE(
        http_download_file(canned_server(ok + "\r\nabc").url, LR"(\\?\)" + folder + LR"(\new\file)", nullptr, nullptr));
    EXPECT_EQ(std::filesystem::remove_all(folder), 3U);
}

TEST(Http, AFileThatCannotBePreparedThrows)
{
    const scratch_folder folder;
    const auto download_to = [](const std::filesystem::path& path) {
        return [=] { return http_download_file("http://127.0.0.1/", path, nullptr, nullptr); };
    };
    EXPECT_THAT(download_to(folder.path), ThrowsMessage<std::exception>(StrEq("can not open file")));
    EXPECT_THAT(download_to(folder.write(L"file") / L"sub" / L"x"),
                testing::Throws<std::filesystem::filesystem_error>());
}

TEST(DownloadItem, IsSignalledAtTheAnnouncedLengthAndFailsWithoutAnEvent)
{
    const auto item = make_download_item();
    on_download_progress(100, 50, &item->event);
    EXPECT_EQ(WaitForSingleObject(item->event, 0), WAIT_TIMEOUT);
    on_download_progress(100, 100, &item->event);
    EXPECT_EQ(WaitForSingleObject(item->event, 0), WAIT_OBJECT_0);

    CloseHandle(std::exchange(item->event, nullptr));
    EXPECT_THAT([&] { wait_for_completion(*item); },
                ThrowsMessage<std::exception>(StrEq("wait download completed error")));
}
