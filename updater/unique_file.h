#pragma once

#include <cstdio>
#include <memory>

struct file_closer {
    void operator()(FILE* file) const noexcept { std::fclose(file); }
};
using unique_file = std::unique_ptr<FILE, file_closer>;
