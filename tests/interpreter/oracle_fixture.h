// Runs one C program two ways in a scratch folder: built by gcc for the
// 32-bit target (run directly, or under qemu-i386 where the kernel cannot
// run 32-bit programs) and translated by torvin and melvat and run by
// `cdfgtool run`. Standard output and exit status are compared.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/translator/melvat_fixture.h"

namespace oracle {

struct Execution {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = 0;
};

class Oracle : public melvat_test::ScratchDir {
 protected:
  // Runs a shell command in the scratch folder, keeping the two streams apart.
  Execution shell(const std::string& command) {
    Execution run;
    const std::string full = "cd '" + path("") + "' && " + command + " 2> stderr.txt";
    std::FILE* pipe = popen(full.c_str(), "r");
    if (pipe == nullptr) {
      ADD_FAILURE() << "cannot run " << command;
      return run;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1000;
    run.err = read("stderr.txt");
    return run;
  }

  std::string read(const std::string& name) {
    std::FILE* f = std::fopen(path(name).c_str(), "rb");
    if (f == nullptr) return "";
    std::string text;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
  }

  // gcc's 32-bit build of prog.c, run; the test is skipped when this
  // machine can neither build nor run such a program.
  Execution gccRun(const std::string& flags = "") {
    Execution built = shell("gcc -m32 -w -O0 " + flags + " -o prog32 prog.c -lm");
    if (built.status != 0) {
      ADD_FAILURE() << "gcc -m32 cannot build the program:\n" << built.err;
      return built;
    }
    Execution direct = shell("./prog32");
    if (direct.status != 126 && direct.err.find("Exec format error") == std::string::npos) return direct;
    return shell("qemu-i386 ./prog32");
  }

  // torvin, melvat and `cdfgtool run` on prog.c.
  Execution graphRun(const std::string& torvinFlags = "") {
    Execution t = shell(std::string(TORVIN_PATH) + " -notitle " + torvinFlags + " prog.c");
    if (t.status != 0) {
      ADD_FAILURE() << "torvin refused the program:\n" << t.out << t.err;
      return t;
    }
    Execution m = shell(std::string(MELVAT_PATH) + " -notitle");
    if (m.status != 0) {
      ADD_FAILURE() << "melvat refused the program:\n" << m.out << m.err;
      return m;
    }
    return shell(std::string(CDFGTOOL_PATH) + " run");
  }

  // The program prints and ends alike both ways.
  void sameAsGcc(const std::string& source, const std::string& gccFlags = "", const std::string& torvinFlags = "") {
    write("prog.c", source);
    Execution expected = gccRun(gccFlags);
    if (HasFailure()) return;
    Execution got = graphRun(torvinFlags);
    if (HasFailure()) return;
    EXPECT_EQ(got.out, expected.out) << source << "\n" << got.err;
    EXPECT_EQ(got.status, expected.status) << source << "\n" << got.err;
  }
};

}  // namespace oracle
