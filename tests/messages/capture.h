// Captures everything the message printer writes, with a fixed clock in UTC.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "common/messages.h"

namespace msgtest {

inline std::time_t g_fixedTime = 1700000000;  // Tue Nov 14 22:13:20 2023 UTC
inline std::time_t fixedClock() { return g_fixedTime; }

class PrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC0", 1);
        tzset();
        g_fixedTime = 1700000000;
        out_ = open_memstream(&buf_, &len_);
        ASSERT_NE(out_, nullptr);
        msg::setOutput(out_);
        msg::setClock(&fixedClock);
    }
    void TearDown() override {
        msg::setOutput(nullptr);
        msg::setClock(nullptr);
        msg::installMessages(nullptr);
        std::fclose(out_);
        std::free(buf_);
    }
    // Everything printed so far.
    std::string text() {
        std::fflush(out_);
        return std::string(buf_, len_);
    }
    // Everything printed so far, then forgets it.
    std::string take() {
        std::string s = text();
        std::fclose(out_);
        std::free(buf_);
        buf_ = nullptr;
        len_ = 0;
        out_ = open_memstream(&buf_, &len_);
        msg::setOutput(out_);
        return s;
    }

private:
    std::FILE* out_ = nullptr;
    char* buf_ = nullptr;
    std::size_t len_ = 0;
};

}  // namespace msgtest
