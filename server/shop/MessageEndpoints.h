#pragma once
// How messages travel: the message centre's record, and the reader of the demo file and
// the test route that add them.

#include <nlohmann/json.hpp>

#include "ContentRecords.h"
#include "MessageStore.h"
#include "ShopState.h"

namespace testshop {

// Action goes out as a content record; a catalogue reference is written out on the way.
nlohmann::json messageJson(const MessageRecord& message, ShopState& state);
// Texts as given; Action kept as a content record or a catalogue reference (ContentRecords.h).
MessageRecord readMessage(const nlohmann::json& object);

}  // namespace testshop
