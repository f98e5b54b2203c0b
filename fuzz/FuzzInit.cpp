// The start of every fuzz target: the readers' refusals go unlogged (they would drown the fuzzer's
// output and slow it down), and local times are read in one fixed zone with daylight-saving time.
#include <spdlog/spdlog.h>

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    spdlog::set_level(spdlog::level::off);
    setenv("TZ", "America/New_York", 1);
    return 0;
}
