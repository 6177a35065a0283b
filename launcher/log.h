#pragma once

#include <spdlog/logger.h>

#include <memory>

/// The launcher's one logger, which appends to the day's file. Made by the first call, which throws
/// spdlog::spdlog_ex when that file cannot be opened. Nothing reaches the file until the caller flushes.
std::shared_ptr<spdlog::logger> get_logger();
