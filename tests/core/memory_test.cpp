#include "core/memory.h"

#include <gtest/gtest.h>

#include <barrier>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <malloc.h>

namespace {

// The resident kilobytes of the mapping that begins at `start`, or -1 when none does.
long residentKB(std::uintptr_t start)
{
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        if (std::sscanf(line.c_str(), "%" SCNxPTR "-%" SCNxPTR " ", &from, &to) == 2) {
            inside = from == start;
            continue;
        }
        if (inside && line.starts_with("Rss:"))
            return std::atol(line.c_str() + 4);
    }
    return -1;
}

// A start's reads in small: a few threads at once, each filling a heap of its own with a large
// buffer and many small blocks, then letting go of all of it. Returns where each heap begins:
// glibc keeps a worker thread's heap in a mapping of its own, aligned to 64 MB.
std::vector<std::uintptr_t> readOnThreads(int threads)
{
    std::vector<std::uintptr_t> heaps(size_t(threads), 0);
    std::barrier together(threads);
    std::vector<std::thread> running;
    for (int thread = 0; thread < threads; ++thread) {
        running.emplace_back([&heaps, &together, thread] {
            constexpr size_t bufferSize = 100'000;
            constexpr size_t blockSize = 4'000;
            char* buffer = static_cast<char*>(std::malloc(bufferSize));
            std::memset(buffer, 1, bufferSize);
            std::vector<char*> blocks(256);
            for (char*& block : blocks) {
                block = static_cast<char*>(std::malloc(blockSize));
                std::memset(block, 1, blockSize);
            }
            heaps[size_t(thread)] = reinterpret_cast<std::uintptr_t>(buffer) & ~((std::uintptr_t(64) << 20) - 1);
            // Each thread keeps its heap until all have one, so no two share.
            together.arrive_and_wait();
            for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
                std::free(*block);
            std::free(buffer);
        });
    }
    for (std::thread& each : running)
        each.join();
    return heaps;
}

} // namespace

// A worker heap's free top is given back once its blocks are: with dozens of pool threads at a
// start, tops kept for later came to more than a megabyte that never went back.
TEST(MemoryTest, WorkerHeapsGiveBackWhatTheirThreadsLetGoOf)
{
    Memory::keepHeapsLean();
    const std::vector<std::uintptr_t> heaps = readOnThreads(4);
    malloc_trim(0);
    for (const std::uintptr_t heap : heaps) {
        const long resident = residentKB(heap);
        ASSERT_GE(resident, 0) << "no heap mapping begins at " << std::hex << heap;
        EXPECT_LE(resident, 32) << "a heap of 1.1 MB freed whole still holds " << resident << " kB";
    }
}
