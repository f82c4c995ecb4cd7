#include "BenchArgs.h"

#include <cstring>

namespace benchsupport {
namespace {

// Takes every `name` out of the arguments (with the word after it when `value` is given);
// true when there was one.
bool take(int& argc, char** argv, const char* name, std::string* value) {
    bool found = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        found = true;
        if (value && i + 1 < argc) *value = argv[++i];
    }
    argc = kept;
    return found;
}

}  // namespace

bool takeFlag(int& argc, char** argv, const char* flag) { return take(argc, argv, flag, nullptr); }

std::string takeValue(int& argc, char** argv, const char* option) {
    std::string value;
    take(argc, argv, option, &value);
    return value;
}

}  // namespace benchsupport
