// Throughput of the CDFG library: build a graph of N nodes with five
// attributes each, write it as a CDFG file, read it back and dump it.
//
//     bench_cdfg [N]        (default 1000000)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "cdfg/cdfg.h"

namespace {

using Clock = std::chrono::steady_clock;

// A step too short for the clock to measure reports a rate of 0 instead of dividing by zero.
// Callers take a new start after each report, so the printing is not charged to the next step.
void report(const char* step, unsigned long n, Clock::time_point start) {
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    double rate = seconds > 0 ? n / seconds : 0.0;
    std::printf("cdfg %-6s N=%lu  %.3f s  %.0f nodes/s\n", step, n, seconds, rate);
}

}  // namespace

int main(int argc, char** argv) {
    unsigned long n = 1000000;
    if (argc > 1) {
        char* end = nullptr;
        n = std::strtoul(argv[1], &end, 10);
        // Parsing has to reach the end of the argument, so "12x" is refused at the x. An empty
        // argument leaves n at 0, and "-1" wraps to a huge value above the upper limit.
        if (!end || *end != '\0' || n == 0 || n > 100000000) {
            std::fprintf(stderr, "usage: %s [node count, 1 to 100000000]\n", argv[0]);
            return 1;
        }
    }
    auto dir = std::filesystem::temp_directory_path();
    // The process id keeps runs at the same time from sharing files.
    std::string stem = "bench_cdfg_" + std::to_string(::getpid());
    std::string cdfg_path = (dir / (stem + ".cdfg")).string();
    std::string dump_path = (dir / (stem + ".txt")).string();

    auto start = Clock::now();
    cdfg::Graph graph;
    cdfg::ChainBuilder chain(graph);
    char name[32];
    for (unsigned long i = 0; i < n; ++i) {
        cdfg::NodeId id = graph.create_node(cdfg::CFG_DECLARE);
        // Names repeat after var4095, so a large graph holds many equal strings.
        std::snprintf(name, sizeof name, "var%lu", i % 4096);
        graph.set_int(id, cdfg::CfgDecl_KIND, cdfg::DECL_VAR);
        graph.set_string(id, cdfg::CfgDecl_NAME, name);
        graph.set_longlong(id, cdfg::CfgDecl_VALUE, static_cast<long long>(i) * 3);
        graph.set_float(id, cdfg::CfgDecl_BITEXP, i * 0.5);
        // Refers to the id just before this one; id 1 has none and gets 0.
        graph.set_node(id, cdfg::CfgDecl_FIRSTUSE, id > 1 ? id - 1 : 0);
        graph.set_position(id, "bench.c", static_cast<int>(i % 100000) + 1, 1);
        if (chain.append(id) != 0) {
            std::fprintf(stderr, "bench_cdfg: building the chain failed\n");
            return 1;
        }
    }
    report("build", n, start);

    start = Clock::now();
    if (cdfg::write_file(graph, cdfg_path) != 0) {
        std::fprintf(stderr, "bench_cdfg: cannot write %s\n", cdfg_path.c_str());
        return 1;
    }
    report("write", n, start);

    start = Clock::now();
    cdfg::ReadError error;
    auto back = cdfg::read_file(cdfg_path, &error);
    // The reader takes an end between two records as a normal end, so a file that lost whole
    // records at its tail shows up only in the node count.
    if (!back || back->node_count() != n) {
        std::fprintf(stderr, "bench_cdfg: reading back failed: %s\n", cdfg::describe(error).c_str());
        return 1;
    }
    report("read", n, start);

    start = Clock::now();
    if (cdfg::write_dump(*back, dump_path) != 0) {
        std::fprintf(stderr, "bench_cdfg: cannot write %s\n", dump_path.c_str());
        return 1;
    }
    report("dump", n, start);

    // The error code overloads do not throw, so a failed removal does not change the exit status.
    std::error_code ec;
    std::filesystem::remove(cdfg_path, ec);
    std::filesystem::remove(dump_path, ec);
    return 0;
}
