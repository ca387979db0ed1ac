#pragma once
// The machine's load average as /proc/loadavg gives it (1, 5 and 15 minutes), printed beside
// a benchmark's figures so that a reader can tell a busy run from a quiet one.

#include <cstdio>
#include <fstream>
#include <string>

inline std::string loadAverage() {
    std::ifstream file("/proc/loadavg");
    double one = 0, five = 0, fifteen = 0;
    file >> one >> five >> fifteen;
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f %.2f", one, five, fifteen);
    return text;
}
