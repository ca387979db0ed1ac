#pragma once
// Waiting connections in the order in which they give way when room is needed: those already
// answered, which only wait for their client to finish before they close, first; then those
// that have sent nothing of their next request; then those that have begun it; each part by
// the last bytes received from it, silent longest first. A connection sending steadily stays
// at the back; one that sends a byte now and then to look alive still has only its request's
// time to finish.

#include <cstddef>
#include <list>

namespace testgate {

class SilenceOrder {
public:
    enum class Stage { Answered, Idle, Speaking };
    // Where one connection stands in the order.
    struct Place {
        std::list<int>::iterator at;
        Stage stage = Stage::Idle;
    };

    // A connection that has sent nothing of its request yet, after every other such one.
    Place add(int fd) { return {idle_.insert(idle_.end(), fd), Stage::Idle}; }
    // Bytes came from it: after every other one that has begun. One answered stays first.
    void heard(Place& place) {
        if (place.stage != Stage::Answered) moveTo(place, Stage::Speaking);
    }
    // Answered, it only waits to close: after every other such one, before all the rest.
    void answered(Place& place) { moveTo(place, Stage::Answered); }
    void remove(const Place& place) { listOf(place.stage).erase(place.at); }
    // The connection to give way first; -1 when there is none.
    int first() const {
        for (auto* list : {&answered_, &idle_, &speaking_})
            if (!list->empty()) return list->front();
        return -1;
    }
    std::size_t size() const { return answered_.size() + idle_.size() + speaking_.size(); }
    bool empty() const { return size() == 0; }
    void clear() {
        answered_.clear();
        idle_.clear();
        speaking_.clear();
    }

private:
    std::list<int>& listOf(Stage stage) {
        return stage == Stage::Answered ? answered_ : stage == Stage::Idle ? idle_ : speaking_;
    }
    void moveTo(Place& place, Stage stage) {
        auto& to = listOf(stage);
        to.splice(to.end(), listOf(place.stage), place.at);
        place.stage = stage;
    }

    std::list<int> answered_, idle_, speaking_;
};

}  // namespace testgate
