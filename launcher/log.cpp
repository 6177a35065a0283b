#include "launcher/log.h"

#include "environment/user_folders.h"

#include <fmt/xchar.h>
#include <spdlog/sinks/daily_file_sink.h>

namespace {

std::shared_ptr<spdlog::logger> logger_instance;

} // namespace

std::shared_ptr<spdlog::logger> get_logger()
{
    if (!logger_instance)
        logger_instance = spdlog::daily_logger_mt("Tandril", get_log_file_path(), /*hour=*/0, /*minute=*/0,
                                                  /*truncate=*/false);
    return logger_instance;
}
