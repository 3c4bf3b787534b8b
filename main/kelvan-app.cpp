// kelvan-app: the Kelvan companion app. Its scenes are not built yet, so for now it only
// says what it is and exits.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::puts("usage: kelvan-app");
            return 0;
        }
    }
    std::puts("kelvan-app: the Kelvan companion app (engine and toy protocol only; "
              "the app's scenes are not built yet).");
    return 0;
}
