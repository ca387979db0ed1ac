/*
 * Refuses payloads over kMaxBytes, then decodes the JSON and accepts only a top-level object,
 * giving the reason for any refusal.
 */
#include "uikit/RemoteNotificationPayload.h"

#include "foundation/JSON.h"

Value RemoteNotificationPayload::parse(std::string_view json, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return Value();
    };
    if (json.size() > kMaxBytes)
        return fail("push payload is larger than the " + std::to_string(kMaxBytes) + " bytes a notification may carry");
    std::string why;
    // AllowFragments lets bare values decode, so they get the object message.
    Value payload = JSONSerialization::decode(json, JSONSerialization::AllowFragments, &why);
    if (payload.isAbsent()) return fail("push payload is not JSON: " + why);
    if (!payload.isDictionary()) return fail("push payload must be a JSON object, like {\"aps\":{\"alert\":\"...\"}}");
    return payload;
}
