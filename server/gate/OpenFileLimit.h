#pragma once
// How many connections a listener may keep: as many as the process's open files allow.

#include <cstddef>

namespace testgate {

// Raises the soft limit on open files to the hard one (once a process); answers the soft
// limit now in force.
std::size_t raiseOpenFileLimit();

// The connections each of `listeners` may keep with `openFiles` descriptors: a few are kept
// back for the process's own files, and each connection may hold a spooled body beside its
// socket.
std::size_t connectionsPerListener(std::size_t openFiles, std::size_t listeners);

// One client address's share of a listener's connections: well below the whole, so that
// one address never holds every slot.
std::size_t shareOfOneClient(std::size_t connections);

}  // namespace testgate
