#pragma once
// The replies of a flood, per step (the path asked), by how each ended: the envelope's Code
// of an HTTP 200 reply, another HTTP status (either marked when the shop cut the request
// short before it answered), a reset, a connection ended without a reply, a reply that
// never came, no connection. Each thread keeps its own; they are added up at
// the end.

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "LoopbackHttp.h"

namespace floodtally {

// How a reply ended, in the order printed: Codes, statuses, then the failures.
enum class Kind { Code, Status, NoCode, Reset, Closed, TimedOut, NoConnection };

// The kind, its Code or status, and whether the shop cut the request short before its reply.
using Outcome = std::tuple<Kind, int, bool>;

inline Outcome outcomeOf(const loopbackhttp::Reply& reply) {
    using loopbackhttp::Ending;
    switch (reply.ending) {
        case Ending::Answered:
            if (reply.status != 200) return {Kind::Status, reply.status, reply.cutShort};
            return reply.code ? Outcome{Kind::Code, *reply.code, reply.cutShort} : Outcome{Kind::NoCode, 0, reply.cutShort};
        case Ending::Reset: return {Kind::Reset, 0, false};
        case Ending::Closed: return {Kind::Closed, 0, false};
        case Ending::TimedOut: return {Kind::TimedOut, 0, false};
        case Ending::NoConnection: return {Kind::NoConnection, 0, false};
    }
    return {Kind::Closed, 0, false};
}

inline std::string label(const Outcome& outcome) {
    auto [kind, number, cutShort] = outcome;
    const std::string cut = cutShort ? " (request cut short)" : "";
    switch (kind) {
        case Kind::Code: return "Code " + std::to_string(number) + cut;
        case Kind::Status: return "HTTP " + std::to_string(number) + cut;
        case Kind::NoCode: return "HTTP 200 without a Code" + cut;
        case Kind::Reset: return "reset";
        case Kind::Closed: return "ended without a reply";
        case Kind::TimedOut: return "no reply in time";
        case Kind::NoConnection: return "no connection";
    }
    return "?";
}

// 12345 -> "12,345".
inline std::string grouped(long long value) {
    auto digits = std::to_string(value < 0 ? -value : value);
    for (int at = int(digits.size()) - 3; at > 0; at -= 3) digits.insert(std::size_t(at), ",");
    return (value < 0 ? "-" : "") + digits;
}

class Tally {
public:
    void count(const std::string& step, const loopbackhttp::Reply& reply) { ++stepOf(step)[outcomeOf(reply)]; }

    void add(const Tally& other) {
        for (auto& [step, outcomes] : other.steps_)
            for (auto& [outcome, count] : outcomes) stepOf(step)[outcome] += count;
    }

    // The replies to the step that carried the Code, whether or not the request was cut short.
    long withCode(const std::string& step, int code) const {
        long count = 0;
        for (auto& [name, outcomes] : steps_)
            if (name == step)
                for (auto& [outcome, n] : outcomes)
                    if (std::get<0>(outcome) == Kind::Code && std::get<1>(outcome) == code) count += n;
        return count;
    }

    // "Order/OrderSubmitV2: 8,054 (671 a second): Code 200 8,054" a line each.
    void print(double seconds) const {
        for (auto& [step, outcomes] : steps_) {
            long total = 0;
            for (auto& entry : outcomes) total += entry.second;
            std::printf("  %s: %s sent (%.0f a second):", step.c_str(), grouped(total).c_str(),
                        seconds > 0 ? double(total) / seconds : 0.0);
            const char* separator = " ";
            for (auto& [outcome, count] : outcomes) {
                std::printf("%s%s %s", separator, label(outcome).c_str(), grouped(count).c_str());
                separator = ", ";
            }
            std::printf("\n");
        }
    }

    // "Order/OrderSubmitV2 Code 200 8,054, Code 521 3" for a table's cell.
    std::string brief() const {
        std::string text;
        for (auto& [step, outcomes] : steps_) {
            if (!text.empty()) text += "; ";
            text += step + " ";
            bool first = true;
            for (auto& [outcome, count] : outcomes) {
                text += (first ? "" : ", ") + label(outcome) + " " + grouped(count);
                first = false;
            }
        }
        return text.empty() ? "nothing sent" : text;
    }

private:
    std::map<Outcome, long>& stepOf(const std::string& step) {
        for (auto& entry : steps_)
            if (entry.first == step) return entry.second;
        return steps_.emplace_back(step, std::map<Outcome, long>{}).second;
    }

    std::vector<std::pair<std::string, std::map<Outcome, long>>> steps_;  // in the order first asked
};

}  // namespace floodtally
