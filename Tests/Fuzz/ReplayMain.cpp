// Runs a fuzz target over files without libFuzzer: each file given, and each
// regular file of each directory given, goes once through
// LLVMFuzzerTestOneInput. The corpus tests run every build's fuzz targets this
// way, so every input that ever found a fault keeps being checked.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
// Optional in a target, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

// The files to run, in a stable order: a directory's files sorted by name.
bool CollectInputs(const char* argument, std::vector<fs::path>* inputs) {
    std::error_code error;
    const fs::path path(argument);
    if (fs::is_directory(path, error)) {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(path, error)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
        if (error) {
            std::fprintf(stderr, "replay: cannot read %s: %s\n", argument, error.message().c_str());
            return false;
        }
        std::sort(files.begin(), files.end());
        inputs->insert(inputs->end(), files.begin(), files.end());
        return true;
    }
    if (fs::is_regular_file(path, error)) {
        inputs->push_back(path);
        return true;
    }
    std::fprintf(stderr, "replay: %s is neither a file nor a directory\n", argument);
    return false;
}

bool ReadWhole(const fs::path& path, std::vector<uint8_t>* bytes) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return false;
    bytes->assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
    return !stream.bad();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE|DIRECTORY...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);

    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        if (!CollectInputs(argv[i], &inputs)) return 2;
    }
    // An empty corpus would make the test pass while checking nothing.
    if (inputs.empty()) {
        std::fprintf(stderr, "replay: no input files\n");
        return 2;
    }
    for (const fs::path& input : inputs) {
        std::vector<uint8_t> bytes;
        if (!ReadWhole(input, &bytes)) {
            std::fprintf(stderr, "replay: cannot read %s\n", input.c_str());
            return 2;
        }
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", input.c_str(), bytes.size());
        // A heap block of exactly the input's size (never NULL, even when empty),
        // so AddressSanitizer catches a read past its end.
        std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), exact.get());
        LLVMFuzzerTestOneInput(exact.get(), bytes.size());
    }
    std::fprintf(stderr, "replay: %zu inputs ran\n", inputs.size());
    return 0;
}
