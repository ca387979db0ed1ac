#pragma once
// Waiting connections in the order in which they give way when room is needed: those that
// have sent nothing of their next request first, then those that have begun it; each part
// by the last bytes received from it, silent longest first. A connection sending steadily
// stays at the back; one that sends a byte now and then to look alive still has only its
// request's time to finish.

#include <cstddef>
#include <list>

namespace testgate {

class SilenceOrder {
public:
    // Where one connection stands in the order.
    struct Place {
        std::list<int>::iterator at;
        bool speaking = false;  // has sent bytes of its next request
    };

    // A connection that has sent nothing of its request yet, after every other such one.
    Place add(int fd) { return {idle_.insert(idle_.end(), fd), false}; }
    // Bytes came from it: after every other one that has begun.
    void heard(Place& place) {
        speaking_.splice(speaking_.end(), place.speaking ? speaking_ : idle_, place.at);
        place.speaking = true;
    }
    void remove(const Place& place) { (place.speaking ? speaking_ : idle_).erase(place.at); }
    // The connection to give way first; -1 when there is none.
    int first() const { return !idle_.empty() ? idle_.front() : speaking_.empty() ? -1 : speaking_.front(); }
    std::size_t size() const { return idle_.size() + speaking_.size(); }
    bool empty() const { return idle_.empty() && speaking_.empty(); }
    void clear() {
        idle_.clear();
        speaking_.clear();
    }

private:
    std::list<int> idle_, speaking_;
};

}  // namespace testgate
