// tarvelo_manpage FILE: writes the manual page tarvelo(6), made from the runner's option table.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/Options.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tarvelo_manpage FILE\n");
        return 2;
    }
    const std::filesystem::path path = argv[1];
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::trunc);
    out << Options::ManualPage();
    out.close();
    if (!out) {
        std::fprintf(stderr, "tarvelo_manpage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
