// Stands in for libFuzzer: gives every file of a folder to the fuzz target once.

#include "fuzz_input.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " FOLDER\n";
        return EXIT_FAILURE;
    }

    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        std::cerr << entry.path().filename().string() << '\n';
        std::ifstream file(entry.path(), std::ios::binary);
        std::vector<std::uint8_t> input(std::istreambuf_iterator<char>(file), {});
        input.shrink_to_fit(); // so that the address sanitizer sees a read past the end
        LLVMFuzzerTestOneInput(input.data(), input.size());
        ++replayed;
    }
    return replayed > 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
