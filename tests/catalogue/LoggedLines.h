#pragma once
// The lines the app logs while a test runs, kept instead of written to stderr: how many say
// something, and all of them (each cut short) to print when a count is off.

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/Log.h"

class LoggedLines {
public:
    LoggedLines() {
        setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LoggedLines() { setLogSink({}); }
    LoggedLines(const LoggedLines&) = delete;
    LoggedLines& operator=(const LoggedLines&) = delete;

    int with(const std::string& part) const {
        return int(std::count_if(lines.begin(), lines.end(),
                                 [&](const std::string& line) { return line.find(part) != std::string::npos; }));
    }
    std::string all() const {
        std::string text;
        for (auto& line : lines) text += line.substr(0, 300) + "\n";
        return text;
    }

    std::vector<std::string> lines;
};
